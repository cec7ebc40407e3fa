// The dialogue popup in the real Main scene: typing, presses, inserted player
// lines, portraits, the rewards on close, the kept popup and the time stop.
#include <gtest/gtest.h>

#include "core/base/seam.h"
#include "core/seams/ui_dialogue.h"
#include "core/seams/ui_documents.h"
#include "dialogue_fixture.h"
#include "engine/base/utf8.h"
#include "engine/object/game_object.h"
#include "engine/scene/asset.h"
#include "engine/time/time.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"
#include "player/character/player_controller.h"
#include "player/progress/document_object.h"
#include "player/progress/item_object.h"
#include "player/progress/player_manager.h"
#include "ui/dialogue/dialogue_character_controller.h"

namespace ui::dialogue::test {
namespace {

// Each test opens a dialogue through the fixture or the seam, steps frames or presses Z, and reads
// the popup's typing index, segments and portraits back. The fixture sets the time per letter to
// zero unless told otherwise, so one step types one letter and positions can be counted exactly. A
// line is typed, a press completes it or moves on, and the rewards are handed out only when the
// popup closes. The popup object is kept between dialogues, so several tests open it twice to see
// that nothing carries over.
constexpr const char* kBlip = "event:/UI/Text Blip";

TEST_F(DialogueFixture, TypesOneLetterAFrameWithABlipEveryFourth) {
    DialoguePopupController* popup = Open(Named("test_seven"));
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->IsTyping());
    const size_t blipsBefore = Plays(kBlip);
    // The sound system logs a sound at the start of the frame after it was played.
    std::vector<int> blipsAfterLetter;
    // There are seven letters but eight steps, because a sound shows in the log one frame late and
    // the last letter's frame has to be covered too.
    for (int letter = 1; letter <= 8; ++letter) {
        const size_t before = Plays(kBlip);
        game.Step();
        if (letter <= 7) EXPECT_EQ(popup->GetTypewriterIndex(), letter) << "one letter a frame, however short the time per letter";
        // A sound first seen in step 5 was played in step 4, so one is taken off to name the
        // letter it belongs to. That is how the single blip comes out as letter 4.
        if (Plays(kBlip) > before) blipsAfterLetter.push_back(letter - 1);
    }
    EXPECT_EQ(blipsAfterLetter, std::vector<int>{4});
    EXPECT_EQ(Plays(kBlip) - blipsBefore, 1u);
    EXPECT_FALSE(popup->IsTyping());
    // The text still to come is kept in the string inside a fully transparent colour tag. Once
    // everything is typed, that tag is left with nothing in it.
    EXPECT_EQ(popup->dialogueText->text(), "abcdefg<color=#00000000></color>");

    // Three letters are silent.
    ASSERT_TRUE(ReadToEnd(popup));
    const size_t before = Plays(kBlip);
    popup = Open(Named("test_short"));
    ASSERT_NE(popup, nullptr);
    // Five steps are enough for three letters and the one frame by which the log lags.
    game.Step(5);
    EXPECT_EQ(Plays(kBlip), before);
}

TEST_F(DialogueFixture, MixedEnglishAndJapaneseWithAColourTypeByCodePoints) {
    DialoguePopupController* popup = Open(Named("test_mixed"));
    ASSERT_NE(popup, nullptr);
    // A UTF-32 string has one element per code point, so its size is 9 here although the UTF-8
    // text is longer. The colour tags are not letters and must not count towards the typing
    // length.
    const std::u32string letters = U"Hi 赤い りんご";
    ASSERT_EQ(popup->GetTypewriterLength(), static_cast<int>(letters.size()));
    for (size_t n = 1; n <= letters.size(); ++n) {
        game.Step();
        const std::string& shown = popup->dialogueText->text();
        EXPECT_TRUE(engine::utf8::IsValid(shown)) << n;
        engine::ui::RichText rich;
        engine::ui::ParseRichText(shown, true, rich);
        std::u32string drawn;
        for (size_t i = 0; i < rich.chars.size(); ++i) {
            const auto& style = rich.styles[rich.style[i]];
            // A character counts as drawn unless its style gives it a colour with zero alpha,
            // which is how the untyped rest is hidden. At letter 4 this must leave "Hi 赤" and
            // nothing more.
            if (!style.hasColor || style.color.a > 0) drawn.push_back(rich.chars[i]);
        }
        EXPECT_EQ(drawn, letters.substr(0, n)) << "no tag fragment and no early colour at letter " << n;
    }
}

TEST_F(DialogueFixture, APressCompletesTheLineAndTheNextMovesOn) {
    // At a whole second per letter, three frames can't finish the line, so the first press is sure
    // to land while it is still typing.
    DialoguePopupController* popup = Open(Named("test_greeting"), false, 1.0f);
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->GetSegments().size(), 3u);
    game.Step(3);
    ASSERT_TRUE(popup->IsTyping()) << "one letter a second";
    game.Press("Z");
    EXPECT_FALSE(popup->IsTyping()) << "the press completes the line";
    EXPECT_EQ(popup->GetSegmentIndex(), 0) << "and does not also advance";
    game.Press("Z");
    EXPECT_EQ(popup->GetSegmentIndex(), 1);
    EXPECT_TRUE(popup->IsTyping());

    // A press in the frame the last letter appears only completes it.
    popup->typewriterTimePerLetter = 0;
    // With the time per letter at zero, this runs until exactly one letter of the player's line is
    // left, so the next frame both types the last letter and sees the key go down.
    for (int i = 0; i < 120 && popup->GetTypewriterLength() - popup->GetTypewriterIndex() > 1; ++i) game.Step();
    ASSERT_EQ(popup->GetTypewriterLength() - popup->GetTypewriterIndex(), 1);
    // Key down and key up are sent separately so that the state can be checked between them. The
    // release must not move the dialogue on either.
    game.Events({"key down Z"});
    EXPECT_FALSE(popup->IsTyping());
    EXPECT_EQ(popup->GetSegmentIndex(), 1);
    game.Events({"key up Z"});
    EXPECT_EQ(popup->GetSegmentIndex(), 1);
}

TEST_F(DialogueFixture, TheOpeningPressDoesNotSkipTheFirstLine) {
    // The interaction press that opens a dialogue is still "pressed" in that frame.
    game.Events({"key down Z"});
    DialoguePopupController* popup = Open(Named("test_seven"));
    ASSERT_NE(popup, nullptr);
    game.Events({"key up Z"});
    // One frame after opening, only one letter may show. Had the held press counted, all seven
    // would be there.
    EXPECT_EQ(popup->GetTypewriterIndex(), 1);
}

TEST_F(DialogueFixture, InsertedPlayerLineSwitchesSpeakerPortraitsAndNamePlate) {
    DialoguePopupController* popup = Open(Named("test_greeting"));
    ASSERT_NE(popup, nullptr);
    DialogueCharacterController* left = popup->leftDialogueCharacterController.Get();
    DialogueCharacterController* right = popup->rightDialogueCharacterController.Get();
    ASSERT_TRUE(left && right);
    EXPECT_EQ(right, popup->rightSmallDialogueCharacterController.Get());
    EXPECT_EQ(right->GetImage()->sprite, "ui/dialogue/portrait_villager");
    EXPECT_EQ(left->GetImage()->sprite, "ui/dialogue/portrait_player");

    struct Expect {
        const char* text;
        bool player;
    };
    // The greeting is cut at its inserted player line, so the speaker goes from villager to player
    // and back. Each entry pairs the text with who must be talking.
    const Expect lines[] = {{"Hello", false}, {"Yes!", true}, {"Good to see you.", false}};
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(popup->GetSegmentIndex(), i);
        // At a letter a frame, 40 steps cover the longest line, which has 16 letters. The press
        // that follows therefore moves on instead of completing the line.
        game.Step(40);
        EXPECT_EQ(popup->GetSegments()[static_cast<size_t>(i)].Content, lines[i].text);
        EXPECT_EQ(left->IsTalking(), lines[i].player) << i;
        EXPECT_EQ(right->IsTalking(), !lines[i].player) << i;
        EXPECT_EQ(popup->nameText->text(), lines[i].player ? "Sprout" : "Villager") << i;
        EXPECT_EQ(popup->patternImage->sprite,
                  lines[i].player ? "ui/dialogue/pattern_player" : "ui/dialogue/pattern_villager");
        game.Press("Z");
    }
    game.Step(30);
    EXPECT_EQ(gm->GetCurrentPopup(), nullptr);

    // Japanese: the same cut, the player's line in Japanese.
    engine::i18n::Localization::Main().SetLanguage("日本語");
    popup = Open(Named("test_greeting"));
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->GetSegments().size(), 3u);
    EXPECT_EQ(popup->GetSegments()[1], (DialoguePopupController::Segment{"うん！", true}));
    EXPECT_EQ(popup->GetSegments()[2].Content, "げんき？");
}

TEST_F(DialogueFixture, BigSpeakerUsesTheLargePortrait) {
    DialoguePopupController* popup = Open(Named("test_short"), true);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->rightDialogueCharacterController.Get(), popup->rightBigDialogueCharacterController.Get());
    EXPECT_TRUE(popup->rightBigDialogueCharacterController->gameObject()->activeSelf());
    EXPECT_FALSE(popup->rightSmallDialogueCharacterController->gameObject()->activeSelf());
    ASSERT_TRUE(ReadToEnd(popup));
    // The same popup object serves both dialogues, so opening a small speaker after a big one
    // shows that the choice of portrait is made again at each opening.
    popup = Open(Named("test_short"), false);
    EXPECT_EQ(popup->rightDialogueCharacterController.Get(), popup->rightSmallDialogueCharacterController.Get());
    EXPECT_FALSE(popup->rightBigDialogueCharacterController->gameObject()->activeSelf());
}

TEST_F(DialogueFixture, TheKeptPopupIsReusedFromTheStartAndGameTimeStandsStill) {
    DialoguePopupController* popup = Open(Named("test_greeting"));
    ASSERT_NE(popup, nullptr);
    game.Step();
    const double gameTime = engine::Time::time();
    game.Step(20);
    // The comparison is exact, since stopped game time must not move at all, while the letters
    // typed over the same 20 frames show that the popup itself keeps running.
    EXPECT_EQ(engine::Time::time(), gameTime);
    EXPECT_GT(popup->GetTypewriterIndex(), 1) << "dialogue runs on unscaled time";
    ASSERT_TRUE(ReadToEnd(popup));
    // The pointer may be read after closing only because the popup is switched off and kept.
    EXPECT_FALSE(popup->gameObject()->activeSelf()) << "kept, not destroyed";
    game.Step(2);
    EXPECT_GT(engine::Time::time(), gameTime);

    DialoguePopupController* again = Open(Named("test_short"));
    EXPECT_EQ(again, popup);
    // No frame has run since the second opening, so these values come from the opening itself.
    // Anything left from the greeting, which ended on its third segment, would show here.
    EXPECT_EQ(again->GetSegmentIndex(), 0);
    EXPECT_EQ(again->GetTypewriterIndex(), 0);
    EXPECT_FALSE(again->IsDisappearing());
    EXPECT_EQ(again->canvasGroup->alpha, 0.0f) << "it fades in again";
    EXPECT_FALSE(Open(Named("test_short"))) << "one popup at a time";
}

TEST_F(DialogueFixture, AnEnemyOpensItsLinesThroughTheSeam) {
    auto* popups = core::base::Seam<core::seams::DialoguePopups>::Get();
    ASSERT_NE(popups, nullptr);
    ASSERT_TRUE(popups->OpenDialogue(prefab, "test_short", "Boss", nullptr, nullptr, true));
    auto* popup = dynamic_cast<DialoguePopupController*>(gm->GetCurrentPopup());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetCharacterName(), "Boss");
    EXPECT_EQ(popup->GetDialogue().Index, "test_short");
    EXPECT_FALSE(popups->OpenDialogue(prefab, "test_short", "Boss", nullptr, nullptr, true));
}

// --- rewards -------------------------------------------------------------------------

struct FakeDocuments : core::seams::DocumentPopups {
    std::vector<const player::progress::DocumentObject*> opened;
    const engine::Template* prefab = nullptr;
    // Both flags start at the value the test rejects, so they can come out right only if
    // OpenDocument was really called and found things as it should.
    bool popupUpWhenCalled = true;
    bool itemAlreadyGiven = true;
    const player::progress::ItemObject* item = nullptr;
    bool OpenDocument(const engine::Template* p, const player::progress::DocumentObject* document, bool backdrop) override {
        EXPECT_TRUE(backdrop);
        prefab = p;
        opened.push_back(document);
        // The order of the rewards can't be told once they have all been given, so the state is
        // recorded at the moment of the call.
        popupUpWhenCalled = core::hub::GameManager::Instance()->GetCurrentPopup() != nullptr;
        itemAlreadyGiven = player::progress::PlayerManager::Instance()->InventoryContainsItem(item);
        return true;
    }
};

TEST_F(DialogueFixture, ClosingHandsOutDocumentKeysHealAndItemInThatOrder) {
    auto* progress = player::progress::PlayerManager::Instance();
    auto* player = player::character::PlayerController::Connected();
    ASSERT_TRUE(progress && player);
    FakeDocuments documents;
    documents.item = engine::Assets::Get<player::progress::ItemObject>("key_charm");
    const auto* document = engine::Assets::Get<player::progress::DocumentObject>("doc_memo");
    ASSERT_TRUE(documents.item && document);
    ASSERT_FALSE(progress->InventoryContainsItem(documents.item));
    // The fake lives on this test's stack, so it has to be disconnected before the test ends. Its
    // item is set first because OpenDocument looks that item up in the inventory.
    core::base::Seam<core::seams::DocumentPopups>::Connect(&documents);

    // Health is lowered so that the heal makes a visible difference. At full health the later
    // check would pass without one.
    player->SetCurrentHealth(1);
    const int keys = progress->GetInventoryKeys();
    Dialogue d = Named("test_greeting");
    d.RewardDocumentObject = document;
    d.KeyReward = 2;
    d.Heals = true;
    d.RewardItemObject = documents.item;
    DialoguePopupController* popup = Open(d);
    ASSERT_NE(popup, nullptr);
    game.Step(10);
    EXPECT_EQ(progress->GetInventoryKeys(), keys) << "nothing before the end";
    ASSERT_TRUE(ReadToEnd(popup));
    core::base::Seam<core::seams::DocumentPopups>::Disconnect(&documents);

    ASSERT_EQ(documents.opened.size(), 1u);
    EXPECT_EQ(documents.opened[0], document);
    EXPECT_EQ(documents.prefab, popup->documentPopupPrefab);
    EXPECT_FALSE(documents.popupUpWhenCalled) << "the dialogue is released first";
    EXPECT_FALSE(documents.itemAlreadyGiven) << "the document comes before the item";
    EXPECT_EQ(progress->GetInventoryKeys(), keys + 2);
    EXPECT_EQ(player->GetCurrentHealth(), player->GetMaxHealth());
    EXPECT_TRUE(progress->InventoryContainsItem(documents.item));
    // This local name hides the fixture's game for the rest of the test, so from here on game
    // means the game manager, not the booted game.
    auto* game = core::hub::GameManager::Instance();
    ASSERT_NE(game->GetCurrentPopup(), nullptr) << "the new item shows its card";
    // The item's card is now the current popup, and a dialogue is refused while another popup is
    // up, so it has to go before the second opening.
    game->LosePopup();

    // The same dialogue again: a unique item already held is skipped, the rest repeats.
    d.RewardDocumentObject = nullptr;
    d.Heals = false;
    popup = Open(d);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(ReadToEnd(popup));
    // Two keys came from each of the two readings, so the total is four above the start.
    EXPECT_EQ(progress->GetInventoryKeys(), keys + 4);
    int held = 0;
    // The comparison adds one for each entry that is this very item, so a second copy would bring
    // the count to two.
    for (const auto* item : progress->GetItems()) held += item == documents.item;
    EXPECT_EQ(held, 1);
}

TEST_F(DialogueFixture, ADialogueWithoutTextClosesAtOnceAndStillRewards) {
    auto* progress = player::progress::PlayerManager::Instance();
    const int keys = progress->GetInventoryKeys();
    Dialogue d = Named("test_silent");
    d.KeyReward = 1;
    DialoguePopupController* popup = Open(d);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->GetSegments().empty());
    // With no segments the popup is already on its way out before any frame is stepped, yet
    // opening it still succeeds, and the reward comes through the ordinary close.
    EXPECT_TRUE(popup->IsDisappearing());
    EXPECT_EQ(popup->GetTypewriterLength(), 0);
    game.Step(30);
    EXPECT_EQ(gm->GetCurrentPopup(), nullptr);
    EXPECT_EQ(progress->GetInventoryKeys(), keys + 1);
}

// --- portraits -------------------------------------------------------------------------

TEST_F(DialogueFixture, PortraitsStartListeningAndFlippedOnesStayMirrored) {
    DialoguePopupController* popup = Open(Named("test_greeting"));
    ASSERT_NE(popup, nullptr);
    DialogueCharacterController* right = popup->rightSmallDialogueCharacterController.Get();
    DialogueCharacterController* left = popup->leftDialogueCharacterController.Get();
    ASSERT_TRUE(right->flipped && !left->flipped);
    game.Step(60);  // the speaker has talked its way to full size
    // A flipped portrait is mirrored by a negative x scale, so full size reads as -1. Each change
    // of size has to keep that sign or the picture would turn round.
    EXPECT_NEAR(right->transform().LocalScale().x, -1.0f, 1e-4);
    EXPECT_NEAR(left->transform().LocalScale().x, left->listeningSize.x, 1e-4);
    EXPECT_EQ(left->GetImage()->color, left->listeningColor);
    // The result is read without stepping a frame, so passing true here must set the pose at once
    // instead of easing into it. The same goes for Talk below.
    right->Listen(true);
    EXPECT_NEAR(right->transform().LocalScale().x, -right->listeningSize.x, 1e-4);
    EXPECT_FALSE(right->IsTalking());
    right->Talk(true);
    EXPECT_NEAR(right->transform().LocalScale().x, -1.0f, 1e-4);
    EXPECT_EQ(right->GetImage()->color, (engine::Color{1, 1, 1, 1}));
}

}  // namespace
}  // namespace ui::dialogue::test
