// The on-screen controls in the real game: on a desktop without a touch
// screen they are not drawn until a finger touches it (but count and work
// all along), and the use button shows the equipped item's picture.
#include <gtest/gtest.h>

#include "booted_game.h"
#include "engine/object/game_object.h"
#include "engine/scene/asset.h"
#include "engine/services/services.h"
#include "engine/touch/on_screen_button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "input/devices/device_manager.h"
#include "input/devices/touch_controls.h"
#include "player/character/player_controller.h"
#include "player/progress/active_item_object.h"
#include "player/progress/player_manager.h"

namespace input::devices::test {
namespace {

struct TouchDrawing : ::testing::Test {
    test_support::BootedGame game{"Main"};
    TouchControls* controls = nullptr;

    void SetUp() override {
        ASSERT_TRUE(game.Booted());
        game.Step(3);
        for (const auto& ref : DeviceManager::Instance()->touchObjects)
            if (engine::GameObject* go = ref.Get(); go && go->GetComponent<TouchControls>())
                controls = go->GetComponent<TouchControls>();
        ASSERT_NE(controls, nullptr);
    }
    float Alpha() const {
        const auto* group = controls->GetComponent<engine::ui::CanvasGroup>();
        return group ? group->alpha : 1.0f;
    }
};

TEST_F(TouchDrawing, HiddenOnADesktopUntilTheFirstTouch) {
    ASSERT_FALSE(engine::services::Services::Current()->Device().Facts().touchScreen);
    EXPECT_FALSE(controls->IsDrawn());
    EXPECT_EQ(Alpha(), 0.0f);
    // Not drawn, but there: visible by the count, active, and working.
    engine::GameObject* use = controls->gameObject()->FindChild("Use");
    EXPECT_TRUE(DeviceManager::Instance()->GetViewTouchStick());
    EXPECT_TRUE(use->activeInHierarchy());

    game.Events({"touch 1 down 0.5 0.5"});
    game.Events({"touch 1 up"});
    EXPECT_TRUE(controls->IsDrawn());
    EXPECT_EQ(Alpha(), 1.0f);
    game.Step(5);
    EXPECT_TRUE(controls->IsDrawn());  // stays drawn once touched
}

TEST_F(TouchDrawing, UseButtonShowsTheEquippedItem) {
    auto* progress = player::progress::PlayerManager::Instance();
    const auto* sword = engine::Assets::Get<player::progress::ActiveItemObject>("active_sword");
    ASSERT_NE(sword, nullptr);
    ASSERT_NE(sword->Icon, nullptr);
    progress->InventoryAddItem(sword);
    progress->GetInventory(player::progress::PlayerManager::kActiveInventory)->Equip(sword);
    game.Step(2);
    auto* icon = controls->gameObject()->FindChild("Use/Icon")->GetComponent<engine::ui::Image>();
    EXPECT_EQ(icon->sprite, sword->Icon->name);
}

}  // namespace
}  // namespace input::devices::test
