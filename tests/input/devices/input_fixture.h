#pragma once
// The input managers in a headless runtime: the devices run first each frame
// and are fed replay lines, so tests drive keys, pads, mouse and touch
// exactly as a player (or a replay file) would.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "diagnostics/logging/debug_plus.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/null_backend.h"
#include "engine/base/log.h"
#include "engine/input/input_system.h"
#include "engine/input/replay_format.h"
#include "engine/object/game_object.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/runtime.h"
#include "engine/tween/tween_system.h"
#include "headless_devices.h"
#include "input/devices/device_manager.h"
#include "input/devices/device_manager2.h"
#include "ui/options/options_manager.h"

namespace input::devices::test {

constexpr double kDt = 1.0 / 60.0;

using Devices = test_support::HeadlessDevices;

struct InputFixture : ::testing::Test {
    Devices devices;  // outlive the runtime, which holds them as systems
    engine::tween::TweenSystem tweens;
    std::unique_ptr<engine::Runtime> rt;
    std::unique_ptr<engine::LogCapture> log;
    ui::options::OptionsManager* options = nullptr;
    DeviceManager2* dm2 = nullptr;
    DeviceManager* dm = nullptr;
    diagnostics::logging::LogTypeGame savedLogType = diagnostics::logging::DebugPlus::currentLogType;

    InputFixture() {
        engine::log::SetStderrEnabled(false);
        diagnostics::logging::DebugPlus::SetLogType(diagnostics::logging::LogTypeGame::All);
        engine::Prefs::DeleteAll();
    }
    ~InputFixture() override {
        rt.reset();
        engine::Prefs::DeleteAll();
        diagnostics::logging::DebugPlus::SetLogType(savedLogType);
        engine::log::SetStderrEnabled(true);
    }

    // The managers as the managers' scene creates them; `configure` sets the
    // device manager's scene data (and stored preferences: the new runtime
    // has just opened an empty store) before it wakes. Runs the first frame.
    void Boot(const std::function<void(DeviceManager&)>& configure = {},
              const std::function<void(DeviceManager2&)>& configure2 = {}) {
        rt.reset();
        log = std::make_unique<engine::LogCapture>();
        rt = std::make_unique<engine::Runtime>();
        rt->SetActiveScene(rt->CreateScene("Managers"));
        devices.runtime = rt.get();
        rt->AddSystem(&devices, engine::SystemOrder::Devices);
        rt->AddSystem(&tweens, engine::SystemOrder::Tweens);
        options = engine::GameObject::Create("OptionsManager")->AddComponent<ui::options::OptionsManager>();
        engine::GameObject* go2 = engine::GameObject::Create("DeviceManager2");
        go2->SetActive(false);
        dm2 = go2->AddComponent<DeviceManager2>();
        if (configure2) configure2(*dm2);
        go2->SetActive(true);
        engine::GameObject* go = engine::GameObject::Create("DeviceManager");
        go->SetActive(false);
        dm = go->AddComponent<DeviceManager>();
        if (configure) configure(*dm);
        go->SetActive(true);
        Frame();
    }

    void Frame(int n = 1) { rt->Frames(n, kDt); }
    std::uint64_t Next() const { return rt->frameCount() + 1; }
    // Runs one frame in which these replay events ("key down Z", "pad 0 button down a") happen.
    void Step(std::initializer_list<const char*> events) {
        std::string text;
        for (const char* e : events) text += std::to_string(Next()) + " " + e + "\n";
        devices.input.PlayScript(engine::input::ParseReplay(text, "test"));
        Frame();
    }
    void Step(const std::string& event) { Step({event.c_str()}); }
    void Step(const char* event) { Step({event}); }
    void ConnectPad() { Step("pad 0 added gamepad Test Pad"); }

    GorbelActions& Actions() { return *DeviceManager::GetGorbelActions(); }
};

}  // namespace input::devices::test
