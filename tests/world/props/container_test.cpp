// The chest: opened through its interaction bubble, it gives its item once,
// and a chest with nothing left to give shows no bubble after a reload.
#include "../../player/character/character_fixture.h"

#include "core/seams/ui_cutscenes.h"
#include "core/seams/ui_documents.h"
#include "player/character/interaction_controller.h"
#include "player/progress/active_item_object.h"
#include "world/props/container_controller.h"

namespace world::props::test {
namespace {

using engine::json;
using player::character::InteractionController;

// Stands in for the popup Parts: records what would be shown.
struct PopupRecorder : core::seams::CutscenePopups, core::seams::DocumentPopups {
    std::vector<const player::progress::ItemObject*> items;
    std::vector<const player::progress::DocumentObject*> documents;
    bool OpenGetItem(const engine::Template*, const player::progress::ItemObject* item) override {
        items.push_back(item);
        return true;
    }
    bool OpenGetTrinket(const engine::Template*, const player::progress::TrinketObject*) override { return true; }
    bool OpenCutscene(const engine::Template*, const std::string&) override { return true; }
    bool OpenBoss(const engine::Template*, combat::life::EnemyBase*, const std::string&, const std::string&,
                  const engine::render::Sprite*) override {
        return true;
    }
    bool OpenDocument(const engine::Template*, const player::progress::DocumentObject* document, bool backdrop) override {
        EXPECT_TRUE(backdrop);
        documents.push_back(document);
        return true;
    }
};

class ContainerTest : public player::character::test::CharacterFixture {
protected:
    void SetUp() override {
        CharacterFixture::SetUp();
        core::base::Seam<core::seams::CutscenePopups>::Connect(&popups);
        core::base::Seam<core::seams::DocumentPopups>::Connect(&popups);
    }
    void TearDown() override {
        core::base::Seam<core::seams::CutscenePopups>::Reset();
        core::base::Seam<core::seams::DocumentPopups>::Reset();
        CharacterFixture::TearDown();
    }
    static json Chest(const json& settings) {
        json c = {{"type", "ContainerController"}};
        c.update(settings);
        return json::array({{{"template", "Chest"}, {"name", "Chest"}, {"position", {1, 0, 0}}, {"components", {c}}}});
    }
    ContainerController* Container() { return Find("Chest")->GetComponent<ContainerController>(); }
    PopupRecorder popups;
};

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
    Press("Z");
    EXPECT_EQ(popups.items.size(), 1u);
    EXPECT_EQ(progress->GetInventory(player::progress::PlayerManager::kActiveInventory)->GetItems().size(), 1u);

    // The unique item's own flag is what the chest remembers.
    store->Write(false);
    UnloadMain();
    ASSERT_NE(LoadMain(Chest({{"itemObject", "active_sword"}})), nullptr);
    EXPECT_EQ(Container()->interactionController.Get(), nullptr);
    EXPECT_TRUE(Container()->GetOpened());
    Step(20);
    Press("Z");
    EXPECT_EQ(popups.items.size(), 1u);
}

TEST_F(ContainerTest, ShowsAnUnreadDocumentAndNoBubbleOnceTorn) {
    const auto* memo = Asset<player::progress::DocumentObject>("doc_memo");
    ASSERT_NE(LoadMain(Chest({{"itemObject", nullptr}, {"documentObject", "doc_memo"}})), nullptr);
    ASSERT_NE(Container()->interactionController.Get(), nullptr);
    Container()->Open();
    EXPECT_EQ(popups.documents, (std::vector<const player::progress::DocumentObject*>{memo}));
    progress->SetDocumentRipped(memo);
    UnloadMain();
    ASSERT_NE(LoadMain(Chest({{"itemObject", nullptr}, {"documentObject", "doc_memo"}})), nullptr);
    EXPECT_EQ(Container()->interactionController.Get(), nullptr);
}

TEST_F(ContainerTest, EmptyOrMisconfiguredChestsStayShutQuietly) {
    // Owned item, torn document: nothing to give, no bubble.
    const auto* sword = Asset<player::progress::ActiveItemObject>("active_sword");
    progress->InventoryAddItem(sword);
    sword->Pickup();
    progress->SetDocumentRipped(Asset<player::progress::DocumentObject>("doc_deed"));
    ASSERT_NE(LoadMain(Chest({{"itemObject", "active_sword"}, {"documentObject", "doc_deed"}})), nullptr);
    EXPECT_EQ(Container()->interactionController.Get(), nullptr);
    UnloadMain();
    // No marker template: logged, no crash, nothing opens.
    ASSERT_NE(LoadMain(Chest({{"itemObject", "active_shovel"}, {"interactionPrefab", nullptr}})), nullptr);
    EXPECT_EQ(Container()->interactionController.Get(), nullptr);
    Step(30);
    EXPECT_FALSE(progress->InventoryContainsItem(Asset<player::progress::ActiveItemObject>("active_shovel")));
}

}  // namespace
}  // namespace world::props::test
