// The document popup: reading (the description ignores presses for half a
// second), ripping (recorded, closes), the end-game page (stays), the page
// for the language, and the chest that hands its document over.
#include "documents_fixture.h"

#include "engine/object/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "core/seams/core_maps.h"
#include "engine/scene/scene.h"
#include "expect_logged_errors.h"
#include "world/props/container_controller.h"

namespace ui::documents::test {
namespace {

// Return is pressed before the buttons are up and must have no effect, which GetRipped shows. Once
// WaitForButtons succeeds the same key would tear the page, so the rest of the test only looks at
// the record and the selection.
TEST_F(DocumentsFixture, ButtonsComeAfterTheDelayWithRipSelected) {
    DocumentPopupController* popup = Open(Document("doc_memo"));
    ASSERT_NE(popup, nullptr);
    game.Step(2);
    EXPECT_TRUE(gm->GetTimeStoppedByObject()) << "the popup stops game time";
    game.Press("Return");  // too early: nothing to press yet
    EXPECT_FALSE(popup->GetRipped());
    ASSERT_TRUE(WaitForButtons(popup));
    EXPECT_FALSE(progress->GetDocumentRipped(popup->documentObject));
    // The selection is read from the event system, and other tests lean on it:
    // RippingRecordsTheDocumentAndCloses presses Return with no arrow key first, and the reading
    // test reaches Read by one step left of Rip.
    auto* events = engine::ui::EventSystem::Current();
    ASSERT_NE(events, nullptr);
    EXPECT_EQ(events->currentSelectedGameObject(), popup->ripButton->gameObject());
}

// At the 60 frames a second that the credits test counts with, ten frames are about 0.17 s and
// forty about 0.67 s, so the two presses of Z fall on either side of the half second.
TEST_F(DocumentsFixture, ReadingShowsTheDescriptionAndIgnoresEarlyPresses) {
    DocumentPopupController* popup = Open(Document("doc_memo"));
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(WaitForButtons(popup));
    game.Press("LeftArrow");  // onto Read
    game.Press("Return");
    ASSERT_TRUE(popup->descriptionOpen);
    EXPECT_FALSE(popup->GetInteractable());
    EXPECT_FALSE(popup->descriptionText->text().empty());
    game.Step(10);
    EXPECT_GT(popup->descriptionCanvasGroup->alpha, 0.9f);
    game.Press("Z");  // within half a second of opening
    EXPECT_TRUE(popup->descriptionOpen);
    game.Step(30);
    game.Press("Z");
    EXPECT_FALSE(popup->descriptionOpen);
    // GetInteractable was false while the description was up, so this wait passes only if closing
    // it brings the buttons back.
    ASSERT_TRUE(WaitForButtons(popup));
    EXPECT_FALSE(popup->GetRipped()) << "reading does not tear";
    EXPECT_EQ(gm->GetCurrentPopup(), popup);
}

TEST_F(DocumentsFixture, RippingRecordsTheDocumentAndCloses) {
    const DocumentObject* memo = Document("doc_memo");
    DocumentPopupController* popup = Open(memo);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(WaitForButtons(popup));
    game.Press("Return");  // Rip is selected
    EXPECT_TRUE(popup->GetRipped());
    EXPECT_TRUE(progress->GetDocumentRipped(memo));
    EXPECT_TRUE(popup->rightImage->gameObject()->activeSelf()) << "the page comes apart";
    // Closing takes some frames; after it both the current popup and the stopped time must be
    // released, or the world would stay frozen.
    game.Step(60);
    EXPECT_EQ(gm->GetCurrentPopup(), nullptr);
    EXPECT_FALSE(gm->GetTimeStoppedByObject());
}

TEST_F(DocumentsFixture, RippingTheEndGamePageLeadsToTheCredits) {
    const DocumentObject* closing = Document("doc_closing");
    // A precondition: without this flag the rip would follow the ordinary path of doc_memo, and
    // the checks below would fail for a misleading reason.
    ASSERT_TRUE(closing->EndGame);
    DocumentPopupController* popup = Open(closing);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(WaitForButtons(popup));
    popup->Rip();
    EXPECT_TRUE(progress->GetDocumentRipped(closing));
    EXPECT_TRUE(popup->GetEndGamePending());
    EXPECT_EQ(gm->GetCurrentPopup(), popup) << "the torn page stays up meanwhile";
    bool credits = false;
    // Steps at most 600 frames, ten seconds at 60 a second, and stops on the first frame where the
    // credits scene is found.
    for (int i = 0; i < 600 && !credits; ++i) {
        game.Step();
        credits = game.runtime().FindScene("Credits") != nullptr;
    }
    EXPECT_FALSE(popup->GetEndGamePending());
    EXPECT_TRUE(credits);
}

// Stands in for the loading manager: records the scene change asked for.
struct LoaderRecorder : core::seams::SceneLoader {
    std::string scene;
    engine::Scene* unload = nullptr;
    // Starts as a type other than the expected Fade, so the check at the end can pass only if
    // LoadScene was called.
    core::base::LoadingScreenType type = core::base::LoadingScreenType::Nuke;
    bool IsLoading() const override { return false; }
    // Keeps the arguments of the latest call and loads nothing, so Main and the popup stay in
    // place while the test looks at them.
    void LoadScene(const std::string& sceneToLoad, engine::Scene* sceneToUnload, core::base::LoadingScreenType t,
                   bool) override {
        scene = sceneToLoad;
        unload = sceneToUnload;
        type = t;
    }
};

TEST_F(DocumentsFixture, TheEndGamePageLoadsTheCreditsAfterTheCloseTime) {
    DocumentPopupController* popup = Open(Document("doc_closing"));
    ASSERT_NE(popup, nullptr);
    popup->creditsScene = "UiDemo";  // a scene that exists in every build
    ASSERT_TRUE(WaitForButtons(popup));
    LoaderRecorder loader;
    // The member initializer reads the connected loader when restore is created, so this must
    // stand before the Connect below. The destructor puts that loader back even when an assertion
    // leaves the test early. Being declared after loader, restore is destroyed first, and the seam
    // never points at a dead recorder.
    struct Swapped {
        core::seams::SceneLoader* real = core::base::Seam<core::seams::SceneLoader>::Get();
        ~Swapped() { core::base::Seam<core::seams::SceneLoader>::Connect(real); }
    } restore;
    core::base::Seam<core::seams::SceneLoader>::Connect(&loader);
    popup->Rip();
    // The load must fall within a window of six frames around the close time. With a close time of
    // 2 s, for example, nothing may be asked for by frame 117 and the load must have been asked
    // for by frame 123.
    game.Step(static_cast<int>(popup->fadeCloseTime * 60) - 3);
    EXPECT_EQ(loader.scene, "") << "not before the close time";
    game.Step(6);
    EXPECT_EQ(loader.scene, "UiDemo");
    EXPECT_EQ(loader.unload, engine::SceneManager::GetSceneByName("Main"));
    EXPECT_EQ(loader.type, core::base::LoadingScreenType::Fade);
}

TEST_F(DocumentsFixture, ThePageFollowsTheLanguage) {
    const DocumentObject* deed = Document("doc_deed");
    struct Case {
        const char* language;
        const engine::render::Sprite* page;
    } cases[] = {{"English", deed->DocumentSprite}, {DocumentObject::kJapaneseLanguage, deed->JapaneseDocumentSprite}};
    for (const Case& c : cases) {
        ASSERT_TRUE(engine::i18n::Localization::Main().SetLanguage(c.language));
        DocumentPopupController* popup = Open(deed);
        ASSERT_NE(popup, nullptr) << c.language;
        ASSERT_NE(c.page, nullptr);
        // Both halves carry the same whole page, compared by sprite name; TearDown sets the
        // language back to English afterwards.
        EXPECT_EQ(popup->leftImage->sprite, c.page->name) << c.language;
        EXPECT_EQ(popup->rightImage->sprite, c.page->name) << c.language;
        // Open is refused while a popup is up, so the popup of this pass has to be gone before the
        // next language is tried.
        engine::GameObject::Destroy(popup->gameObject());
        game.Step(2);
    }
}

// Open also returns null when no popup service is connected. The successful call in the middle
// rules that out, and shows that the refused null document left nothing open to block it.
TEST_F(DocumentsFixture, OneAtATimeAndNothingWithoutADocument) {
    EXPECT_EQ(Open(nullptr), nullptr);
    ASSERT_NE(Open(Document("doc_map")), nullptr);
    EXPECT_EQ(Open(Document("doc_deed")), nullptr) << "a second popup is refused";
}

TEST_F(DocumentsFixture, AChestHandsItsDocumentOver) {
    // The chest's document is given by asset name and its item is null, so the document is the
    // only thing it can hand over.
    const engine::json chest = engine::json::array(
        {{{"template", "Chest"},
          {"name", "DocChest"},
          {"components", {{{"type", "ContainerController"}, {"itemObject", nullptr}, {"documentObject", "doc_map"}}}}}});
    engine::LoadContext ctx;
    auto built = game.runtime().BuildObjects(chest, engine::SceneManager::GetSceneByName("Main"), nullptr, ctx);
    ASSERT_EQ(built.size(), 1u);
    game.Step();
    auto* container = built[0]->GetComponent<world::props::ContainerController>();
    ASSERT_NE(container, nullptr);
    // No frame is stepped between this call and the next line, so the popup has to become the
    // current one within Open itself.
    container->Open();
    auto* popup = dynamic_cast<DocumentPopupController*>(gm->GetCurrentPopup());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->documentObject, Document("doc_map"));
    EXPECT_TRUE(popup->backdropImage->gameObject()->activeSelf());
}

}  // namespace
}  // namespace ui::documents::test
