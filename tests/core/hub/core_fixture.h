/*
 * Runs the hub's real game manager and save store in a bare engine runtime, with fakes behind the
 * seams that record calls or return what a test sets. The constructor prepares what outlives a
 * run: the user folder, the map assets, the texts and the seam connections. A test calls Boot()
 * before it touches store or gm, then Frame() to let time pass. A second Boot() acts as a restart
 * on the same folder, so saved values can be read back.
 */
#pragma once
// A managers' scene with the save store and the game manager, and stand-ins
// for the managers and scene components built later.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/hub/game_manager.h"
#include "core/hub/map_object.h"
#include "core/seams/core_maps.h"
#include "core/seams/core_popups.h"
#include "core/seams/player_progress.h"
#include "engine/base/log.h"
#include "engine/i18n/localization.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/asset.h"
#include "persistence/save/read_write_save_manager.h"

namespace core::hub::test {

namespace fs = std::filesystem;

// Loads nothing. It notes each request for the test to inspect, and reports whatever loading was
// set to, so a test can pretend a load is under way.
struct FakeLoader : core::seams::SceneLoader {
    bool loading = false;
    struct Request {
        std::string scene;
        engine::Scene* unload;
        core::base::LoadingScreenType type;
        bool spinner;
    };
    std::vector<Request> requests;
    bool IsLoading() const override { return loading; }
    void LoadScene(const std::string& scene, engine::Scene* unload, core::base::LoadingScreenType type, bool spinner) override {
        requests.push_back({scene, unload, type, spinner});
    }
};

struct FakePlayer : core::seams::PlayerLifeState {
    bool dead = false;
    bool GetDead() override { return dead; }
};

struct FakePrompts : core::seams::PromptClearer {
    int clears = 0;
    void Clear() override { ++clears; }
};

struct ManagersFixture : ::testing::Test {
    fs::path dir;
    std::unique_ptr<engine::Runtime> rt;
    engine::LogCapture log;
    FakeLoader loader;
    FakePlayer player;
    FakePrompts prompts;
    const MapObject* farm = nullptr;
    const MapObject* station = nullptr;
    const MapObject* cellar = nullptr;
    // Both pointers belong to the current runtime and are replaced by each Boot(); one copied
    // before a restart is dead afterwards.
    persistence::save::ReadWriteSaveManager* store = nullptr;
    GameManager* gm = nullptr;

    ManagersFixture() {
        engine::log::SetStderrEnabled(false);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test's name keep tests that run side by side out of each other's
        // folder.
        dir = fs::temp_directory_path() /
              ("sprout_core_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name());
        fs::remove_all(dir);
        engine::Assets::Clear();
        // Added before the farm, whose RespawnMapObject refers to it by its index.
        cellar = engine::Assets::Get<MapObject>(
            engine::Assets::Add("Database/Maps/cellar", {{"type", "MapObject"}, {"Index", "cellar"}})->Path());
        farm = static_cast<const MapObject*>(engine::Assets::Add(
            "Database/Maps/farm",
            {{"type", "MapObject"}, {"Index", "farm"}, {"RespawnMapObject", "cellar"}, {"RespawnSpawnerIndex", "bed"}}));
        station = static_cast<const MapObject*>(
            engine::Assets::Add("Database/Maps/station", {{"type", "MapObject"}, {"Index", "station"}, {"StationSpawn", true}}));
        // The cellar's name is deliberately the same text as the farm's, for the test that a new
        // map with an unchanged name is not announced.
        engine::i18n::Localization::Main().LoadFromText(
            "Key,English\nmap_farm_name,Farm\nmap_station_name,Station\nmap_cellar_name,Farm\n"
            "speedrun_any,Any%\nspeedrun_failed,Failed\nspeedrun_god,God\n100%,100%\n",
            "core-test-terms");
        core::base::Seam<core::seams::SceneLoader>::Connect(&loader);
        core::base::Seam<core::seams::PlayerLifeState>::Connect(&player);
        core::base::Seam<core::seams::PromptClearer>::Connect(&prompts);
    }
    ~ManagersFixture() override {
        // The runtime goes first, while the fakes are still connected, because its components may
        // call through the seams as they are torn down.
        rt.reset();
        core::base::Seam<core::seams::SceneLoader>::Connect(nullptr);
        core::base::Seam<core::seams::PlayerLifeState>::Connect(nullptr);
        core::base::Seam<core::seams::PromptClearer>::Connect(nullptr);
        engine::Assets::Clear();
        engine::log::SetStderrEnabled(true);
        std::error_code ec;
        // The error code overload is used because an exception must not leave a destructor.
        fs::remove_all(dir, ec);
    }

    // A new run of the game: the save store, then the game manager, as the managers' scene has them.
    void Boot() {
        gm = nullptr;
        // The old runtime is gone before the new one is made, so the two never exist together.
        rt.reset();
        engine::RuntimeOptions o;
        o.userDir = dir.string();
        rt = std::make_unique<engine::Runtime>(o);
        rt->CreateScene("Managers");
        store = engine::GameObject::Create("ReadWriteSaveManager")->AddComponent<persistence::save::ReadWriteSaveManager>();
        auto* go = engine::GameObject::Create("GameManager");
        go->SetActive(false);  // settings first, as the scene data does
        gm = go->AddComponent<GameManager>();
        gm->defaultMapObject = farm;
        gm->stationMapObject = station;
        gm->defaultSpawnerIndex = "porch";
        gm->stationSpawnerIndex = "platform";
        gm->anySpeedrunTerm = "speedrun_any";
        gm->failedSpeedrunTerm = "speedrun_failed";
        gm->godSpeedrunTerm = "speedrun_god";
        go->SetActive(true);
    }
    void Frame() { rt->Frame(1.0 / 60); }
};

}  // namespace core::hub::test
