// The collections popup: opened by the player's collections action, it lists
// the carried items of its kind (the equipped one first), wraps around,
// equips an active item, hides the equip button on key items, opens the
// other kind, and with nothing carried shows its note and closes on a tap.
#include "documents_fixture.h"

#include "engine/object/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "player/progress/active_item_object.h"
#include "player/progress/key_item_object.h"
#include "ui/documents/collections_popup_controller.h"
#include "ui/pause/item_display_controller.h"

namespace ui::documents::test {
namespace {

using player::progress::ItemObject;
using player::progress::PlayerManager;

class CollectionsTest : public DocumentsFixture {
protected:
    static const ItemObject* Item(const char* name) {
        const auto* item = engine::Assets::Get<ItemObject>(name);
        EXPECT_NE(item, nullptr) << name;
        return item;
    }
    // The collections action, as the player presses it in the world.
    CollectionsPopupController* OpenByAction() {
        game.Press("C");
        game.Step();
        return dynamic_cast<CollectionsPopupController*>(gm->GetCurrentPopup());
    }
    player::progress::Inventory& Active() { return *progress->GetInventory(PlayerManager::kActiveInventory); }
    std::vector<const ItemObject*> Listed(const CollectionsPopupController* popup) {
        std::vector<const ItemObject*> out;
        for (const auto& slot : popup->itemDisplayControllers) out.push_back(slot->ItemObject());
        return out;
    }
};

TEST_F(CollectionsTest, NothingCarriedShowsTheNoteAndATapCloses) {
    CollectionsPopupController* popup = OpenByAction();
    ASSERT_NE(popup, nullptr) << "the player's collections action opens it";
    EXPECT_TRUE(popup->itemDisplayControllers.empty());
    EXPECT_EQ(popup->noItemsCanvasGroup->alpha, 1.0f);
    EXPECT_EQ(popup->itemsCanvasGroup->alpha, 0.0f);
    game.Events({"mouse down left"});
    game.Events({"mouse up left"});
    EXPECT_TRUE(popup->closing);
    game.Step(30);
    EXPECT_EQ(gm->GetCurrentPopup(), nullptr);
    EXPECT_FALSE(gm->GetTimeStoppedByObject());
}

TEST_F(CollectionsTest, ListsTheEquippedFirstWrapsAndEquips) {
    for (const char* name : {"active_shovel", "active_sword", "active_watering", "key_stool"})
        progress->InventoryAddItem(Item(name));
    Active().Equip(Item("active_sword"));
    CollectionsPopupController* popup = OpenByAction();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Listed(popup), (std::vector<const ItemObject*>{Item("active_sword"), Item("active_shovel"),
                                                             Item("active_watering")}));
    EXPECT_TRUE(popup->itemDisplayControllers[0]->GetSelected());
    EXPECT_TRUE(popup->itemDisplayControllers[0]->GetEquipped());
    EXPECT_TRUE(popup->isHaveAlternativeItems()) << "a key item is carried too";
    EXPECT_TRUE(popup->equippableObject->activeSelf());
    game.Press("LeftArrow");  // from the first slot to the last
    EXPECT_EQ(popup->index, 2);
    EXPECT_EQ(popup->nameText->text(), Item("active_watering")->GetName());
    EXPECT_TRUE(popup->itemDisplayControllers[2]->GetSelected());
    EXPECT_FALSE(popup->itemDisplayControllers[0]->GetSelected());
    game.Press("RightArrow");
    EXPECT_EQ(popup->index, 0);
    game.Press("RightArrow");
    ASSERT_EQ(popup->index, 1);
    popup->equippableObject->GetComponent<engine::ui::Button>()->Press();
    EXPECT_EQ(Active().GetEquippedItem(), Item("active_shovel"));
    EXPECT_TRUE(popup->closing);
    game.Step(30);
    EXPECT_EQ(gm->GetCurrentPopup(), nullptr);
    // Shown again from the pool, the equipped shovel comes first.
    popup = OpenByAction();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Listed(popup).front(), Item("active_shovel"));
    game.Press("RightArrow");
    game.Press("C");  // the collections action again equips the selection and closes
    EXPECT_EQ(Active().GetEquippedItem(), Item("active_sword"));
    EXPECT_TRUE(popup->closing);
}

TEST_F(CollectionsTest, InteractOpensTheKeyItemsWhereNothingCanBeEquipped) {
    progress->InventoryAddItem(Item("active_shovel"));
    progress->InventoryAddItem(Item("key_stool"));
    progress->InventoryAddItem(Item("key_gloves"));
    CollectionsPopupController* tools = OpenByAction();
    ASSERT_NE(tools, nullptr);
    game.Press("Z");
    auto* keys = dynamic_cast<CollectionsPopupController*>(gm->GetCurrentPopup());
    ASSERT_NE(keys, nullptr);
    ASSERT_NE(keys, tools) << "the other kind's popup";
    game.Step();
    EXPECT_EQ(Listed(keys), (std::vector<const ItemObject*>{Item("key_stool"), Item("key_gloves")}));
    EXPECT_FALSE(keys->equippableObject->activeSelf()) << "no equip button on a key item";
    EXPECT_FALSE(keys->Equip(false));
    EXPECT_EQ(Active().GetEquippedItem(), Item("active_shovel"));
}

}  // namespace
}  // namespace ui::documents::test
