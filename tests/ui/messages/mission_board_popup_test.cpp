// The mission board popup: it marks the board as looked at, ignores presses
// until its button has appeared, then closes on the first press.
#include "../../player/character/character_fixture.h"

#include "core/popups/popup_spawner_controller.h"
#include "engine/ui/canvas_group.h"
#include "ui/messages/mission_board_popup_controller.h"

namespace ui::messages::test {
namespace {

using engine::json;

class MissionBoardPopupTest : public player::character::test::CharacterFixture {
protected:
    MissionBoardPopupController* Open() {
        if (!LoadMain(json::array({{{"name", "Popups"}, {"components", {{{"type", "PopupSpawnerController"}}}}}}))) return nullptr;
        if (!game->CreatePopup(engine::Templates::Get("MissionBoardPopup"), nullptr, nullptr, false)) return nullptr;
        return dynamic_cast<MissionBoardPopupController*>(game->GetCurrentPopup());
    }
    void Click() {
        Input({"mouse down left"});
        Input({"mouse up left"});
    }
};

TEST_F(MissionBoardPopupTest, WaitsForItsButtonThenClosesOnAPress) {
    MissionBoardPopupController* popup = Open();
    ASSERT_NE(popup, nullptr);
    Step();
    EXPECT_TRUE(store->GetData(popup->lookedAtIndentifier, false, false));
    EXPECT_TRUE(game->GetTimeStoppedByObject());
    // Pop-in (0.3 s) and the button's delay (0.5 s): presses before are ignored.
    for (int i = 0; i < 10; ++i) Click();
    EXPECT_FALSE(popup->GetInteractable());
    EXPECT_FALSE(popup->GetClosing());
    Step(40);
    ASSERT_TRUE(popup->GetInteractable());
    EXPECT_GT(popup->buttonCanvasGroup->alpha, 0.0f);
    Press("Z");  // a key closes it too, though the popup hides the touch controls
    EXPECT_TRUE(popup->GetClosing());
    Step(30);
    EXPECT_EQ(game->GetCurrentPopup(), nullptr);
    EXPECT_FALSE(game->GetTimeStoppedByObject()) << "game time runs again";
}

}  // namespace
}  // namespace ui::messages::test
