// `sprout --map NAME[:SPAWNER]`: "Main" starts in that map at that spawner;
// a name the data does not know is logged and the game starts as usual.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/host/game_host.h"
#include "app/host/options.h"
#include "core/hub/game_manager.h"
#include "current_map.h"
#include "engine/base/log.h"
#include "expect_logged_errors.h"
#include "map_travel.h"
#include "player/character/player_controller.h"
#include "scene_search.h"
#include "temp_dir.h"

namespace {

// The game booted headless with `--map arg`, in `dataDir` ("" = the host's choice).
std::unique_ptr<app::GameHost> BootInMap(const std::string& arg, const std::string& dataDir) {
    engine::log::SetStderrEnabled(false);
    app::HostOptions o;
    std::string error;
    // An EXPECT, because gtest's fatal assertions only work in functions that return void. A
    // failed parse or boot is recorded and the function still goes on to return the host.
    EXPECT_TRUE(app::ParseOptions({"--headless", "--game-data", "data", "--map", arg}, o, error)) << error;
    // Set after parsing, so an empty dataDir reaches the host as it is.
    o.dataDir = dataDir;
    auto host = std::make_unique<app::GameHost>(o);
    EXPECT_TRUE(host->Boot());
    // Stops at the first settled frame. Running out of the 120 frames is no failure here; it shows
    // in the callers' checks of the map and the player.
    for (int i = 0; i < 120 && !test_support::MainSettled(host->runtime()); ++i) host->Step();
    return host;
}

// Leaves z out, so two objects at different depths are compared only by where they stand on the
// map.
float Distance(engine::GameObject* a, engine::GameObject* b) {
    const engine::Vec3 d = a->transform().Position() - b->transform().Position();
    return std::sqrt(d.x * d.x + d.y * d.y);
}

}  // namespace

TEST(StartMap, StartsInTheNamedMapAtTheSpawner) {
    struct Case {
        const char* arg;
        const char* map;
        const char* spawner;  // also the name of the passage the player stands at
        const char* farFrom;  // another passage of that map
    };
    const Case cases[] = {
        {"demo_grove", "demo_grove", "meadow_grove", "grove_barn"},  // the map's default spawner
        {"demo_grove:grove_barn", "demo_grove", "grove_barn", "meadow_grove"},
        {"demo_village:meadow_village", "demo_village", "meadow_village", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arg);
        // A new folder for each case, so no save from one decides where the next starts. It is
        // declared before the host and therefore outlives it.
        test_support::TempDir dir;
        auto host = BootInMap(c.arg, dir.Path());
        EXPECT_EQ(test_support::CurrentMapIndex(), c.map);
        EXPECT_EQ(core::hub::GameManager::Instance()->GetCurrentSpawnerIndex(), c.spawner);
        auto* player = player::character::PlayerController::Connected();
        ASSERT_NE(player, nullptr) << "no player came out of a spawner";
        engine::GameObject* at = test_support::FindNamed(host->runtime(), c.spawner);
        ASSERT_NE(at, nullptr);
        // 3 units is the limit both ways: the player must be nearer than that to the named passage
        // and farther than that from the other one, so two spawners of one map cannot be mistaken
        // for each other.
        EXPECT_LT(Distance(player->gameObject(), at), 3.0f);
        if (c.farFrom) {
            engine::GameObject* other = test_support::FindNamed(host->runtime(), c.farFrom);
            ASSERT_NE(other, nullptr);
            EXPECT_GT(Distance(player->gameObject(), other), 3.0f);
        }
    }
}

TEST(StartMap, AnUnknownMapOrSpawnerIsLoggedAndTheGameStartsAsUsual) {
    struct Case {
        const char* arg;
        const char* logged;
    };
    const Case cases[] = {
        {"no_such_map", "no map \"no_such_map\""},
        {"demo_grove:no_such_spawner", "has no spawner \"no_such_spawner\""},
        {"default", "names no map content"},  // an asset without a map to build
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arg);
        test_support::TempDir dir;
        // Has to exist before the boot, because the error is logged while the host starts up and
        // steps.
        test_support::ExpectLoggedErrors expect(c.logged);
        auto host = BootInMap(c.arg, dir.Path());
        EXPECT_EQ(expect.count(), 1u);
        // A bad spawner drops the whole request: "demo_grove:no_such_spawner" names a real map,
        // yet the game starts in demo_meadow at "start".
        EXPECT_EQ(test_support::CurrentMapIndex(), "demo_meadow");
        EXPECT_EQ(core::hub::GameManager::Instance()->GetCurrentSpawnerIndex(), "start");
        EXPECT_NE(player::character::PlayerController::Connected(), nullptr);
    }
}

TEST(StartMap, WithoutADataFolderItPlaysInAThrowawayOne) {
    std::string used;
    {
        auto host = BootInMap("demo_barn", "");
        // Copied out, because the checks after the block need the path when the host is gone.
        used = host->dataDir();
        EXPECT_NE(used, app::FindPlayerDataDir(""));
        EXPECT_TRUE(std::filesystem::exists(used + "/data.dat")) << "the map's autosave goes to the throwaway folder";
    }
    EXPECT_FALSE(std::filesystem::exists(used)) << "the throwaway folder outlives the game";
    EXPECT_FALSE(std::filesystem::exists(used + "-cloud"));
}

TEST(StartMap, OptionErrors) {
    // In turn: no value, an empty value, a spawner without a map, and --map together with a
    // --scene other than "Main".
    const std::vector<std::vector<std::string>> bad = {
        {"--map"}, {"--map", ""}, {"--map", ":start"}, {"--map", "demo_grove", "--scene", "Menu"}};
    for (const auto& args : bad) {
        app::HostOptions o;
        std::string error;
        EXPECT_FALSE(app::ParseOptions(args, o, error)) << args.back();
        EXPECT_FALSE(error.empty());
    }
    app::HostOptions o;
    std::string error;
    // The colon splits the value into map and spawner, and the scene ends up as "Main" though no
    // --scene is given.
    ASSERT_TRUE(app::ParseOptions({"--map", "demo_grove:grove_barn"}, o, error)) << error;
    EXPECT_EQ(o.scene, "Main");
    EXPECT_EQ(o.startMap, "demo_grove");
    EXPECT_EQ(o.startSpawner, "grove_barn");
}
