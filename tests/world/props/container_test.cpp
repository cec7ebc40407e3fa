// The chest: opened through its interaction bubble, it gives its item once,
// and a chest with nothing left to give shows no bubble after a reload.
#include "props_fixture.h"

#include "player/progress/active_item_object.h"
#include "world/props/container_controller.h"

namespace world::props::test {
namespace {

using player::character::InteractionController;

// Adds only the chest's JSON and a lookup; loading, reloading and the popup recorder come from
// PropsFixture.
class ContainerTest : public PropsFixture {
protected:
    // The settings are merged over the bare component entry, so a null given by a test is passed
    // on and leaves that field empty. At x = 1 the chest is within reach of the player.
    static json Chest(const json& settings) {
        json c = {{"type", "ContainerController"}};
        c.update(settings);
        return json::array({{{"template", "Chest"}, {"name", "Chest"}, {"position", {1, 0, 0}}, {"components", {c}}}});
    }
    // Looked up anew at each call, because every load creates another chest. The chest has to
    // exist.
    ContainerController* Container() { return Find("Chest")->GetComponent<ContainerController>(); }
};

// Covers the full path through the key press, then checks that neither a second press nor a reload
// gives the sword again.
TEST_F(ContainerTest, GivesItsItemOnceThroughTheBubbleAndRemembersIt) {
    ASSERT_NE(LoadMain(Chest({{"itemObject", "active_sword"}})), nullptr);
    const auto* sword = Asset<player::progress::ActiveItemObject>("active_sword");
    ASSERT_NE(Container()->interactionController.Get(), nullptr);
    Step(20);  // the bubble opens beside the player and grows in
    ASSERT_TRUE(Container()->interactionController->ready);
    Press("Z");
    EXPECT_TRUE(progress->InventoryContainsItem(sword));
    EXPECT_EQ(popups.items, (std::vector<const player::progress::ItemObject*>{sword}));
    EXPECT_FALSE(player->GetTripping()) << "the press opened the chest; it was no trip";
    EXPECT_EQ(Container()->interactionController.Get(), nullptr);
    Step();
    EXPECT_EQ(InteractionController::Instance(), nullptr);
    // With the bubble gone this press has nothing to open, so both the popup and the inventory
    // count stay at 1.
    Press("Z");
    EXPECT_EQ(popups.items.size(), 1u);
    EXPECT_EQ(progress->GetInventory(player::progress::PlayerManager::kActiveInventory)->GetItems().size(), 1u);

    // The unique item's own flag is what the chest remembers.
    for (bool restart : {false, true}) {
        SCOPED_TRACE(restart ? "restart" : "map change");
        Reload(Chest({{"itemObject", "active_sword"}}), restart);
        EXPECT_EQ(Container()->interactionController.Get(), nullptr);
        EXPECT_TRUE(Container()->GetOpened());
        Step(20);
        Press("Z");
        // The recorder belongs to the fixture and is not cleared by Reload(), so 1 is still the
        // popup from the first opening.
        EXPECT_EQ(popups.items.size(), 1u);
    }
}

TEST_F(ContainerTest, ShowsAnUnreadDocumentAndNoBubbleOnceTorn) {
    const auto* memo = Asset<player::progress::DocumentObject>("doc_memo");
    ASSERT_NE(LoadMain(Chest({{"itemObject", nullptr}, {"documentObject", "doc_memo"}})), nullptr);
    ASSERT_NE(Container()->interactionController.Get(), nullptr);
    // Opened directly, since only the choice of popup matters here.
    Container()->Open();
    EXPECT_EQ(popups.documents, (std::vector<const player::progress::DocumentObject*>{memo}));
    progress->SetDocumentRipped(memo);
    // The chest is loaded again because it decides on its bubble when the scene starts.
    UnloadMain();
    ASSERT_NE(LoadMain(Chest({{"itemObject", nullptr}, {"documentObject", "doc_memo"}})), nullptr);
    EXPECT_EQ(Container()->interactionController.Get(), nullptr);
}

TEST_F(ContainerTest, EmptyOrMisconfiguredChestsStayShutQuietly) {
    // Owned item, torn document: nothing to give, no bubble.
    const auto* sword = Asset<player::progress::ActiveItemObject>("active_sword");
    // The sword needs both its inventory entry and its Pickup() to count as owned in full.
    progress->InventoryAddItem(sword);
    sword->Pickup();
    progress->SetDocumentRipped(Asset<player::progress::DocumentObject>("doc_deed"));
    // An item and a document are both set, and both are used up. One left to give would be enough
    // for a bubble.
    ASSERT_NE(LoadMain(Chest({{"itemObject", "active_sword"}, {"documentObject", "doc_deed"}})), nullptr);
    EXPECT_EQ(Container()->interactionController.Get(), nullptr);
    UnloadMain();
    // No marker template: logged, no crash, nothing opens.
    ASSERT_NE(LoadMain(Chest({{"itemObject", "active_shovel"}, {"interactionPrefab", nullptr}})), nullptr);
    // The shovel is not owned, so there is something to give. Only the null interactionPrefab
    // keeps the bubble away, and 30 frames on the item is still in the chest.
    EXPECT_EQ(Container()->interactionController.Get(), nullptr);
    Step(30);
    EXPECT_FALSE(progress->InventoryContainsItem(Asset<player::progress::ActiveItemObject>("active_shovel")));
}

}  // namespace
}  // namespace world::props::test
