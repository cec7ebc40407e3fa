// The pause menu's tabs: the hats list built a few slots a frame, wearing
// and taking off a hat by the use action and by clicks, the no-hats note,
// and the documents list naming only torn documents.
#include "pause_fixture.h"

#include "engine/render/sprite_renderer.h"
#include "engine/scene/asset.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "player/progress/document_object.h"
#include "player/progress/hat_item_object.h"
#include "ui/pause/document_controller.h"
#include "ui/pause/item_display_controller.h"
#include "ui/pause/pause_menu_documents_controller.h"
#include "ui/pause/pause_menu_hats_controller.h"

namespace ui::pause::test {
namespace {

using player::progress::HatItemObject;
using player::progress::PlayerManager;

// Names the tabs by their place in pause->menus. The menu opens on index 2 and a left push moves
// one tab down, so the hats are one push away and the documents two.
class PauseTabsTest : public PauseFixture {
protected:
    static constexpr int kHats = 1;
    static constexpr int kDocuments = 0;

    // Goes from tab 2 to tab 1 with a single push. The index check is an EXPECT because an ASSERT
    // can't be used in a function that returns a value, so a failed check still returns. The
    // result is null if the tab's controller is of another type.
    PauseMenuHatsController* OpenHats() {
        PressStart();
        game.Press("LeftArrow");
        EXPECT_EQ(pause->index, kHats);
        return Tab<PauseMenuHatsController>(kHats);
    }
    // A name without an asset fails the running test here, but the caller still gets the null
    // pointer back.
    const HatItemObject* Hat(const char* name) {
        const auto* hat = engine::Assets::Get<HatItemObject>(name);
        EXPECT_NE(hat, nullptr) << name;
        return hat;
    }
    // Looks the inventory up on each call and returns a reference, so an Equip through it reaches
    // the inventory itself and not a copy. The pointer must not be null.
    player::progress::Inventory& Hats() { return *progress->GetInventory(PlayerManager::kHatInventory); }
};

TEST_F(PauseTabsTest, WithoutHatsTheNoteShows) {
    PauseMenuHatsController* hats = OpenHats();
    ASSERT_NE(hats, nullptr);
    // Pausing holds the time scale at 0, so the note's alpha can't depend on scaled time to get
    // there in these 60 frames. An empty inventory still ends with setup true.
    game.Step(60);
    EXPECT_TRUE(hats->setup);
    EXPECT_GT(hats->noItemsCanvasGroup->alpha, 0.9f);
    EXPECT_EQ(hats->itemsCanvasGroup->alpha, 0.0f);
    EXPECT_TRUE(hats->itemDisplayControllers.empty());
}

TEST_F(PauseTabsTest, TwentyHatsAreBuiltOverThreeFramesThenTheListFadesIn) {
    // Even turns add hat_cloud and odd ones hat_straw, ten of each. Repeats keep slots of their
    // own, so twenty hats give twenty slots, with a hat_cloud in slot 0.
    for (int i = 0; i < 20; ++i) progress->InventoryAddItem(i % 2 ? Hat("hat_straw") : Hat("hat_cloud"));
    // Adding a hat wears it, and the last one added (i = 19) is a straw hat, so the cloud hat must
    // be put on here for slot 0 to be selected.
    Hats().Equip(Hat("hat_cloud"));
    PressStart();
    game.Events({"key down LeftArrow"});  // Setup runs in this frame's swap
    auto* hats = Tab<PauseMenuHatsController>(kHats);
    ASSERT_NE(hats, nullptr);
    std::vector<size_t> built;
    // Each turn samples before it steps, so the first entry belongs to the frame of the swap.
    // Eight slots are added per frame and the last batch takes the rest: 8 + 8 + 4 = 20. At the
    // fourth sample all slots exist but setup is still false; the step after it sets it.
    for (int frame = 0; frame < 4; ++frame) {
        built.push_back(hats->itemDisplayControllers.size());
        EXPECT_FALSE(hats->setup) << frame;
        game.Step();
    }
    EXPECT_EQ(built, (std::vector<size_t>{0, 8, 16, 20}));
    EXPECT_TRUE(hats->setup) << "the fourth frame fades the list in";
    EXPECT_EQ(hats->index, 0) << "the worn hat's slot (the first hat_cloud) is selected";
    EXPECT_TRUE(hats->itemDisplayControllers[0]->GetSelected());
}

TEST_F(PauseTabsTest, TheUseActionWearsAndTakesOffTheSelectedHat) {
    progress->InventoryAddItem(Hat("hat_straw"));
    progress->InventoryAddItem(Hat("hat_cloud"));  // the last added is worn
    ASSERT_EQ(Hats().GetEquippedItem(), Hat("hat_cloud"));
    PauseMenuHatsController* hats = OpenHats();
    // Two hats fit into one batch of eight, so three frames cover both the build and the frame
    // that sets setup.
    game.Step(3);
    ASSERT_TRUE(hats->setup);
    ASSERT_EQ(hats->index, 1);
    game.Press("UpArrow");
    EXPECT_EQ(hats->index, 0);
    EXPECT_TRUE(hats->itemDisplayControllers[0]->GetSelected());
    EXPECT_FALSE(hats->itemDisplayControllers[1]->GetSelected());
    // Only the key down is sent, so the checks below see the push itself. The separate key up lets
    // the next X count as a new push.
    game.Events({"key down X"});  // use: wear the straw hat
    EXPECT_EQ(Hats().GetEquippedItem(), Hat("hat_straw"));
    EXPECT_EQ(player->hatSpriteRenderer->sprite, Hat("hat_straw")->Sprite) << "the player's look follows at once";
    EXPECT_FALSE(player->hairSpriteRenderer->enabled()) << "the straw hat hides the hair";
    EXPECT_EQ(hats->nameText->text(), Hat("hat_straw")->GetName());
    EXPECT_TRUE(hats->displayHatImage->gameObject()->activeSelf()) << "it has a display picture";
    EXPECT_TRUE(hats->itemDisplayControllers[0]->GetEquipped());
    game.Events({"key up X"});
    game.Press("X");  // the worn one again: taken off
    EXPECT_EQ(Hats().GetEquippedItem(), nullptr);
    EXPECT_FALSE(hats->displayHatImage->gameObject()->activeSelf());
    // A click on the selected slot wears it too; on another slot it only selects.
    hats->itemDisplayControllers[1]->OnClickExternal();
    EXPECT_EQ(hats->index, 1);
    EXPECT_EQ(Hats().GetEquippedItem(), nullptr);
    hats->itemDisplayControllers[1]->OnClickExternal();
    EXPECT_EQ(Hats().GetEquippedItem(), Hat("hat_cloud"));
    gm->Unpause();
    game.Step(2);
    EXPECT_EQ(progress->GetInventory(PlayerManager::kHatInventory)->GetEquippedItem(), Hat("hat_cloud"))
        << "the choice is kept in the store";
}

TEST_F(PauseTabsTest, TheDocumentsListNamesOnlyTornDocuments) {
    const auto* deed = engine::Assets::Get<player::progress::DocumentObject>("doc_deed");
    ASSERT_NE(deed, nullptr);
    // Must come before the menu opens, so that the list already finds the deed torn when its tab
    // is shown.
    progress->SetDocumentRipped(deed);
    PressStart();
    // Press also releases the key, which the second push needs because a held key does not repeat:
    // 2 to 1, then 1 to 0.
    game.Press("LeftArrow");
    game.Press("LeftArrow");
    auto* documents = Tab<PauseMenuDocumentsController>(kDocuments);
    ASSERT_NE(documents, nullptr);
    // The loop pairs line i with record i, so the list must hold one line for each record, in the
    // same order.
    ASSERT_EQ(documents->documentObjects.size(), progress->GetDocuments().size());
    int named = 0;
    for (size_t i = 0; i < documents->documentObjects.size(); ++i) {
        const auto& record = progress->GetDocuments()[i];
        DocumentController* line = documents->documentObjects[i].Get();
        ASSERT_NE(line, nullptr);
        if (record.DocumentObject == deed) {
            ++named;
            EXPECT_EQ(line->nameText->text(), "land deed");
            EXPECT_TRUE(line->checkmarkImage->activeSelf());
        } else {
            EXPECT_EQ(line->nameText->text(), line->hiddenString);
            EXPECT_FALSE(line->checkmarkImage->activeSelf());
        }
    }
    // Without this count the loop would also pass if no record belonged to the deed.
    EXPECT_EQ(named, 1);
    // Holding down scrolls the list up the screen, easing in.
    game.Events({"key down DownArrow"});
    game.Step(30);
    EXPECT_GT(documents->content->AnchoredPosition().y, 0.0f);
    EXPECT_GT(documents->scrollSpeed, 0.0f);
}

}  // namespace
}  // namespace ui::pause::test
