// The game's own scenes, booted the way the host boots them: "Main" builds
// the default map, and walking into a doorway changes to the map behind it
// through the loading scene, with the area name shown for each new map.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "app/host/game_host.h"
#include "core/hub/game_manager.h"
#include "core/maps/area_name_controller.h"
#include "core/maps/loading_manager.h"
#include "core/maps/map_loader_controller.h"
#include "core/seams/player_character.h"
#include "engine/base/log.h"
#include "engine/object/game_object.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas_group.h"

namespace core::maps::test {

// Stands in for the player character where a test walks something into a passage.
class WalkerStandIn : public engine::Component, public core::seams::PlayerArrival {
    SPROUT_COMPONENT(WalkerStandIn)
public:
    void SetKnockedOut() override {}
    void EntryWalk(engine::Vec2) override {}
};
SPROUT_REGISTER_COMPONENT(WalkerStandIn, engine::Component)

namespace {

namespace fs = std::filesystem;

// Uses the whole game host in headless mode with the real game data and a private data folder, so
// saves made here stay out of other runs. The managers are reached through their Instance() calls,
// which is valid only between Boot and the reset in TearDown.
class RealScenesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::log::SetStderrEnabled(false);
        // Only the process id is in the name, so the tests of one process use the same folder in
        // turn. SetUp empties it first, and each test starts without a save.
        dataDir = fs::temp_directory_path() / ("sprout-maps-real-" + std::to_string(::getpid()));
        fs::remove_all(dataDir);
        app::HostOptions o;
        o.headless = true;
        o.gameData = "data";
        o.dataDir = dataDir.string();
        o.scene = "Main";
        o.frameTime = 1.0 / 60;
        host = std::make_unique<app::GameHost>(o);
        ASSERT_TRUE(host->Boot());
        host->Step();
    }
    void TearDown() override {
        host.reset();
        std::error_code ec;
        fs::remove_all(dataDir, ec);
        engine::log::SetStderrEnabled(true);
    }
    MapLoaderController* Loader() {
        engine::Scene* main = host->runtime().FindScene("Main");
        if (!main) return nullptr;
        for (engine::GameObject* r : main->roots())
            if (auto* l = r->GetComponent<MapLoaderController>()) return l;
        return nullptr;
    }
    AreaNameController* Banner() {
        engine::Scene* main = host->runtime().FindScene("Main");
        if (!main) return nullptr;
        for (engine::GameObject* r : main->roots())
            if (auto* a = r->GetComponentInChildren<AreaNameController>()) return a;
        return nullptr;
    }
    // A stand-in for the player character with a body, dropped into the map's scene at `at`.
    void DropWalkerAt(engine::Vec2 at) {
        engine::Runtime& rt = host->runtime();
        engine::Scene* keep = rt.ActiveScene();
        // New objects go into the active scene, so "Main" is made active for the creation and the
        // former scene is restored afterwards. Living in "Main", the walker disappears with the
        // map it was dropped into and cannot trigger a second passage.
        rt.SetActiveScene(rt.FindScene("Main"));
        auto* go = engine::GameObject::Create("Walker");
        go->SetTag("Player");
        go->transform().SetPosition({at.x, at.y, 0});
        go->AddComponent<engine::physics::Rigidbody2D>();
        go->AddComponent<engine::physics::CircleCollider2D>();
        go->AddComponent<WalkerStandIn>();
        rt.SetActiveScene(keep);
    }
    void StepUntilLoaded() {
        // Ends after at most 600 frames, ten seconds of game time, so a change that hangs shows up
        // as a failed check and not as a test that never returns.
        for (int i = 0; i < 600 && (LoadingManager::Instance()->GetLoading() ||
                                    host->runtime().FindScene("Loading"));
             ++i)
            host->Step();
    }

    fs::path dataDir;
    std::unique_ptr<app::GameHost> host;
    engine::LogCapture logs;
};

}  // namespace

TEST_F(RealScenesTest, WalkingThroughADoorwayLoadsTheMapBehindIt) {
    core::hub::GameManager* gm = core::hub::GameManager::Instance();
    ASSERT_NE(gm, nullptr);
    ASSERT_NE(LoadingManager::Instance(), nullptr);
    ASSERT_NE(Loader(), nullptr);
    const core::hub::MapObject* meadow = engine::Assets::Get<core::hub::MapObject>("demo_meadow");
    const core::hub::MapObject* grove = engine::Assets::Get<core::hub::MapObject>("demo_grove");
    EXPECT_EQ(Loader()->currentMapObject, meadow);
    ASSERT_NE(Loader()->GetMapRoot(), nullptr);
    ASSERT_NE(Banner(), nullptr);
    EXPECT_TRUE(Banner()->IsOpen());
    EXPECT_EQ(Banner()->ShownName(), "Sunny Meadow");
    EXPECT_TRUE(fs::exists(dataDir / "data.dat"));  // the save at map start

    // Into the north doorway's teleporter.
    DropWalkerAt({12.5f, -0.3f});
    // A few frames are needed for physics to notice the overlap and for the passage to ask for the
    // change.
    host->Steps(3);
    EXPECT_TRUE(LoadingManager::Instance()->GetLoading());
    // The next map and spawner are already set while the change is still running; the loader in
    // the new "Main" depends on that.
    EXPECT_EQ(gm->GetCurrentMapObject(), grove);
    EXPECT_EQ(gm->GetCurrentSpawnerIndex(), "meadow_grove");
    StepUntilLoaded();
    EXPECT_FALSE(LoadingManager::Instance()->GetLoading());
    EXPECT_EQ(host->runtime().FindScene("Loading"), nullptr);
    ASSERT_NE(Loader(), nullptr);
    EXPECT_EQ(Loader()->currentMapObject, grove);
    EXPECT_EQ(Loader()->GetMapRoot()->name(), "demo_grove");
    EXPECT_EQ(gm->respawnMapObject, grove);
    EXPECT_EQ(Banner()->ShownName(), "Misty Grove");
    // The loading scene has gone by now, and new objects must land in the map again, so "Main" has
    // to be the active scene.
    EXPECT_EQ(host->runtime().ActiveScene(), host->runtime().FindScene("Main"));

    // Back south; then the same map again (as a retry does): no name the second time.
    DropWalkerAt({12.5f, -13.7f});
    host->Steps(3);
    StepUntilLoaded();
    EXPECT_EQ(Loader()->currentMapObject, meadow);
    EXPECT_EQ(Banner()->ShownName(), "Sunny Meadow");
    // The game manager's map is left as it is, so the meadow is built again. The banner compares
    // with the area shown before and stays closed, although "Main" and the banner itself are new.
    LoadingManager::Instance()->LoadScene("Main", host->runtime().FindScene("Main"), core::base::LoadingScreenType::Fade, false);
    StepUntilLoaded();
    EXPECT_EQ(Loader()->currentMapObject, meadow);
    EXPECT_FALSE(Banner()->IsOpen());
    EXPECT_EQ(Banner()->ShownName(), "");

    // The log capture is a member of the fixture and exists before SetUp, so this also covers
    // errors logged while the host booted.
    for (const engine::LogEntry& e : logs.Entries()) EXPECT_NE(e.level, engine::LogLevel::Error) << e.text;
}

TEST_F(RealScenesTest, PausingClosesTheAreaNameAtOnceEvenWhileItFades) {
    AreaNameController* banner = Banner();
    ASSERT_NE(banner, nullptr);
    auto* group = banner->canvasGroup.Get();
    ASSERT_NE(group, nullptr);
    // Lets the banner close by itself first, for at most 600 frames. The case of interest is the
    // short time after that, when it counts as closed but its group is still partly visible.
    for (int i = 0; i < 600 && banner->IsOpen(); ++i) host->Step();
    ASSERT_FALSE(banner->IsOpen());
    host->Step();
    ASSERT_GT(group->alpha, 0.0f);  // its closing fade runs
    // Sets the field directly instead of calling Pause. A single frame later alpha must be exactly
    // 0, which a fade that simply ran on would not reach that quickly.
    core::hub::GameManager::Instance()->paused = true;
    host->Step();
    EXPECT_EQ(group->alpha, 0.0f);
    core::hub::GameManager::Instance()->paused = false;
}

}  // namespace core::maps::test
