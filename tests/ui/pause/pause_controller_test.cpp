// The pause menu: it stops time and the player, opens on its last tab, moves
// one tab per push by keys and by pad, and is toggled by Start, Cancel and
// interact, never while the player is dead.
#include "pause_fixture.h"

#include "engine/time/time.h"
#include "engine/ui/canvas_group.h"
#include "expect_logged_errors.h"

namespace ui::pause::test {
namespace {

TEST_F(PauseFixture, PausingStopsTimeAndThePlayer) {
    const engine::Vec3 before = player->transform().Position();
    OpenPause();
    game.Step();
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_EQ(pause->index, 2) << "the menu opens on its last tab";
    game.Events({"key down DownArrow"});
    game.Step(30);
    game.Events({"key up DownArrow"});
    EXPECT_EQ(player->transform().Position().y, before.y) << "the world takes no input while paused";
    PressStart();
    EXPECT_FALSE(gm->GetPaused());
    game.Step(2);
    EXPECT_FALSE(pause->opened);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    game.Events({"key down DownArrow"});
    game.Step(30);
    EXPECT_NE(player->transform().Position().y, before.y) << "and moves again once resumed";
}

TEST_F(PauseFixture, TabsMoveOnePushAtATimeByKeysAndPad) {
    struct Case {
        const char* name;
        const char* deviceAdded;
        const char* leftDown;
        const char* leftUp;
        const char* rightDown;
        const char* rightUp;
    } cases[] = {
        {"keys", nullptr, "key down LeftArrow", "key up LeftArrow", "key down RightArrow", "key up RightArrow"},
        {"pad", "pad 0 added gamepad Test Pad", "pad 0 axis leftx -1", "pad 0 axis leftx 0", "pad 0 axis leftx 1",
         "pad 0 axis leftx 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.deviceAdded) game.Events({c.deviceAdded});
        game.Step(2);
        if (c.deviceAdded) game.Events({"pad 0 button down start"}), game.Events({"pad 0 button up start"});
        else PressStart();
        ASSERT_TRUE(pause->opened);
        ASSERT_EQ(pause->index, 2);
        const size_t scrolls = Plays(kScroll);
        game.Events({c.rightDown});  // already on the last tab: nothing, and no sound
        game.Events({c.rightUp});
        EXPECT_EQ(pause->index, 2);
        EXPECT_EQ(Plays(kScroll), scrolls);
        game.Events({c.leftDown});
        game.Step(40);  // held: no repeat
        EXPECT_EQ(pause->index, 1);
        EXPECT_EQ(Plays(kScroll), scrolls + 1);
        game.Events({c.leftUp});
        game.Events({c.leftDown});
        game.Events({c.leftUp});
        EXPECT_EQ(pause->index, 0);
        game.Events({c.leftDown});  // no wrap-around
        game.Events({c.leftUp});
        EXPECT_EQ(pause->index, 0);
        game.Step(60);
        EXPECT_GT(pause->menus[0].canvasGroup->alpha, 0.9f) << "the shown tab fades in on unscaled time";
        EXPECT_EQ(pause->menus[2].canvasGroup->alpha, 0.0f);
        gm->Unpause();
        game.Step(2);
        ASSERT_FALSE(pause->opened);
    }
}

TEST_F(PauseFixture, StartCancelAndInteractToggleUnlessThePlayerIsDead) {
    OpenPause();
    game.Press("Z");  // interact resumes
    EXPECT_FALSE(gm->GetPaused());
    game.Step(2);
    game.Press("Escape");  // the hats tab's button is Cancel
    EXPECT_TRUE(gm->GetPaused());
    game.Press("Escape");
    EXPECT_FALSE(gm->GetPaused());
    game.Step(2);
    player->Die();
    ASSERT_TRUE(player->IsDead());
    game.Press("Return");
    game.Press("Escape");
    EXPECT_FALSE(gm->GetPaused()) << "no pause while dead";
}

TEST_F(PauseFixture, OptionsWithoutItsPopupSaysWhyAndQuitGoesToTheTitle) {
    OpenPause();
    engine::LogCapture capture;
    pause->Options();
    EXPECT_FALSE(gm->GetPaused()) << "options resume the game first";
    EXPECT_EQ(gm->GetCurrentPopup(), nullptr);
    EXPECT_TRUE(capture.Contains("no options popup"));
    game.Step(2);
    OpenPause();
    pause->Quit();
    bool title = false;
    for (int i = 0; i < 600 && !title; ++i) {
        game.Step();
        title = game.runtime().FindScene("Menu") != nullptr;
    }
    EXPECT_TRUE(title);
    EXPECT_EQ(game.runtime().FindScene("Main"), nullptr);
}

}  // namespace
}  // namespace ui::pause::test
