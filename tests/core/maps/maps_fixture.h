#pragma once
// The managers a map change needs (save store, game manager, audio, player
// progress, loading manager) in a runtime with the platform systems the
// loading scene and the maps use, whose scenes folder is a temporary copy
// holding the game's loading scene and small scenes of the test's own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "audio/fmod/fmod_manager.h"
#include "core/hub/game_manager.h"
#include "core/maps/loading_controller.h"
#include "core/maps/loading_manager.h"
#include "core/seams/core_maps.h"
#include "core/seams/player_character.h"
#include "core/seams/train_run.h"
#include "diagnostics/logging/debug_plus.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/null_backend.h"
#include "engine/base/log.h"
#include "engine/i18n/localization.h"
#include "engine/maps/maps.h"
#include "engine/object/game_object.h"
#include "engine/physics/physics_system.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/asset.h"
#include "engine/scene/template.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/ui_system.h"
#include "persistence/save/read_write_save_manager.h"
#include "player/progress/player_manager.h"

namespace core::maps::test {

namespace fs = std::filesystem;

// The player character as maps see it: tagged "Player", a body that touches
// triggers, connected to the progress, and walking out of spawners.
class TestPlayer : public engine::Component, public core::seams::PlayerCharacter, public core::seams::PlayerArrival {
    SPROUT_COMPONENT(TestPlayer)
public:
    bool knockedOut = false;
    bool dead = false;
    std::vector<engine::Vec2> walks;
    void Start() override {
        // Connecting happens in Start, so merely creating the object is not enough: the progress
        // reports a connected player only once a frame has started this component.
        if (auto* pm = player::progress::PlayerManager::Instance()) pm->ConnectPlayer(this);
    }
    bool IsDead() const override { return dead; }
    bool IsStunned() const override { return false; }
    void SetMaxHealthAndHeal(int) override {}
    void SetKnockedOut() override { knockedOut = true; }
    void EntryWalk(engine::Vec2 direction) override { walks.push_back(direction); }
};

// A train run that counts how often it was asked for the next car.
struct FakeTrain : core::seams::TrainMode {
    bool running = false;
    std::vector<const core::hub::MapObject*> cars;
    int nextLevelCalls = 0;
    int carePackages = 0;
    bool carePackageDue = false;
    bool roomClear = true;
    bool IsTrainMode() const override { return running; }
    const core::hub::MapObject* GetNextLevel() override {
        // Goes round the list: with two cars the calls give car 0, 1, 0 and so on. The empty check
        // comes first because the remainder by a size of zero is undefined. The call is counted
        // even when no car is returned.
        const core::hub::MapObject* car = cars.empty() ? nullptr : cars[static_cast<size_t>(nextLevelCalls) % cars.size()];
        ++nextLevelCalls;
        return car;
    }
    bool IsTrainCar(const core::hub::MapObject* map) const override {
        // Compares addresses, so a map is a car only if that very asset was put in the list;
        // another asset with equal fields is not.
        for (const core::hub::MapObject* c : cars)
            if (c == map) return true;
        return false;
    }
    void SetCurrentMap(const core::hub::MapObject*, bool) override {}
    void ClearDisplayedTrinket() override {}
    bool IsDailyRunActive() const override { return true; }
    void FetchDailyChallenge() override {}
    void ShowRadioDialogue(const core::hub::MapObject*) override {}
    bool ShouldGetCarePackage() const override { return carePackageDue; }
    void GiveCarePackage() override { ++carePackages; }
    bool IsRoomClear(const engine::GameObject*) const override { return roomClear; }
};

struct AudioPump : engine::System {
    engine::Runtime* rt = nullptr;
    engine::audio::AudioSystem* audio = nullptr;
    // Uses the unscaled frame time, so audio goes on while the game's time scale is 0. Both
    // pointers are used unchecked and must be set before the first frame.
    void FrameBegin() override { audio->Update(rt->unscaledDeltaTime()); }
};

class MapsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::log::SetStderrEnabled(false);
        diagnostics::logging::DebugPlus::SetLogType(diagnostics::logging::LogTypeGame::Error);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test's full name keep test programs that run at the same time out
        // of each other's folders. Leftovers of an earlier run with the same id are removed just
        // below.
        root = fs::temp_directory_path() /
               ("sprout_maps_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name());
        fs::remove_all(root);
        fs::create_directories(root / "scenes");
        fs::create_directories(root / "maps");
        fs::create_directories(root / "user");
        // The "data/..." paths are relative, so the tests must be started from the directory that
        // holds data. Elsewhere the copy throws and SetUp fails.
        fs::copy_file("data/scenes/Loading.json", root / "scenes" / "Loading.json");
        fs::copy_file("data/sorting_layers.json", root / "sorting_layers.json");
        fs::copy_file("data/layers.json", root / "layers.json");
        // The link target is made absolute because a relative one would be resolved from the
        // temporary folder. Removing the folder later deletes the link and leaves the sprites
        // alone.
        fs::create_directory_symlink(fs::absolute("data/sprites"), root / "sprites");
        WriteScene("Past", R"({"objects": [{"name": "PastThing"}]})");
        WriteScene("Target", R"({"objects": [{"name": "TargetThing"}]})");
        WriteScene("Main", R"({"objects": [{"name": "core::seams::MapLoader", "components": [{"type": "MapLoaderController"}]}]})");

        engine::Prefs::DeleteAll();
        engine::Templates::Clear();
        engine::Templates::SetRoot("data/templates");
        engine::Assets::Clear();
        engine::Assets::LoadAll("data/assets");
        engine::i18n::Localization::Main().Load("data/i18n/terms.csv");
        engine::i18n::Localization::Main().SetLanguage("English");
        engine::maps::Maps::Clear();
        engine::maps::Maps::SetRoot((root / "maps").string());
        // Must come after Templates::Clear above and before the player manager takes the template
        // as its playerPrefab below.
        engine::Templates::Add("TestPlayer", {{"name", "Player"},
                                              {"tag", "Player"},
                                              {"components", {{{"type", "Rigidbody2D"}, {"bodyType", "Dynamic"}},
                                                              {{"type", "CircleCollider2D"}, {"radius", 0.3}},
                                                              {{"type", "TestPlayer"}}}}});

        engine::RuntimeOptions o;
        o.dataRoot = root.string();
        o.userDir = (root / "user").string();
        rt = std::make_unique<engine::Runtime>(o);
        engine::Templates::SetRoot("data/templates");  // the game's templates, not the copy's
        audio = std::make_unique<engine::audio::AudioSystem>(
            engine::audio::CreateBackend(engine::audio::BackendKind::Null));
        audio->LoadEvents("data/audio/events.json");
        pump.rt = rt.get();
        pump.audio = audio.get();
        rt->AddSystem(&pump, engine::SystemOrder::Devices);
        physics = std::make_unique<engine::physics::PhysicsSystem>(*rt);
        rt->AddSystem(&tweens, engine::SystemOrder::Tweens);
        engine::ui::UiSystem::Install(*rt);

        managers = rt->CreateScene("Managers");
        rt->SetActiveScene(managers);
        auto* go = engine::GameObject::Create("Managers");
        go->SetActive(false);  // settings first, as scene data does
        store = go->AddComponent<persistence::save::ReadWriteSaveManager>();
        gm = go->AddComponent<core::hub::GameManager>();
        gm->defaultMapObject = Map("demo_meadow");
        gm->stationMapObject = Map("demo_meadow");
        gm->defaultSpawnerIndex = "start";
        gm->stationSpawnerIndex = "start";
        fmod = go->AddComponent<audio::fmod::FMODManager>();
        progress = go->AddComponent<player::progress::PlayerManager>();
        progress->playerPrefab = engine::Templates::Get("TestPlayer");
        loading = go->AddComponent<LoadingManager>();
        go->SetActive(true);
        // Added after the managers have been switched on, so writes made during their activation
        // are not counted.
        store->OnWrite.Add([this] { ++writes; });
        core::base::Seam<core::seams::TrainMode>::Connect(&train);
        Step();
    }
    void TearDown() override {
        core::base::Seam<core::seams::TrainMode>::Connect(nullptr);
        // The runtime goes first, while the systems added to it still exist: the pump and the
        // tweens are members of the fixture, and the pump holds a plain pointer to the audio
        // system. The train was disconnected before, as it too dies with the fixture.
        rt.reset();
        physics.reset();
        audio.reset();
        engine::maps::Maps::Clear();
        engine::maps::Maps::SetRoot("data/maps");
        engine::Assets::Clear();
        engine::Templates::Clear();
        engine::Prefs::DeleteAll();
        diagnostics::logging::DebugPlus::SetLogType(diagnostics::logging::LogTypeGame::Gameplay);
        engine::log::SetStderrEnabled(true);
        std::error_code ec;
        // The error_code overload reports a failed removal through ec instead of throwing, so a
        // leftover file cannot fail the test.
        fs::remove_all(root, ec);
    }

    void WriteScene(const std::string& name, const std::string& json) {
        // The temporary stream closes at the end of the statement, so the file is complete when
        // the next scene request reads it. An existing scene of that name is replaced.
        std::ofstream(root / "scenes" / (name + ".json")) << json;
    }
    void WriteMap(const std::string& name, const std::string& json) {
        std::ofstream(root / "maps" / (name + ".tmj")) << json;
    }
    static const core::hub::MapObject* Map(const char* name) { return engine::Assets::Get<core::hub::MapObject>(name); }
    void Step(int frames = 1) { rt->Frames(frames, 1.0 / 60.0); }
    // Steps until no change is under way (at most `limit` frames); the frames taken.
    int StepUntilLoaded(int limit = 600) {
        int n = 0;
        // Waits for both the manager's flag and the disappearance of the "Loading" scene. If no
        // change is under way it returns 0 at once; a change that never ends gives the limit
        // instead of hanging.
        while (n < limit && (loading->GetLoading() || rt->FindScene("Loading"))) {
            Step();
            ++n;
        }
        return n;
    }
    LoadingController* Controller() const { return loading->currentLoadingController.Get(); }
    engine::audio::NullBackend& AudioLog() { return *audio->GetNullBackend(); }
    size_t Played(const std::string& event) {
        audio->Update(0);  // fire-and-forget sounds start at the mixer's next update
        return AudioLog().Entries(event, engine::audio::AudioAction::Play).size();
    }
    // Loads "Main" the way a map change does, from the managers' scene.
    void StartMain(const core::hub::MapObject* map, const std::string& spawner) {
        // Map and spawner must be chosen before the request, because the loader in "Main" reads
        // them when the scene starts.
        gm->SetCurrentMapObject(map);
        gm->SetCurrentSpawnerIndex(spawner);
        // On the first call "Main" is not loaded and FindScene gives null; later calls hand over
        // the old "Main" to be replaced. A failed ASSERT leaves only this helper, and the calling
        // test goes on.
        ASSERT_TRUE(loading->RequestScene("Main", rt->FindScene("Main"), core::base::LoadingScreenType::Fade, false));
        StepUntilLoaded();
    }

    fs::path root;
    std::unique_ptr<engine::Runtime> rt;
    std::unique_ptr<engine::audio::AudioSystem> audio;
    std::unique_ptr<engine::physics::PhysicsSystem> physics;
    engine::tween::TweenSystem tweens;
    AudioPump pump;
    engine::LogCapture logs;
    FakeTrain train;
    engine::Scene* managers = nullptr;
    persistence::save::ReadWriteSaveManager* store = nullptr;
    core::hub::GameManager* gm = nullptr;
    audio::fmod::FMODManager* fmod = nullptr;
    player::progress::PlayerManager* progress = nullptr;
    LoadingManager* loading = nullptr;
    int writes = 0;
};

}  // namespace core::maps::test
