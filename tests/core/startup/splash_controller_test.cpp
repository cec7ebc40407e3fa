// The splash: it counts its time only once the scene change that brought it
// has finished, any button skips it when it allows skipping (never during a
// scene change), and it then hands over to its next scene.
#include <gtest/gtest.h>

#include "core/maps/change_scene.h"
#include "core/seams/core_maps.h"
#include "core/startup/splash_controller.h"
#include "engine/object/game_object.h"
#include "scene_search.h"
#include "title_game.h"

namespace core::startup::test {
namespace {

using test_support::TitleGame;

// Gives null while no object named "Splash" exists, so it can be polled during a scene change.
SplashController* Splash(TitleGame& game) {
    engine::GameObject* go = test_support::FindNamed(game.runtime(), "Splash");
    return go ? go->GetComponent<SplashController>() : nullptr;
}

// Starts from Menu so that the splash arrives through a real scene change, then checks its clock
// during the change, just before its time is up and just after.
TEST(SplashController, WaitsForTheSceneChangeThenItsTimeThenMovesOn) {
    TitleGame game("Menu", {});
    ASSERT_TRUE(game.Booted());
    game.Step(2);
    ASSERT_TRUE(maps::ChangeScene("Splash", game.runtime().FindScene("Menu")));
    SplashController* splash = nullptr;
    // The limit of 300 frames turns a scene that never arrives into a failure instead of an
    // endless loop.
    for (int i = 0; i < 300 && !(splash = Splash(game)); ++i) game.Step();
    ASSERT_NE(splash, nullptr);
    ASSERT_TRUE(seams::IsSceneLoading()) << "the cover is still lifting";
    while (seams::IsSceneLoading()) {
        EXPECT_EQ(splash->GetWaited(), 0.0f);
        game.Step();
    }
    // At 60 frames a second the two checks lie on either side of the limit: for a screenTime of 3,
    // frame 175 must still wait and frame 185 must be leaving.
    game.Step(static_cast<int>(splash->screenTime * 60) - 5);
    EXPECT_FALSE(splash->GetLeaving());
    game.Step(10);
    EXPECT_TRUE(splash->GetLeaving());
    EXPECT_TRUE(game.WaitFor("Menu"));
}

TEST(SplashController, AButtonSkipsOnlyWhenAllowedAndNotDuringASceneChange) {
    struct Case {
        const char* name;
        bool inputSkips, duringChange, leaves;
    };
    const Case cases[] = {
        {"skips", true, false, true},
        {"no skipping", false, false, false},
        {"during a scene change", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TitleGame game("Splash", {});
        ASSERT_TRUE(game.Booted());
        game.Step(2);
        SplashController* splash = Splash(game);
        ASSERT_NE(splash, nullptr);
        splash->inputSkips = c.inputSkips;
        if (c.duringChange) {
            ASSERT_TRUE(maps::ChangeScene("Credits", nullptr));
        }
        game.Press("Z");
        EXPECT_EQ(splash->GetLeaving(), c.leaves);
        // With a change already running, IsSceneLoading is true whatever the button does, so it
        // tells nothing in that case.
        if (!c.duringChange) {
            EXPECT_EQ(seams::IsSceneLoading(), c.leaves);
        }
    }
}

}  // namespace
}  // namespace core::startup::test
