// Drawing cost of a busy frame offscreen at 640 x 360: the software renderer
// used by --headless screenshots and tests. Targets: 2,000 sprites in at most
// 4 ms; a map four screens wide and tall holding 2,000 sprites of which 200
// are on screen in under 2 ms; culling and sorting 8,000 renderers of which
// 500 are on screen in under 100 us (each frame costs what is on screen and
// what moved: boxes of renderers that did not move are cached).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/base/log.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/placeholder_shapes.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_library.h"
#include "engine/render/sprite_renderer.h"
#include "engine/runtime/runtime.h"
#include "engine/time/random.h"

using namespace engine;
using namespace engine::render;

namespace {

// A 16 x 16 placeholder with transparent corners, like most game sprites.
const Sprite* BenchSprite(int variant) {
    std::vector<std::string> problems;
    std::string name = "bench/sprite" + std::to_string(variant);
    if (const Sprite* s = Sprites::Find(name)) return s;
    static const char* colors[] = {"#4CAF50", "#E53935", "#1E88E5", "#FDD835"};
    json desc = {{"size", {16, 16}},
                 {"shapes", json::array({json{{"type", "ellipse"}, {"color", colors[variant % 4]}, {"outline", 1}},
                                         json{{"type", "rect"}, {"rect", {6, 4, 4, 4}}, {"color", "#FFFFFF"}}})}};
    Placeholder ph = RasterisePlaceholder(desc, name, problems);
    Sprite s;
    s.name = name;
    s.image = Sprites::AddImage(std::move(ph.image));
    s.rect = {0, 0, 16, 16};
    return Sprites::Add(s);
}

struct Scene {
    RenderSystem rs;
    Runtime rt;
    explicit Scene(int count, int turnedEvery) : rs(Settings()) {
        log::SetStderrEnabled(false);
        rt.CreateScene("Bench");
        rt.AddSystem(&rs, engine::SystemOrder::Render);
        auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
        cam->transform().SetPosition({0, 0, -10});
        cam->orthographicSize = 11.25f;  // 16 pixels a unit, like the sprites
        Random r(7);
        for (int i = 0; i < count; ++i) {
            auto* go = GameObject::Create("s");
            go->transform().SetPosition({r.RangeFloat(-20, 20), r.RangeFloat(-11, 11), 0});
            if (turnedEvery > 0 && i % turnedEvery == 0) go->transform().SetLocalEulerAngles({0, 0, r.RangeFloat(0, 360)});
            auto* sr = go->AddComponent<SpriteRenderer>();
            sr->sprite = BenchSprite(i % 4);
            sr->flipX = i % 3 == 0;
            sr->sortingOrder = r.RangeInt(0, 10);
            sr->color = {1, 1, 1, (getenv("NOALPHA") == nullptr && i % 5 == 0) ? 0.6f : 1.0f};
        }
    }
    static BackendSettings Settings() {
        BackendSettings s;
        s.offscreen = true;
        s.width = 640;
        s.height = 360;
        return s;
    }
};

void BM_Draw2000Sprites(benchmark::State& state) {
    Scene scene(2000, static_cast<int>(state.range(0)));
    for (auto _ : state) scene.rs.RenderNow();
    state.counters["draw_calls"] = scene.rs.backend()->Stats().drawCalls;
    state.SetLabel(state.range(0) ? "one in " + std::to_string(state.range(0)) + " turned" : "none turned");
}
BENCHMARK(BM_Draw2000Sprites)->Arg(0)->Arg(10)->Unit(benchmark::kMillisecond);

// Collecting and sorting without drawing anything on screen (everything culled).
void BM_Collect2000Offscreen(benchmark::State& state) {
    Scene scene(2000, 0);
    Camera::Main()->transform().SetPosition({1000, 1000, -10});
    for (auto _ : state) scene.rs.RenderNow();
}
BENCHMARK(BM_Collect2000Offscreen)->Unit(benchmark::kMicrosecond);

void BM_Particles(benchmark::State& state) {
    Scene scene(0, 0);
    auto* go = GameObject::Create("Sparks");
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->maxParticles = 1000;
    ps->rateOverTime = 2000;
    ps->startSpeed = {1, 4};
    ps->startSize = {0.2f, 0.5f};
    ps->startLifetime = {1, 2};
    scene.rt.Frames(60);
    for (auto _ : state) {
        ps->Simulate(1.0f / 60);
        scene.rs.RenderNow();
    }
    state.counters["particles"] = ps->ParticleCount();
}
BENCHMARK(BM_Particles)->Unit(benchmark::kMillisecond);

// A map four screens wide and four tall (the view is 40 x 22.5 units):
// `onScreen` sprites in the view, the rest elsewhere on the map.
struct MapScene {
    RenderSystem rs;
    Runtime rt;
    MapScene(int total, int onScreen) : rs(Scene::Settings()) {
        log::SetStderrEnabled(false);
        rt.CreateScene("Bench");
        rt.AddSystem(&rs, engine::SystemOrder::Render);
        auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
        cam->transform().SetPosition({0, 0, -10});
        cam->orthographicSize = 11.25f;
        Random r(11);
        for (int i = 0; i < total; ++i) {
            Vec3 p;
            if (i < onScreen) {
                p = {r.RangeFloat(-19, 19), r.RangeFloat(-10.5f, 10.5f), 0};
            } else {
                do p = {r.RangeFloat(-80, 80), r.RangeFloat(-45, 45), 0};
                while (std::abs(p.x) < 21 && std::abs(p.y) < 12.5f);
            }
            auto* go = GameObject::Create("s");
            go->transform().SetPosition(p);
            auto* sr = go->AddComponent<SpriteRenderer>();
            sr->sprite = BenchSprite(i % 4);
            sr->sortingOrder = r.RangeInt(0, 10);
            objects.push_back(go);
        }
    }
    std::vector<GameObject*> objects;
};

void BM_MapFourScreensWide(benchmark::State& state) {
    MapScene scene(2000, 200);
    for (auto _ : state) scene.rs.RenderNow();
    state.counters["drawn"] = static_cast<double>(scene.rs.RenderersDrawn());
    state.counters["culled"] = static_cast<double>(scene.rs.RenderersCulled());
}
BENCHMARK(BM_MapFourScreensWide)->Unit(benchmark::kMillisecond);

// Culling and sorting alone (what every frame does before drawing).
void BM_CullAndSort8000(benchmark::State& state) {
    MapScene scene(8000, 500);
    size_t kept = 0;
    for (auto _ : state) kept = scene.rs.CollectVisible();
    state.counters["kept"] = static_cast<double>(kept);
}
BENCHMARK(BM_CullAndSort8000)->Unit(benchmark::kMicrosecond);

// The same with `range(0)` of the 8,000 moved before each frame (boxes cached
// from the frame before must be taken again for those); moving is not timed.
void BM_CullAndSort8000Moving(benchmark::State& state) {
    MapScene scene(8000, 500);
    const int moving = static_cast<int>(state.range(0));
    float step = 0.01f;
    size_t kept = 0;
    for (auto _ : state) {
        state.PauseTiming();
        step = -step;
        for (int i = 0; i < moving; ++i) scene.objects[static_cast<size_t>(i * 8000 / moving)]->transform().Translate({step, 0, 0});
        state.ResumeTiming();
        kept = scene.rs.CollectVisible();
    }
    state.counters["kept"] = static_cast<double>(kept);
}
BENCHMARK(BM_CullAndSort8000Moving)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
