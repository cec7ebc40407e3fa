// The description panel and the held-trinket icons follow the train
// manager: a trinket or an item fills the panel (with its price at the shop,
// which keeps the ticket counter up), nothing closes it, a pause shuts it at
// once; the icon row matches the held trinkets in taking order.
#include <gtest/gtest.h>

#include "booted_game.h"
#include "train_game.h"
#include "core/hub/game_manager.h"
#include "engine/object/game_object.h"
#include "engine/render/sprite.h"
#include "engine/scene/asset.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "player/progress/item_object.h"
#include "player/progress/trinket_object.h"
#include "scene_search.h"
#include "train/run/train_manager.h"
#include "train/trinkets/tickets_controller.h"
#include "train/trinkets/trinket_display_controller.h"
#include "train/trinkets/trinkets_controller.h"

namespace {

using player::progress::ItemObject;
using player::progress::TrinketObject;
using train::trinkets::TrinketDisplayController;

// Drives the panel and the icon row of the booted game by changing the train manager, stepping
// frames and reading what the UI then shows. The base fixture boots Main and supplies the manager;
// SetUp here adds the panel found in the scene. The panel tests go through SetDisplayTrinket,
// while the row test writes the held list itself. The UI catches up during Step, so a change has
// to be followed by a step before the panel or row is read.
class TrinketHud : public train_test::TrainGame {
protected:
    void SetUp() override {
        TrainGame::SetUp();
        // An ASSERT in the base SetUp returns only from that function, so without this check the
        // code would go on without a booted game or a manager.
        if (HasFatalFailure()) return;
        engine::GameObject* go = test_support::FindNamed(game.runtime(), "TrinketDisplay");
        ASSERT_NE(go, nullptr);
        panel = go->GetComponent<TrinketDisplayController>();
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(panel->ticketsController.Get(), nullptr);
    }
    float Alpha() { return panel->GetCanvasGroup()->alpha; }

    TrinketDisplayController* panel = nullptr;
};

TEST_F(TrinketHud, ThePanelShowsTheDisplayedTrinketOrPricedItemAndClosesWithoutOne) {
    EXPECT_FLOAT_EQ(Alpha(), 0) << "closed from the start";
    const auto* acid = Trinket("trinket_acid");
    train->SetDisplayTrinket(acid, nullptr, 0);
    // Alpha is expected to be exactly 1, so the thirty frames must cover the whole fade-in. The
    // switch to the pie below needs one frame, since the panel is open by then.
    game.Step(30);
    EXPECT_TRUE(panel->IsShown());
    EXPECT_FLOAT_EQ(Alpha(), 1);
    EXPECT_EQ(panel->nameText.Get()->text(), acid->GetName());
    EXPECT_EQ(panel->descriptionText.Get()->text(), acid->GetDescription());
    EXPECT_TRUE(panel->trinketImage.Get()->enabled());
    EXPECT_EQ(panel->trinketImage.Get()->sprite, acid->Icon->name);
    EXPECT_FALSE(panel->itemImage.Get()->enabled());
    EXPECT_FALSE(panel->costDisplay.Get()->activeSelf());
    EXPECT_FALSE(panel->ticketsController.Get()->MightBuy);

    const auto* pie = Item("active_pie");
    // The price tells a shop offer from a plain display: the trinket at 0 left the cost hidden and
    // MightBuy false, while 7 here turns both on and is written as "7".
    train->SetDisplayTrinket(nullptr, pie, 7);
    game.Step();
    EXPECT_EQ(panel->nameText.Get()->text(), pie->GetName());
    EXPECT_FALSE(panel->trinketImage.Get()->enabled());
    EXPECT_TRUE(panel->itemImage.Get()->enabled());
    EXPECT_EQ(panel->itemImage.Get()->sprite, pie->Icon->name);
    EXPECT_TRUE(panel->costDisplay.Get()->activeSelf());
    EXPECT_EQ(panel->costText.Get()->text(), "7");
    EXPECT_TRUE(panel->ticketsController.Get()->MightBuy);

    // The display runs out by itself (2.5 s), and the panel follows.
    game.Step(160);
    EXPECT_EQ(train->GetDisplayItemObject(), nullptr);
    EXPECT_FALSE(panel->IsShown());
    EXPECT_FALSE(panel->ticketsController.Get()->MightBuy);
    // IsShown turns false before the fade has to be over, so alpha gets its own thirty frames to
    // reach 0.
    game.Step(30);
    EXPECT_FLOAT_EQ(Alpha(), 0);
}

TEST_F(TrinketHud, APauseShutsThePanelAtOnce) {
    train->SetDisplayTrinket(nullptr, Item("active_pie"), 3);
    // Thirty frames open the panel fully but stay well short of the 2.5 s display time, so it is
    // the pause and not the timeout that closes it.
    game.Step(30);
    ASSERT_TRUE(panel->IsShown());
    core::hub::GameManager::Instance()->paused = true;
    // A single frame has to take alpha from 1 to 0, which rules out the usual fade.
    game.Step();
    EXPECT_FALSE(panel->IsShown());
    EXPECT_FLOAT_EQ(Alpha(), 0);
    EXPECT_FALSE(panel->ticketsController.Get()->MightBuy);
    core::hub::GameManager::Instance()->paused = false;
}

TEST_F(TrinketHud, TheIconRowFollowsTheHeldTrinketsInTakingOrder) {
    engine::GameObject* go = test_support::FindNamed(game.runtime(), "Trinkets");
    ASSERT_NE(go, nullptr);
    auto* row = go->GetComponent<train::trinkets::TrinketsController>();
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->trinketImages.empty());
    const char* names[] = {"trinket_coffee", "trinket_acid", "trinket_saw"};
    // Filling the list directly leaves out the pickup path, so the row can only learn of the
    // trinkets by following the manager's list.
    for (const char* n : names) train->heldTrinkets.push_back(Trinket(n));
    game.Step();
    ASSERT_EQ(row->trinketImages.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        auto* image = row->trinketImages[i].Get()->GetComponent<engine::ui::Image>();
        EXPECT_EQ(image->sprite, Trinket(names[i])->Icon->name) << i;
    }
    train->SetInTrain(false);  // the run ends: no trinkets held
    game.Step(2);
    EXPECT_TRUE(row->trinketImages.empty());
    // Checked apart from the list: clearing trinketImages alone would leave the icon objects
    // behind as children of the row.
    EXPECT_EQ(go->children().size(), 0u);
}

}  // namespace
