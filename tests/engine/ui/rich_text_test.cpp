/*
 * Checks the path from marked-up text to placed letters: the parser turns tags into a style for
 * each character, and the layout breaks the characters into lines and runs. A measurer with fixed
 * widths stands in for a font, so positions can be worked out by hand. Indices into chars, charX
 * and charLine count characters, whereas run offsets and split pieces count UTF-8 bytes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/utf8.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text_layout.h"

using namespace engine;
using namespace engine::ui;

namespace {

// The parser keeps whole code points, so they are encoded back to UTF-8 to compare with plain
// string literals.
std::string Visible(const RichText& r) { return utf8::Encode(std::u32string(r.chars.begin(), r.chars.end())); }

// Every letter is 10 wide, a space 5, lines 20 high: easy numbers.
struct FixedMeasurer : TextMeasurer {
    // Widths scale with the font size; at size 10, which Lay uses, the factor is 1.
    float Advance(char32_t c, const FontRequest& f) override { return (c == U' ' ? 5.0f : 10.0f) * f.size / 10.0f; }
    float LineHeight(const FontRequest& f) override { return 2 * f.size; }
};

// Parses and lays out in one go, at size 10 in a box 100 high. The width is both the wrapping
// limit and the space that lines are aligned in.
TextLayout Lay(std::string_view text, float width, TextAnchor align = TextAnchor::UpperLeft, bool wrap = true) {
    RichText rich;
    ParseRichText(text, true, rich);
    TextLayoutSettings s;
    s.fontSize = 10;
    s.box = {width, 100};
    s.alignment = align;
    s.wrap = wrap;
    FixedMeasurer m;
    TextLayout out;
    LayoutText(rich, s, m, out);
    return out;
}

}  // namespace

TEST(RichText, TagsBecomeStylesAndBadTagsStayText) {
    struct Case {
        const char* in;
        const char* visible;
    } cases[] = {
        {"plain", "plain"},
        {"a<b>bold</b>c", "aboldc"},
        {"<color=#FF000080>red</color>!", "red!"},
        {"<color=red>r</color><color=#0F0>g</color>", "rg"},
        {"<size=20>big</size>", "big"},
        {"1 < 2 and 3 > 2", "1 < 2 and 3 > 2"},   // not tags
        {"<foo>x</foo>", "<foo>x</foo>"},         // unknown tags stay
        {"<color=#GG0000>x</color>", "<color=#GG0000>x"},  // a bad value is no tag; the closer is dropped
        {"</b>x", "x"},                           // a closer without an opener goes
        {"日本<b>語</b>", "日本語"},
        {"<b>unclosed", "unclosed"},
    };
    for (const Case& c : cases) {
        RichText r;
        ParseRichText(c.in, true, r);
        EXPECT_EQ(Visible(r), c.visible) << c.in;
        // The two arrays run in parallel: style[i] is the index into styles for character i, so
        // their lengths must match.
        EXPECT_EQ(r.chars.size(), r.style.size());
    }
    // With the second argument false nothing is read as a tag, and the markup stays as letters.
    RichText plain;
    ParseRichText("<b>x</b>", false, plain);
    EXPECT_EQ(Visible(plain), "<b>x</b>");
}

TEST(RichText, StylesNestAndCloseTheirOwnKind) {
    RichText r;
    // The tags overlap on purpose. Closing bold while colour is still open must not end the
    // colour, so a closer cannot simply drop the most recently opened style.
    ParseRichText("<b>a<color=#00000000>b</b>c</color>d", true, r);
    ASSERT_EQ(r.chars.size(), 4u);
    const RichStyle& a = r.styles[r.style[0]];
    const RichStyle& b = r.styles[r.style[1]];
    const RichStyle& c = r.styles[r.style[2]];
    const RichStyle& d = r.styles[r.style[3]];
    EXPECT_TRUE(a.bold && !a.hasColor);
    EXPECT_TRUE(b.bold && b.hasColor && b.color.a == 0);
    EXPECT_TRUE(!c.bold && c.hasColor);  // </b> ended bold only
    EXPECT_TRUE(!d.bold && !d.hasColor);
}

TEST(RichText, ColourValues) {
    Color c;
    ASSERT_TRUE(ParseColorValue("#00000000", c));
    EXPECT_EQ(c, Color(0, 0, 0, 0));
    ASSERT_TRUE(ParseColorValue("#FF8000", c));
    // Hex 80 is 128. Six digits carry no alpha, which then is 1.
    EXPECT_FLOAT_EQ(c.g, 128 / 255.0f);
    EXPECT_EQ(c.a, 1);
    ASSERT_TRUE(ParseColorValue("#F00A", c));
    // In the short form each digit is doubled, so A stands for AA, which is 170. Five digits fit
    // no form and are refused.
    EXPECT_FLOAT_EQ(c.a, 170 / 255.0f);
    EXPECT_FALSE(ParseColorValue("#12345", c));
    EXPECT_FALSE(ParseColorValue("purple-ish", c));
}

TEST(TextLayout, HiddenLettersKeepTheirSpace) {
    // A typewriter shows "Hello wide world" letter by letter by hiding the
    // rest; every visible letter must sit where it sits in the full text.
    const std::string full = "Hello wide world, here we go";
    // At 120 the text has to wrap. "Hello wide w" is only 110 wide and would fit on the first line
    // by itself, but the full "world," does not, so the w belongs on the second line from the
    // start.
    TextLayout whole = Lay(full, 120);
    ASSERT_GT(whole.lines.size(), 1u);
    // Starts with everything hidden and goes up in threes to 27 of the 28 letters, so breaks are
    // tried inside words as well as between them.
    for (size_t shown = 0; shown <= utf8::Length(full); shown += 3) {
        std::string typed = utf8::Insert(full, shown, "<color=#00000000>") + "</color>";
        TextLayout partial = Lay(typed, 120);
        ASSERT_EQ(partial.charX.size(), whole.charX.size()) << shown;
        EXPECT_EQ(partial.charX, whole.charX) << shown;
        EXPECT_EQ(partial.charLine, whole.charLine) << shown;
    }
}

TEST(TextLayout, WrapsAtSpacesThenInsideLongWords) {
    TextLayout l = Lay("aaa bbb ccc", 75);  // "aaa bbb " is 80 wide with its trailing space
    ASSERT_EQ(l.lines.size(), 2u);
    EXPECT_EQ(l.lines[0].charCount, 8u);   // "aaa bbb " (the space hangs)
    // Six letters and the inner space make 65, and the trailing space 70. The first c would bring
    // the line to 80, past the limit of 75, so the break falls after that space.
    EXPECT_FLOAT_EQ(l.lines[0].width, 65);  // without the trailing space
    // charX is indexed over the whole text, while its values start again from the line's left
    // edge.
    EXPECT_FLOAT_EQ(l.charX[8], 0);         // "ccc" starts the second line
    EXPECT_FLOAT_EQ(l.lines[1].top, 20);

    TextLayout longWord = Lay("abcdefghij", 35);
    // Only three letters of 10 fit in 35. A word without spaces is split wherever the limit falls.
    ASSERT_EQ(longWord.lines.size(), 4u);  // 3 + 3 + 3 + 1 letters
    EXPECT_EQ(longWord.lines[3].charCount, 1u);

    TextLayout feeds = Lay("a\n\nb\n", 100);
    // The lines are "a", an empty one, "b" and the empty last one, each 20 high.
    EXPECT_EQ(feeds.lines.size(), 4u);  // a trailing line feed opens an empty last line
    EXPECT_FLOAT_EQ(feeds.height, 80);

    TextLayout unwrapped = Lay("aaa bbb ccc", 20, TextAnchor::UpperLeft, false);
    EXPECT_EQ(unwrapped.lines.size(), 1u);
    // Nine letters and two spaces make 100; the box width of 20 plays no part.
    EXPECT_FLOAT_EQ(unwrapped.unwrappedWidth, 100);
}

TEST(TextLayout, CjkBreaksBetweenCharactersAndCountsCharacters) {
    TextLayout l = Lay("日本語のテキスト", 35);
    ASSERT_EQ(l.charX.size(), 8u);  // eight characters, 24 bytes
    // Three characters fit in 35, so eight fall into lines of 3, 3 and 2 with no space to break
    // at.
    ASSERT_EQ(l.lines.size(), 3u);
    EXPECT_EQ(l.lines[0].charCount, 3u);
    // A run stays within one line, so the first run holds the first three characters only, 9 bytes
    // of the layout's own UTF-8 text.
    EXPECT_EQ(l.utf8.substr(l.runs[0].textOffset, l.runs[0].textBytes), "日本語");
}

TEST(TextLayout, AlignmentPlacesLinesInTheBox) {
    TextLayout centre = Lay("ab", 100, TextAnchor::MiddleCenter);
    // Two letters are 20 wide: centred they start at (100 - 20) / 2 = 40, right aligned at 100 -
    // 20 = 80. The box height is also 100, so the tops of the lines work out the same.
    EXPECT_FLOAT_EQ(centre.charX[0], 40);
    EXPECT_FLOAT_EQ(centre.lines[0].top, 40);  // (100 - 20) / 2
    TextLayout right = Lay("ab", 100, TextAnchor::LowerRight);
    EXPECT_FLOAT_EQ(right.charX[0], 80);
    EXPECT_FLOAT_EQ(right.lines[0].top, 80);
}

TEST(TextLayout, RunsSplitByStyle) {
    TextLayout l = Lay("ab<b>cd</b>e", 500);
    ASSERT_EQ(l.runs.size(), 3u);
    EXPECT_EQ(l.utf8.substr(l.runs[1].textOffset, l.runs[1].textBytes), "cd");
    // Each style change starts a new run where the last one ended, after two letters at 20 and
    // after four at 40.
    EXPECT_FLOAT_EQ(l.runs[1].x, 20);
    EXPECT_FLOAT_EQ(l.runs[2].x, 40);
}

// The split names the same letters the parser keeps, by byte range, and each
// tag it finds is one the parser takes out.
TEST(RichText, SplitAgreesWithTheParser) {
    // Besides well-formed tags, the list has text that only looks like a tag, a bad colour whose
    // opener stays as letters while its closer goes, a lone bracket at the end, and an empty
    // string, for which no piece is needed.
    const char* texts[] = {
        "plain", "a<b>b</b>c", "x<color=red>yz</color>w", "<color=#FF8000AA>日本</color>語", "a<3 b",
        "<notatag>x", "<size=20>big</size><size=0>x</size>", "<color=#GG0000>bad</color>", "trailing<", "",
    };
    for (const char* text : texts) {
        std::vector<RichTextPiece> pieces;
        SplitRichText(text, pieces);
        RichText parsed;
        ParseRichText(text, true, parsed);
        std::string letters, tags;
        size_t end = 0;
        for (const RichTextPiece& p : pieces) {
            // Each piece must begin where the last one ended, and the final end must be the text's
            // size, so no byte is lost or counted twice.
            EXPECT_EQ(p.begin, end) << text << ": pieces cover the text in order";
            end = p.end;
            const std::string_view piece = std::string_view(text).substr(p.begin, p.end - p.begin);
            (p.isTag ? tags : letters) += piece;
            if (p.isTag) EXPECT_EQ(p.isColorTag, piece.starts_with("<color") || piece.starts_with("</color")) << text;
        }
        EXPECT_EQ(end, std::string_view(text).size()) << text;
        // Joining the pieces that are not tags must give what the parser shows. If the two
        // disagreed about a tag, its characters would turn up on one side only.
        EXPECT_EQ(letters, Visible(parsed)) << text;
    }
}
