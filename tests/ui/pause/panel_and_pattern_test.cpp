// The two small pieces other menus reuse: a panel opening and closing by
// scale and fade (on unscaled time while the game is stopped), and the
// scrolling pattern (unscaled, hidden while the patterns option is off).
#include "pause_fixture.h"

#include "engine/time/time.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "ui/options/options_manager.h"
#include "ui/pause/panel_base.h"
#include "ui/pause/ui_offset_controller.h"

namespace ui::pause::test {
namespace {

TEST_F(PauseFixture, APanelOpensAndClosesAtOnceOrOnUnscaledTime) {
    engine::GameObject* object = engine::GameObject::Create("Panel", pause->gameObject());
    auto* group = object->AddComponent<engine::ui::CanvasGroup>();
    auto* panel = object->AddComponent<PanelBase>();
    panel->Close(true, true);
    EXPECT_EQ(group->alpha, 0.0f);
    EXPECT_EQ(object->transform().LocalScale().x, panel->closedScale.x);

    OpenPause();  // game time stands still
    ASSERT_EQ(engine::Time::timeScale(), 0.0f);
    panel->Open(false, true);
    game.Step(static_cast<int>(panel->openTime * 60) + 3);
    EXPECT_EQ(group->alpha, 1.0f);
    EXPECT_EQ(object->transform().LocalScale().x, 1.0f);

    panel->Close(false, false);  // on scaled time: frozen while paused
    game.Step(30);
    EXPECT_EQ(group->alpha, 1.0f);
    panel->Open(true, true);  // completes the running close first, then opens at once
    EXPECT_EQ(group->alpha, 1.0f);
    EXPECT_EQ(object->transform().LocalScale().y, 1.0f);
}

TEST_F(PauseFixture, ThePatternScrollsWhileTimeStandsStillAndFollowsTheOption) {
    ASSERT_FALSE(pause->offsetControllers.empty());
    UIOffsetController* pattern = pause->offsetControllers[0].Get();
    ASSERT_NE(pattern, nullptr);
    const float speed = pattern->OffsetSpeed.x;
    for (int opening = 0; opening < 2; ++opening) {
        OpenPause();
        EXPECT_LT(pattern->offsetPosition.x, speed * 0.1f) << "reset on each opening";
        game.Step(60);
        EXPECT_NEAR(pattern->offsetPosition.x, speed, speed * 0.1f) << "a second of unscaled time";
        if (opening == 0) {
            gm->Unpause();
            game.Step(2);
        }
    }
    EXPECT_TRUE(pattern->image->enabled());
    auto* options = ui::options::OptionsManager::Instance();
    ASSERT_NE(options, nullptr);
    options->SetPatterns(0);
    game.Step();
    EXPECT_FALSE(pattern->image->enabled());
    options->SetPatterns(1);
    game.Step();
    EXPECT_TRUE(pattern->image->enabled());
}

}  // namespace
}  // namespace ui::pause::test
