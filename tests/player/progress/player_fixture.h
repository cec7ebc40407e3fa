/*
 * Sets up a small running game for a test and takes it down again. SetUp builds a runtime without
 * a data folder, puts the managers on one object in the Managers scene and, unless told otherwise,
 * adds the progress manager and runs a frame so that it starts. Tests then call the managers
 * through the fixture's pointers and let time pass with Step. LoadMain and UnloadMain play a map
 * change, in which a new FakePlayer connects itself to the progress manager. Assets, templates,
 * preferences and log settings are process-wide, so TearDown clears or restores them.
 */
#pragma once
// The managers of a running game (save store, game manager, audio, options,
// player progress) in a "Managers" scene, with the game's data assets, a
// recorder for achievements and a stand-in player character.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/fmod/fmod_manager.h"
#include "core/hub/game_manager.h"
#include "core/seams/platform_achievements.h"
#include "core/seams/player_character.h"
#include "diagnostics/logging/debug_plus.h"
#include "engine/audio/audio_system.h"
#include "engine/base/log.h"
#include "engine/i18n/localization.h"
#include "engine/object/game_object.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/asset.h"
#include "engine/scene/template.h"
#include "persistence/save/read_write_save_manager.h"
#include "player/progress/player_manager.h"
#include "ui/options/options_manager.h"

namespace player::progress::test {

// Records every achievement the game unlocks.
struct AchievementRecorder : core::seams::AchievementReporter {
    // Keeps repeats, so a test can clear the list and see that an achievement is reported a second
    // time.
    std::vector<std::string> unlocked;
    void UnlockAchievement(const std::string& index) override { unlocked.push_back(index); }
    bool Has(const std::string& index) const {
        for (const auto& u : unlocked)
            if (u == index) return true;
        return false;
    }
};

// The player character as far as the progress is concerned: it connects
// before its first frame, like the real one.
class FakePlayer : public engine::Component, public core::seams::PlayerCharacter {
    SPROUT_COMPONENT(FakePlayer)
public:
    bool deadFlag = false, stunned = false;
    // -1 stands for no call yet; the heart test expects 16 here after the first container.
    int maxHealthGiven = -1;
    // Uses the instance without a null check, so the progress manager must exist before this
    // character's first frame.
    void Start() override { PlayerManager::Instance()->ConnectPlayer(this); }
    bool IsDead() const override { return deadFlag; }
    bool IsStunned() const override { return stunned; }
    void SetMaxHealthAndHeal(int maxHealth) override { maxHealthGiven = maxHealth; }
};

// Feeds the mixer each frame, as the host does.
struct AudioPump : engine::System {
    engine::Runtime* rt = nullptr;
    engine::audio::AudioSystem* audio = nullptr;
    void FrameBegin() override { audio->Update(rt->unscaledDeltaTime()); }
};

class PlayerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::log::SetStderrEnabled(false);
        diagnostics::logging::DebugPlus::SetLogType(diagnostics::logging::LogTypeGame::Error);  // keep the store's traces out
        rt = std::make_unique<engine::Runtime>();  // no data folder: save and preferences in memory
        engine::Prefs::DeleteAll();
        ASSERT_TRUE(audio.LoadEvents("data/audio/events.json"));
        pump.rt = rt.get();
        pump.audio = &audio;
        rt->AddSystem(&pump, engine::SystemOrder::Devices);
        engine::i18n::Localization::Main().Load("data/i18n/terms.csv");
        engine::i18n::Localization::Main().SetLanguage("English");
        if (loadGameAssets) LoadGameAssets();
        core::base::Seam<core::seams::AchievementReporter>::Connect(&achievements);
        managers = rt->CreateScene("Managers");
        // Objects are created in the active scene, so this comes before the managers' object is
        // made.
        rt->SetActiveScene(managers);
        auto* go = engine::GameObject::Create("Managers");
        store = go->AddComponent<persistence::save::ReadWriteSaveManager>();
        game = go->AddComponent<core::hub::GameManager>();
        fmod = go->AddComponent<audio::fmod::FMODManager>();
        options = go->AddComponent<ui::options::OptionsManager>();
        if (createProgress) CreateProgress();
    }
    void TearDown() override {
        // The recorder is a member of the fixture, so the seam must let go of it before the
        // fixture dies.
        core::base::Seam<core::seams::AchievementReporter>::Connect(nullptr);
        // Destroys the scenes while the assets their components point to still exist.
        rt.reset();
        engine::Assets::Clear();
        engine::Templates::Clear();
        engine::Prefs::DeleteAll();
        diagnostics::logging::DebugPlus::SetLogType(diagnostics::logging::LogTypeGame::Gameplay);
        engine::log::SetStderrEnabled(true);
    }

public:
    static void LoadGameAssets() {
        engine::Assets::Clear();
        engine::Templates::Clear();
        engine::Templates::SetRoot("data/templates");
        engine::Assets::LoadAll("data/assets");
    }

protected:
    // The settings go in between AddComponent and the first frame, so they are in place when Start
    // runs.
    void CreateProgress() {
        progress = engine::GameObject::Create("PlayerManager")->AddComponent<PlayerManager>();
        progress->heartsMax = 2;  // the demo world's setting
        progress->heartbeatAudio.Event = "event:/Player/Heartbeat";
        Step();  // Start
    }
    void Step(int frames = 1) { rt->Frames(frames, 1.0 / 60.0); }

    // A gameplay scene holding a fresh player character (a map load).
    FakePlayer* LoadMain() {
        engine::Scene* main = rt->CreateScene("Main");
        rt->SetActiveScene(main);
        auto* p = engine::GameObject::Create("Player")->AddComponent<FakePlayer>();
        Step();
        return p;
    }
    void UnloadMain() {
        // The managers' scene takes over before Main goes; the unload is asynchronous, so frames
        // must run before the character is gone.
        rt->SetActiveScene(managers);
        rt->UnloadSceneAsync(rt->FindScene("Main"));
        Step(2);
    }

    template <class T>
    static const T* Asset(const char* name) {
        // A missing asset is recorded as a failure but null is still returned, and the test goes
        // on with it.
        const T* a = engine::Assets::Get<T>(name);
        EXPECT_NE(a, nullptr) << name;
        return a;
    }
    Inventory& Inv(const char* name) { return *progress->GetInventory(name); }

    // Both flags are read in SetUp, so a derived fixture must change them before calling it.
    bool loadGameAssets = true;
    bool createProgress = true;
    engine::audio::AudioSystem audio;
    AudioPump pump;
    AchievementRecorder achievements;
    std::unique_ptr<engine::Runtime> rt;
    engine::Scene* managers = nullptr;
    persistence::save::ReadWriteSaveManager* store = nullptr;
    core::hub::GameManager* game = nullptr;
    audio::fmod::FMODManager* fmod = nullptr;
    ui::options::OptionsManager* options = nullptr;
    PlayerManager* progress = nullptr;
};

}  // namespace player::progress::test
