#pragma once
// A runtime with input, silent audio and a screen canvas, stepped frame by
// frame; helpers to build interface trees in code.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/audio/audio_system.h"
#include "engine/audio/null_backend.h"
#include "engine/input/input_system.h"
#include "engine/input/replay_format.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace engine::ui::testing {

constexpr double kDt = 1.0 / 60.0;

// The devices a host would run before everything else each frame.
struct Devices : System {
    Runtime* runtime = nullptr;
    input::InputSystem input;
    audio::AudioSystem audio;
    void FrameBegin() override {
        input.BeginFrame(runtime->frameCount(), runtime->unscaledDeltaTime());
        audio.Update(runtime->unscaledDeltaTime());
    }
};

struct UiFixture : ::testing::Test {
    Devices devices;  // outlives the runtime, which holds it as a system
    Runtime rt;
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
    EventSystem* events = nullptr;

    UiFixture() {
        UiSystem::SetScreenSize({1920, 1080});
        rt.SetActiveScene(rt.CreateScene("Test"));
        devices.runtime = &rt;
        rt.AddSystem(&devices, engine::SystemOrder::Devices);
        events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        canvasObject = GameObject::Create("Canvas");
        canvas = canvasObject->AddComponent<Canvas>();
    }

    void Frame(int n = 1) { rt.Frames(n, kDt); }
    // Replay lines; frame numbers are the runtime's (the next frame is rt.frameCount() + 1).
    void Script(std::string_view text) { devices.input.PlayScript(input::ParseReplay(text, "test")); }
    std::uint64_t NextFrame() const { return rt.frameCount() + 1; }

    static RectTransform& Place(GameObject* go, Vec2 pos, Vec2 size) {
        RectTransform& r = EnsureRectTransform(*go);
        r.SetSizeDelta(size);
        r.SetAnchoredPosition(pos);
        return r;
    }
    GameObject* Element(const std::string& name, GameObject* parent, Vec2 pos = {}, Vec2 size = {100, 100}) {
        GameObject* go = GameObject::Create(name, parent ? parent : canvasObject);
        Place(go, pos, size);
        return go;
    }
    Button* MakeButton(const std::string& name, Vec2 pos, GameObject* parent = nullptr, Vec2 size = {200, 60}) {
        GameObject* go = Element(name, parent, pos, size);
        go->AddComponent<Image>();
        return go->AddComponent<Button>();
    }
    // Screen pixel (y up) of an element's centre.
    static Vec2 Centre(GameObject* go) { return EnsureRectTransform(*go).CanvasBounds().Center(); }
    // The same point in window pixels (y down), as mouse lines want.
    static Vec2 Window(Vec2 p) { return {p.x, UiSystem::ScreenSize().y - p.y}; }
    GameObject* Selected() const { return events->currentSelectedGameObject(); }
};

}  // namespace engine::ui::testing
