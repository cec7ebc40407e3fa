// Faults once fixed, each kept as a fixture under tests/fixtures/regressions/
// named after what went wrong: a small map (or a data map), a replay of the
// player's input and the expected outcome, played through the real host.
// How to add one: tests/fixtures/regressions/README.md.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/host/game_host.h"
#include "core/hub/game_manager.h"
#include "core/hub/map_object.h"
#include "core/seams/core_maps.h"
#include "core/seams/persistence_save.h"
#include "core/seams/train_run.h"
#include "engine/base/log.h"
#include "engine/maps/maps.h"
#include "engine/object/game_object.h"
#include "engine/scene/asset.h"
#include "engine/scene/template.h"
#include "player/progress/player_manager.h"
#include "scene_search.h"
#include "temp_dir.h"

namespace {

using test_support::FindNamed;

namespace fs = std::filesystem;
using engine::json;

// Turns every folder under `kRoot` that holds an `expected.json` into a test of its own, so a new
// case needs data and no code. The JSON has two halves: "setup" shapes templates, map, save and
// train before the "Main" scene loads, and "expect" is compared once the frames have run. The
// managers start first, because the setup goes through their live instances. The train seam and
// the maps root are global state, which `TearDown` resets between cases. All paths are relative,
// so the tests must run from the repository root.
const fs::path kRoot = "tests/fixtures/regressions";

// The train mode as maps see it, standing in for the train module: a run is
// under way, its cars come in the fixture's order, and it counts how often it
// was asked for the next one. The only stand-in of the seam in these tests.
struct StandInTrain : core::seams::TrainMode {
    // Pointers into the loaded assets, not owned here.
    std::vector<const core::hub::MapObject*> cars;
    int nextCarAsked = 0;
    bool IsTrainMode() const override { return true; }
    // Goes round the list: with two cars, calls 1, 2 and 3 give cars 0, 1 and 0. An empty list
    // gives null, which also avoids a modulo by zero, and the call is still counted.
    const core::hub::MapObject* GetNextLevel() override {
        const core::hub::MapObject* car = cars.empty() ? nullptr : cars[static_cast<size_t>(nextCarAsked) % cars.size()];
        ++nextCarAsked;
        return car;
    }
    // Compares addresses, which works because `cars` is filled with the asset pointers that
    // `FindMap` returns.
    bool IsTrainCar(const core::hub::MapObject* map) const override {
        return std::find(cars.begin(), cars.end(), map) != cars.end();
    }
    void SetCurrentMap(const core::hub::MapObject*, bool) override {}
    void ClearDisplayedTrinket() override {}
    bool IsDailyRunActive() const override { return true; }
    void FetchDailyChallenge() override {}
    void ShowRadioDialogue(const core::hub::MapObject*) override {}
    bool ShouldGetCarePackage() const override { return false; }
    void GiveCarePackage() override {}
    bool IsRoomClear(const engine::GameObject*) const override { return true; }
};

// The error code keeps a missing root folder from throwing; the list is then empty. Directory
// order is unspecified, so the names are sorted to keep the test order stable.
std::vector<std::string> Discover() {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(kRoot, ec))
        if (e.is_directory() && fs::exists(e.path() / "expected.json")) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// GoogleTest accepts only letters, digits and underscores here, so "door-stuck.2" becomes
// "door_stuck_2". Names must stay unique after this, so two folders may not differ in punctuation
// alone.
std::string TestName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name = info.param;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

// Parses without exceptions: a missing or malformed file gives a discarded value, for which
// `is_object()` is false.
json ReadJson(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return json::parse(text.str(), nullptr, false);
}

const core::hub::MapObject* FindMap(const std::string& index) {
    for (const core::hub::MapObject* m : engine::Assets::All<core::hub::MapObject>())
        if (m->Index == index) return m;
    return nullptr;
}

class Regression : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override { engine::log::SetStderrEnabled(false); }
    void TearDown() override {
        // The seam holds a bare pointer to this fixture's `train`, so it must be cleared before
        // the fixture is destroyed or the next test would reach a dead object.
        core::base::Seam<core::seams::TrainMode>::Connect(nullptr);
        engine::maps::Maps::SetRoot("");
        engine::log::SetStderrEnabled(true);
    }

    // The game's maps folder with the fixture's map beside them, as map `index`.
    std::string MapsFolder(const fs::path& map, const std::string& index) const {
        fs::path folder = fs::path(dir.Path()) / "maps";
        fs::create_directories(folder);
        // The links need absolute targets, since a relative one would be resolved from the
        // temporary folder instead of the working directory.
        for (const auto& e : fs::directory_iterator("data/maps"))
            fs::create_symlink(fs::absolute(e.path()), folder / e.path().filename());
        fs::copy_file(map, folder / (index + ".tmj"));
        return folder.string();
    }

    test_support::TempDir dir;
    // A member and not a local of the test body: locals, the host among them, are destroyed before
    // `TearDown` disconnects the seam.
    StandInTrain train;
};

TEST_P(Regression, EndsAsExpected) {
    const fs::path folder = kRoot / GetParam();
    const json fixture = ReadJson(folder / "expected.json");
    ASSERT_TRUE(fixture.is_object()) << folder << "/expected.json is no JSON object";
    const json setup = fixture.value("setup", json::object());
    const json expect = fixture.value("expect", json::object());
    SCOPED_TRACE(fixture.value("what", GetParam()));

    // Created before the host, so messages logged while booting count for the log checks too.
    engine::LogCapture log;
    app::HostOptions o;
    o.headless = true;
    o.gameData = "data";
    o.dataDir = (fs::path(dir.Path()) / "user").string();
    o.scene = "Managers";  // the managers first; the map's "Main" once they have started
    o.seed = setup.value("seed", 1u);
    if (fs::exists(folder / "input.txt")) o.inputFile = (folder / "input.txt").string();
    app::GameHost host(o);
    ASSERT_TRUE(host.Boot());
    host.Step();  // frame 0: the managers start

    // The fixture's own templates and map.
    if (fs::is_directory(folder / "templates"))
        for (const auto& e : fs::directory_iterator(folder / "templates"))
            if (e.path().extension() == ".json")
                ASSERT_NE(engine::Templates::Add(e.path().stem().string(), ReadJson(e.path()), e.path().string()),
                          nullptr)
                    << e.path();
    std::string mapIndex = setup.value("map", std::string());
    if (fs::exists(folder / "map.tmj")) {
        // For a folder "door-stuck" this gives "regression_door_stuck". The same string names the
        // map file, the asset's index and its prefab, which must agree. The 0 only fills the
        // parameter's index, which `TestName` ignores.
        mapIndex = "regression_" + TestName({GetParam(), 0});
        engine::maps::Maps::SetRoot(MapsFolder(folder / "map.tmj", mapIndex));
        // The fixture may set further fields of the map object, but the three assigned next
        // override whatever it gives for them.
        json asset = setup.value("mapObject", json::object());
        asset["type"] = "MapObject";
        asset["Index"] = mapIndex;
        asset["MapPrefab"] = mapIndex;
        ASSERT_NE(engine::Assets::Add("Regression/" + mapIndex, asset), nullptr);
    }
    const core::hub::MapObject* map = FindMap(mapIndex);
    ASSERT_NE(map, nullptr) << "no map \"" << mapIndex << "\"";

    auto* gm = core::hub::GameManager::Instance();
    auto* progress = player::progress::PlayerManager::Instance();
    core::seams::SaveStore* store = core::base::Seam<core::seams::SaveStore>::Get();
    ASSERT_TRUE(gm && progress && store);
    if (setup.contains("keys")) progress->AddInventoryKeys(setup["keys"].get<int>());
    // Kept in a named variable because `items()` only refers to the object; a temporary would be
    // gone before the loop body ran.
    const json setupSave = setup.value("save", json::object());
    for (const auto& [key, value] : setupSave.items()) {
        // The JSON type picks the stored type, so 3 is saved as an integer and 3.0 as a float. The
        // integer test must precede `is_number()`, which is true for integers as well.
        if (value.is_boolean()) store->SetData(key, value.get<bool>(), false);
        else if (value.is_number_integer()) store->SetData(key, value.get<std::int32_t>(), false);
        else if (value.is_number()) store->SetData(key, value.get<float>(), false);
        else store->SetData(key, value.get<std::string>(), false);
    }
    if (setup.contains("train")) {
        for (const auto& car : setup["train"].value("cars", json::array())) {
            // Looked up after the fixture's map was added, so that map can be a car too.
            train.cars.push_back(FindMap(car.get<std::string>()));
            ASSERT_NE(train.cars.back(), nullptr) << "no train car " << car;
        }
        core::base::Seam<core::seams::TrainMode>::Connect(&train);
    }

    // The map starts as it does when the game boots into it.
    gm->SetCurrentMapObject(map);
    gm->SetCurrentSpawnerIndex(setup.value("spawner", map->DefaultSpawnerIndex));
    engine::Scene* main = host.runtime().LoadSceneNow("Main");
    ASSERT_NE(main, nullptr);
    host.runtime().SetActiveScene(main);
    // Frame 0 has already been spent on the managers, so the default of 300 covers frames 1 to
    // 300.
    host.Steps(fixture.value("frames", 300));

    // The outcome.
    if (expect.contains("currentMap")) {
        const core::hub::MapObject* now = gm->GetCurrentMapObject();
        std::string want = expect["currentMap"].get<std::string>();
        // "this" spares a fixture from spelling out the index derived from its folder name.
        if (want == "this") want = mapIndex;
        EXPECT_EQ(now ? now->Index : std::string("(none)"), want) << "current map";
    }
    if (expect.contains("loading")) EXPECT_EQ(core::seams::IsSceneLoading(), expect["loading"].get<bool>());
    if (expect.contains("keys")) EXPECT_EQ(progress->GetInventoryKeys(), expect["keys"].get<int>()) << "keys";
    const json expectSave = expect.value("save", json::object());
    // Compared in the type the JSON value has, so a float must be written as 2.0 and not 2.
    for (const auto& [key, value] : expectSave.items()) {
        // An unset value reads as false, 0 or "".
        if (value.is_boolean()) EXPECT_EQ(store->GetData(key, false, false), value.get<bool>()) << key;
        else if (value.is_number_integer())
            EXPECT_EQ(store->GetData(key, std::int32_t{0}, false), value.get<std::int32_t>()) << key;
        else if (value.is_number()) EXPECT_FLOAT_EQ(store->GetData(key, 0.0f, false), value.get<float>()) << key;
        else EXPECT_EQ(store->GetData(key, "", false), value.get<std::string>()) << key;
    }
    for (const auto& name : expect.value("present", json::array()))
        EXPECT_NE(FindNamed(host.runtime(), name.get<std::string>()), nullptr) << name << " should be there";
    for (const auto& name : expect.value("absent", json::array()))
        EXPECT_EQ(FindNamed(host.runtime(), name.get<std::string>()), nullptr) << name << " should be gone";
    if (expect.contains("player")) {
        const json& region = expect["player"];
        if (engine::GameObject* player = FindNamed(host.runtime(), "Player")) {
            const engine::Vec3 at = player->transform().Position();
            // The bounds are inclusive and z is ignored: with min [2, -5] and max [4, -3], a
            // player at (4, -3) passes.
            const float x0 = region["min"][0], y0 = region["min"][1], x1 = region["max"][0], y1 = region["max"][1];
            EXPECT_TRUE(at.x >= x0 && at.y >= y0 && at.x <= x1 && at.y <= y1)
                << "player at (" << at.x << ", " << at.y << "), expected within " << region.dump();
        } else {
            ADD_FAILURE() << "no player; expected one within " << region.dump();
        }
    }
    if (expect.contains("trainNextCarAsked"))
        EXPECT_EQ(train.nextCarAsked, expect["trainNextCarAsked"].get<int>()) << "times the train was asked for a car";
    for (const auto& line : expect.value("logContains", json::array()))
        EXPECT_TRUE(log.Contains(line.get<std::string>())) << "the log lacks: " << line;
    for (const auto& line : expect.value("logLacks", json::array()))
        EXPECT_FALSE(log.Contains(line.get<std::string>())) << "the log has: " << line;
    // On unless the fixture sets "noErrors" to false, as one that provokes an error on purpose
    // must.
    if (expect.value("noErrors", true))
        for (const engine::LogEntry& e : log.Entries())
            EXPECT_NE(e.level, engine::LogLevel::Error) << e.text;
}

// The folders are listed when GoogleTest starts up, so a new one is picked up without rebuilding
// and runs as, say, `Fixtures/Regression.EndsAsExpected/door_stuck`.
INSTANTIATE_TEST_SUITE_P(Fixtures, Regression, ::testing::ValuesIn(Discover()), TestName);

}  // namespace
