/*
 * Runs a small game by hand, one fixed step at a time. SetUp loads the data and builds a
 * "Managers" scene that stays for the whole test, while LoadMain and UnloadMain bring a "Main"
 * scene with the player in and out. What must survive a map change is therefore held by the
 * managers, above all by the progress object. Scripted events are stamped with the number of the
 * coming frame and take effect when the runtime is stepped. Assets, templates, preferences and the
 * log type are shared between tests, so both SetUp and TearDown deal with them.
 */
#pragma once
// The managers of a running game plus the devices, physics, tweens and
// animators, and a "Main" scene built from JSON objects (templates of
// data/templates), so tests drive the player character with scripted input
// frame by frame and reload the scene like a map change.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "core/hub/game_manager.h"
#include "diagnostics/logging/debug_plus.h"
#include "engine/anim/animator_system.h"
#include "engine/audio/audio_system.h"
#include "engine/base/log.h"
#include "engine/i18n/localization.h"
#include "engine/input/input_system.h"
#include "engine/input/replay_format.h"
#include "engine/object/game_object.h"
#include "engine/object/type_info.h"
#include "engine/physics/physics_system.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/asset.h"
#include "engine/scene/template.h"
#include "engine/tween/tween_system.h"
#include "headless_devices.h"
#include "input/devices/device_manager.h"
#include "input/devices/device_manager2.h"
#include "persistence/save/read_write_save_manager.h"
#include "player/character/player_controller.h"
#include "player/progress/player_manager.h"
#include "ui/options/options_manager.h"

namespace player::character::test {

// Sixty frames make one second, so the tests turn times into frame counts: 0.5 s is 30 frames.
constexpr double kDt = 1.0 / 60.0;

using Devices = test_support::HeadlessDevices;

class CharacterFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::log::SetStderrEnabled(false);
        diagnostics::logging::DebugPlus::SetLogType(diagnostics::logging::LogTypeGame::Error);
        // Cleared before the managers exist, so they cannot pick up values left by an earlier
        // test.
        engine::Prefs::DeleteAll();
        log = std::make_unique<engine::LogCapture>();
        rt = std::make_unique<engine::Runtime>();
        // The devices need the runtime's address before they are registered and run as one of its
        // systems.
        devices.runtime = rt.get();
        devices.audio.LoadEvents("data/audio/events.json");
        rt->AddSystem(&devices, engine::SystemOrder::Devices);
        physics = std::make_unique<engine::physics::PhysicsSystem>(*rt, "data/layers.json");
        rt->AddSystem(&tweens, engine::SystemOrder::Tweens);
        rt->AddSystem(&animators, engine::SystemOrder::Animators);
        engine::i18n::Localization::Main().Load("data/i18n/terms.csv");
        engine::Assets::Clear();
        engine::Templates::Clear();
        engine::Templates::SetRoot("data/templates");
        engine::Assets::LoadAll("data/assets");

        managers = rt->CreateScene("Managers");
        // Made active before the objects are created, since Create is given a name but no scene.
        rt->SetActiveScene(managers);
        auto* go = engine::GameObject::Create("Managers");
        store = go->AddComponent<persistence::save::ReadWriteSaveManager>();
        game = go->AddComponent<core::hub::GameManager>();
        options = go->AddComponent<ui::options::OptionsManager>();
        go->AddComponent<input::devices::DeviceManager2>();
        dm = go->AddComponent<input::devices::DeviceManager>();
        progress = engine::GameObject::Create("PlayerManager")->AddComponent<progress::PlayerManager>();
        // Set before the first Step. The player tests expect 12 health points from these three
        // hearts.
        progress->defaultHearts = 3;
        progress->heartsMax = 9;
        Step();
        // What the gameplay interface does once it is up: the touch controls
        // show, and with them the gameplay input answers.
        dm->SetViewTouchStick(true);
    }
    void TearDown() override {
        // The runtime goes first, while the systems registered with it by address still exist. The
        // shared assets and templates are cleared after that.
        rt.reset();
        physics.reset();
        engine::Assets::Clear();
        engine::Templates::Clear();
        engine::Prefs::DeleteAll();
        diagnostics::logging::DebugPlus::SetLogType(diagnostics::logging::LogTypeGame::Gameplay);
        engine::log::SetStderrEnabled(true);
    }

    void Step(int frames = 1) { rt->Frames(frames, kDt); }
    // The number of the frame that the next Step will run.
    std::uint64_t Next() const { return rt->frameCount() + 1; }
    // One frame in which these replay events ("key down Z") happen.
    void Input(std::initializer_list<const char*> events, int frames = 1) {
        std::string text;
        // The events share one frame number: after 10 frames, "key down Z" becomes "11 key down
        // Z". A key stays held for the remaining frames until an "up" event is sent.
        for (const char* e : events) text += std::to_string(Next()) + " " + e + "\n";
        devices.input.PlayScript(engine::input::ParseReplay(text, "test"));
        Step(frames);
    }
    // Takes two frames, one for the press and one for the release; count both when timing against
    // a cooldown.
    void Press(const char* key) {
        Input({(std::string("key down ") + key).c_str()});
        Input({(std::string("key up ") + key).c_str()});
    }

    // A fresh "Main" scene with the player at the origin plus `extra` objects.
    PlayerController* LoadMain(const engine::json& extra = engine::json::array()) {
        main = rt->CreateScene("Main");
        rt->SetActiveScene(main);
        engine::json objects = engine::json::array({{{"template", "Player"}, {"name", "Player"}}});
        for (const auto& o : extra) objects.push_back(o);
        engine::LoadContext ctx;
        rt->BuildObjects(objects, main, nullptr, ctx);
        // One frame has to pass before the player is looked up and handed to the test.
        Step();
        player = PlayerController::Connected();
        return player;
    }
    void UnloadMain() {
        // The active scene is switched first, so it is not the one being unloaded. The unload is
        // asynchronous, hence the two frames at the end; main and player are already null by then.
        rt->SetActiveScene(managers);
        rt->UnloadSceneAsync(main);
        main = nullptr;
        player = nullptr;
        Step(2);
    }
    // Looks at the root objects of Main and not at their children. The first match wins, and Main
    // must be loaded.
    engine::GameObject* Find(const std::string& name) const {
        for (engine::GameObject* r : main->roots())
            if (r->name() == name) return r;
        return nullptr;
    }
    template <class T>
    static const T* Asset(const char* name) {
        const T* a = engine::Assets::Get<T>(name);
        // EXPECT rather than ASSERT, which gtest allows just in functions returning void. A
        // missing asset fails the test but still returns null.
        EXPECT_NE(a, nullptr) << name;
        return a;
    }

    // These three are declared before rt because members are destroyed in reverse order, so the
    // runtime never outlives the systems it points to.
    Devices devices;
    engine::tween::TweenSystem tweens;
    engine::anim::AnimatorSystem animators;
    std::unique_ptr<engine::Runtime> rt;
    std::unique_ptr<engine::physics::PhysicsSystem> physics;
    std::unique_ptr<engine::LogCapture> log;
    engine::Scene* managers = nullptr;
    // Null between maps, as is player; a pointer copied from either must not be used after
    // UnloadMain.
    engine::Scene* main = nullptr;
    persistence::save::ReadWriteSaveManager* store = nullptr;
    core::hub::GameManager* game = nullptr;
    ui::options::OptionsManager* options = nullptr;
    input::devices::DeviceManager* dm = nullptr;
    progress::PlayerManager* progress = nullptr;
    PlayerController* player = nullptr;
};

}  // namespace player::character::test
