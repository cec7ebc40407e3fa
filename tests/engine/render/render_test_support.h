#pragma once
// A runtime with an offscreen render system of 160 x 90 pixels and a camera at
// the origin seeing 16 x 9 world units (10 pixels a unit, world (0, 0) at pixel
// (80, 45)); sprites made in code; pixel reads.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

#include "temp_dir.h"
#include "engine/base/log.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_library.h"
#include "engine/render/sprite_renderer.h"
#include "engine/runtime/runtime.h"

namespace render_test {

using namespace engine;
using namespace engine::render;

inline constexpr int kWidth = 160, kHeight = 90;
inline const char* const kSpriteFolder = "tests/engine/render/data/sprites";

// A sprite of w x h pixels whose pixel (x, y) (top-left origin) is `argb(x, y)`.
inline const Sprite* MakeSprite(const std::string& name, int w, int h,
                                const std::function<std::uint32_t(int, int)>& argb, float ppu = 10,
                                Vec2 pivot = {0.5f, 0.5f}) {
    auto img = Image::Create(w, h, name);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img->SetPixel(x, y, argb(x, y));
    Sprite s;
    s.name = name;
    s.image = Sprites::AddImage(std::move(img));
    s.rect = {0, 0, static_cast<float>(w), static_cast<float>(h)};
    s.pixelsPerUnit = ppu;
    s.pivot = pivot;
    return Sprites::Add(s);
}

inline const Sprite* SolidSprite(const std::string& name, std::uint32_t argb, int size = 10) {
    return MakeSprite(name, size, size, [argb](int, int) { return argb; });
}

// Opaque green on the left half, transparent on the right: shows mirroring.
inline const Sprite* LeftHalfSprite() {
    return MakeSprite("test/left_half", 10, 10, [](int x, int) { return x < 5 ? 0xFF00FF00u : 0u; });
}

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}
inline bool Near(Rgb a, Rgb b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

class RenderFixture : public ::testing::Test {
protected:
    RenderFixture() : rs(Settings()) {
        log::SetStderrEnabled(false);
        rt.CreateScene("Test");
        rt.AddSystem(&rs, engine::SystemOrder::Render);
        Sprites::Clear();
        Sprites::SetRoot(kSpriteFolder);
        SortingLayers::Reset();
        auto* camGo = GameObject::Create("Camera");
        camGo->transform().SetPosition({0, 0, -10});
        camera = camGo->AddComponent<Camera>();
        camera->orthographicSize = 4.5f;
        camera->backgroundColor = {0, 0, 0, 1};
    }
    ~RenderFixture() override {
        Sprites::Clear();
        Sprites::SetRoot("");
    }
    static BackendSettings Settings() {
        BackendSettings s;
        s.offscreen = true;
        s.width = kWidth;
        s.height = kHeight;
        return s;
    }

    SpriteRenderer* AddSprite(const std::string& name, const Sprite* sprite, Vec3 position = {}) {
        auto* go = GameObject::Create(name);
        go->transform().SetPosition(position);
        auto* sr = go->AddComponent<SpriteRenderer>();
        sr->sprite = sprite;
        return sr;
    }

    Rgb Pixel(int x, int y) {
        auto p = rs.ReadPixel(x, y);
        return {p.r, p.g, p.b};
    }
    // Pixel at a world point.
    Rgb At(Vec2 world) {
        Vec2 s = camera->WorldToScreenPoint(world);
        return Pixel(static_cast<int>(s.x), static_cast<int>(s.y));
    }
    Rgb Draw(Vec2 world) {
        rs.RenderNow();
        return At(world);
    }

    RenderSystem rs;  // outlives the runtime, which holds it as a system
    Runtime rt;
    Camera* camera = nullptr;
};

inline const Rgb kBlack{0, 0, 0}, kWhite{255, 255, 255}, kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255};

using test_support::TempDir;

}  // namespace render_test
