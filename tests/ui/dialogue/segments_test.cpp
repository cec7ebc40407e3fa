// Cutting a dialogue's text at the command markers, the shown text of the
// typewriter (what is hidden and how), and the credits' text markup.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/utf8.h"
#include "engine/i18n/localization.h"
#include "engine/ui/rich_text.h"
#include "ui/dialogue/dialogue_popup_controller.h"
#include "ui/dialogue/text_processor_manager.h"

namespace {

using ui::dialogue::DialoguePopupController;
using Segment = DialoguePopupController::Segment;

class SegmentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(engine::i18n::Localization::Main().LoadFromText(
            "Key,English,日本語\n"
            "dialogue_player_yes,Yes!,うん！\n"
            "dialogue_player_no,No way.,いやだ。\n"
            "dialogue_shout,HEY,おい\n",
            "segments test"));
        popup.insertCommands = {{"y", "player_yes", true}, {"n", "player_no", true}, {"は", "shout", false}};
    }
    DialoguePopupController popup;
};

TEST_F(SegmentsTest, MarkersCutTheTextAndInsertTheirLines) {
    const Segment yes{"Yes!", true}, no{"No way.", true};
    struct Case {
        const char* text;
        std::vector<Segment> expected;
    };
    const Case cases[] = {
        {"Hi#yHow are you?", {{"Hi", false}, yes, {"How are you?", false}}},
        {"Hi#y How?", {{"Hi", false}, yes, {" How?", false}}},
        // At the start: an empty first segment.
        {"#yHi", {{"", false}, yes, {"Hi", false}}},
        // At the end: no trailing segment; a lone marker adds nothing.
        {"Hi#y", {{"Hi", false}, yes}},
        {"Hi#", {{"Hi", false}}},
        {"#", {{"", false}}},
        // Side by side: an empty speaker segment between the two lines.
        {"#y#n", {{"", false}, yes, {"", false}, no}},
        // A space only cuts; an unknown character is dropped with its marker.
        {"Hi# there", {{"Hi", false}, {"there", false}}},
        {"Hi#zYo", {{"Hi", false}, {"Yo", false}}},
        {"No markers", {{"No markers", false}}},
        {"", {}},
        // Japanese: whole characters, also as the command character.
        {"こんにちは#yげんき？", {{"こんにちは", false}, yes, {"げんき？", false}}},
        {"やあ#はまた#", {{"やあ", false}, {"HEY", false}, {"また", false}}},
        {"日本#語です", {{"日本", false}, {"です", false}}},
        // The symbol inside a colour tag is the tag's.
        {"A <color=#FF8000>red</color>#yB", {{"A <color=#FF8000>red</color>", false}, yes, {"B", false}}},
    };
    for (const Case& c : cases) {
        const auto got = popup.GenerateSegmentsFromText(c.text);
        EXPECT_EQ(got, c.expected) << c.text;
        for (const Segment& s : got)
            EXPECT_TRUE(engine::utf8::IsValid(s.Content)) << c.text << " cut inside a character";
    }
}

TEST_F(SegmentsTest, ALongerCommandSymbolWorksTheSame) {
    popup.commandSymbol = "※";
    EXPECT_EQ(popup.GenerateSegmentsFromText("あ※yい"),
              (std::vector<Segment>{{"あ", false}, {"Yes!", true}, {"い", false}}));
}

// --- typewriter text ---------------------------------------------------------------

std::string Shown(std::string_view text, int revealed) {
    std::vector<engine::ui::RichTextPiece> pieces;
    engine::ui::SplitRichText(text, pieces);
    std::string out;
    DialoguePopupController::BuildShownText(text, pieces, revealed, out);
    return out;
}

// The characters drawn (not transparent) in a shown text.
std::u32string Drawn(const std::string& shown) {
    engine::ui::RichText rich;
    engine::ui::ParseRichText(shown, true, rich);
    std::u32string out;
    for (size_t i = 0; i < rich.chars.size(); ++i) {
        const auto& style = rich.styles[rich.style[i]];
        if (!style.hasColor || style.color.a > 0) out.push_back(rich.chars[i]);
    }
    return out;
}

TEST(TypewriterText, HidesTheLettersNotYetTyped) {
    struct Case {
        const char* text;
        int revealed;
        const char* shown;
    };
    const Case cases[] = {
        {"abc", 0, "<color=#00000000>abc</color>"},
        {"abc", 2, "ab<color=#00000000>c</color>"},
        {"abc", 3, "abc<color=#00000000></color>"},
        {"日本語", 1, "日<color=#00000000>本語</color>"},
        // Tags are not letters and are never cut.
        {"a<b>bc</b>", 1, "a<b><color=#00000000>bc</b></color>"},
        // A colour among the hidden letters is left out until it is typed.
        {"x<color=red>yz</color>w", 0, "<color=#00000000>xyzw</color>"},
        {"x<color=red>yz</color>w", 2, "x<color=red>y<color=#00000000>zw</color>"},
        {"x<color=red>yz</color>w", 3, "x<color=red>yz</color><color=#00000000>w</color>"},
        // Something that only looks like a tag is text.
        {"a<3b", 2, "a<<color=#00000000>3b</color>"},
    };
    for (const Case& c : cases) EXPECT_EQ(Shown(c.text, c.revealed), c.shown) << c.text << " @" << c.revealed;
}

TEST(TypewriterText, DrawsExactlyTheTypedLettersOfMixedText) {
    const std::string text = "Hi <color=#FF0000FF>赤い<b>りんご</b></color> and <size=30>big</size>!";
    std::vector<engine::ui::RichTextPiece> pieces;
    engine::ui::SplitRichText(text, pieces);
    engine::ui::RichText full;
    engine::ui::ParseRichText(text, true, full);
    const std::u32string letters(full.chars.begin(), full.chars.end());
    ASSERT_EQ(letters, U"Hi 赤いりんご and big!");
    for (size_t n = 0; n <= letters.size(); ++n) {
        const std::string shown = Shown(text, static_cast<int>(n));
        EXPECT_EQ(Drawn(shown), letters.substr(0, n)) << n;
        // Every letter keeps its place: the layout sees the same characters.
        engine::ui::RichText all;
        engine::ui::ParseRichText(shown, true, all);
        EXPECT_EQ(std::u32string(all.chars.begin(), all.chars.end()), letters) << n;
    }
}

// --- text markup -------------------------------------------------------------------

TEST(TextProcessor, HeadersSubHeadersAndPlainLines) {
    ui::dialogue::TextProcessorManager processor;
    const std::string out = processor.ProcessText("==Cast==\n  =Sprout=  \nA hero\n\n   \nx ==Big== y",
                                                  "<b>$text</b>", "<i>$text</i>", "- $text");
    EXPECT_EQ(out, "<b>Cast</b>\n<i>Sprout</i>\n- A hero\n\n\n<b>Big</b>");
}

}  // namespace
