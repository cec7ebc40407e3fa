// Text: measuring, wrapping (Latin, Japanese, multi-byte boundaries),
// alignment, per-character colour, missing fonts and world text.
#include "engine/base/utf8.h"
#include "engine/render/font.h"
#include "engine/render/text_layout.h"
#include "engine/render/text_renderer.h"
#include "render_test_support.h"
#include "expect_logged_errors.h"

namespace render_test {
namespace {

Font* Default(int size = 16) { return Fonts::Get("", size); }
float Width(std::string_view s) { return MeasureText(Default(), s).x; }  // without trailing spaces
// Taken from the glyph's advance, because measuring a lone space would give 0: trailing spaces are
// not counted.
float Space() { return Default()->GetGlyph(U' ').advance; }

// Cuts the text up by the lines' own ranges. firstChar and charCount count characters and not
// bytes, so a plain substr would cut Japanese text in the wrong places.
std::vector<std::string> LineTexts(const TextLayout& l, std::string_view text) {
    std::vector<std::string> out;
    for (const TextLine& line : l.Lines())
        out.emplace_back(utf8::Substring(text, line.firstChar, line.charCount));
    return out;
}

TEST(Text, MeasuresAndWraps) {
    log::SetStderrEnabled(false);
    Font* f = Default();
    ASSERT_TRUE(f->Usable()) << "fonts-dejavu-core must be installed";
    const float hello = Width("Hello"), helloSpace = hello + Space();
    const float kanji = Width("日");
    EXPECT_GT(hello, 0);
    EXPECT_EQ(Width("Hello "), hello);  // trailing spaces take no room
    EXPECT_GT(kanji, 0);
    EXPECT_EQ(MeasureText(f, "Hello").y, f->LineHeight());
    // An empty text has no height at all, whereas the empty line after a final line feed, in the
    // cases below, counts as a full line.
    EXPECT_EQ(MeasureText(f, ""), (Vec2{0, 0}));

    struct Case {
        const char* name;
        std::string text;
        float wrap;
        std::vector<std::string> lines;
    };
    // A wrap of 0 means no limit. The other limits are the width of the text that should fit plus
    // 1, so the next character is too much. With room for three kanji, "日本語" would fit, but then
    // "。" would start a line, so 語 moves down with it. A space at a break stays with the line it
    // ends, and a line feed belongs to neither line.
    const std::vector<Case> cases = {
        {"no wrapping", "Hello world", 0, {"Hello world"}},
        {"breaks at the last space", "Hello world", helloSpace + 1, {"Hello ", "world"}},
        {"line feeds always break", "a\nb\n", 0, {"a", "b", ""}},
        {"a long word breaks between characters", "HHHHHHHHH", Width("HHHH") + 1, {"HHHH", "HHHH", "H"}},
        {"Japanese breaks between characters", "日本語のテキストです", kanji * 4 + 1,
         {"日本語の", "テキスト", "です"}},
        {"no line starts with a closing mark", "日本語。日本", kanji * 3 + 1, {"日本", "語。日", "本"}},
        {"mixed scripts", "Hi 日本", Width("Hi") + Space() + kanji + 1, {"Hi 日", "本"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextLayout layout;
        TextOptions o;
        o.wrapWidth = c.wrap;
        layout.Build(f, c.text, o);
        EXPECT_EQ(LineTexts(layout, c.text), c.lines);
        for (const TextLine& line : layout.Lines()) {
            if (c.wrap > 0) {
                EXPECT_LE(line.width, c.wrap);
            }
        }
        EXPECT_EQ(layout.Size().y, f->LineHeight() * c.lines.size());
    }
}

TEST(Text, WrappingNeverSplitsAMultiByteCharacter) {
    // Two-, three- and four-byte characters, wrapped at every width.
    const std::string text = "aé日😀bç語x";
    const std::u32string chars = utf8::Decode(text);
    // The first width is narrower than a character, and the last is about that of the whole text.
    for (float wrap = 1; wrap < Width(text) + 2; wrap += 3) {
        SCOPED_TRACE(wrap);
        TextLayout layout;
        TextOptions o;
        o.wrapWidth = wrap;
        layout.Build(Default(), text, o);
        std::u32string joined;
        for (const TextLine& line : layout.Lines()) {
            // Even when nothing fits, a line has to take one character, or the layout would make
            // no progress.
            ASSERT_GT(line.charCount, 0u);
            std::string piece(utf8::Substring(text, line.firstChar, line.charCount));
            EXPECT_TRUE(utf8::IsValid(piece));
            joined += utf8::Decode(piece);
            // A line's glyphs lie together from firstGlyph on, and charIndex counts from the start
            // of the whole text, not of the line.
            for (std::uint32_t g = 0; g < line.glyphCount; ++g)
                EXPECT_EQ(layout.Glyphs()[line.firstGlyph + g].glyph->codepoint,
                          chars[layout.Glyphs()[line.firstGlyph + g].charIndex]);
        }
        // The text has no spaces or line feeds, so the joined lines must give it back with nothing
        // lost or doubled.
        EXPECT_EQ(joined, chars);
    }
}

TEST(Text, JapaneseComesFromTheFallbackFont) {
    Font* f = Default();
    EXPECT_EQ(f->GetGlyph(U'A').face, Font::Regular);
    EXPECT_EQ(f->GetGlyph(U'日').face, Font::FallbackRegular) << "fonts-noto-cjk must be installed";
    // The second argument asks for bold, and the fallback has a bold face of its own.
    EXPECT_EQ(f->GetGlyph(U'本', true).face, Font::FallbackBold);
    EXPECT_GT(f->GetGlyph(U'日').advance, f->GetGlyph(U'i').advance);
}

TEST(Text, Alignment) {
    TextLayout layout;
    for (TextAlign align : {TextAlign::Left, TextAlign::Center, TextAlign::Right}) {
        TextOptions o;
        o.wrapWidth = 200;
        o.align = align;
        layout.Build(Default(), "Hi\nHello", o);
        ASSERT_EQ(layout.Lines().size(), 2u);
        const TextLine& l = layout.Lines()[0];
        float expected = align == TextAlign::Left ? 0 : align == TextAlign::Center ? (200 - l.width) / 2 : 200 - l.width;
        EXPECT_FLOAT_EQ(l.x, expected);
        EXPECT_FLOAT_EQ(layout.Glyphs()[l.firstGlyph].x, expected);
        EXPECT_FLOAT_EQ(layout.Size().x, 200);
    }
}

TEST(Text, MissingFontFilesDrawNothingAndLogOnce) {
    test_support::ExpectLoggedErrors expectErrors;
    LogCapture log;
    // The variable log does not hide the namespace here, because a name before :: is looked up
    // only among namespaces and types.
    log::SetStderrEnabled(false);
    Fonts::RegisterFamily("missing", FontFamily{"/nonexistent/Font.ttf", "", "", "", 0});
    // A family without its file still yields a font object. It is not usable, measures as zero and
    // lays out no glyphs, so callers need no null check in this case.
    Font* f = Fonts::Get("missing", 12);
    EXPECT_FALSE(f->Usable());
    EXPECT_EQ(MeasureText(f, "Hello 日本"), (Vec2{0, 0}));
    TextLayout layout;
    layout.Build(f, "Hello", {});
    EXPECT_TRUE(layout.Glyphs().empty());
    // Another size of the same family needs the same file, yet the message below must still appear
    // once.
    MeasureText(Fonts::Get("missing", 20), "again");
    EXPECT_EQ(log.Count("font file /nonexistent/Font.ttf is missing"), 1u);

    // A missing fallback only: Latin draws, CJK gets the main font's box.
    Fonts::RegisterFamily("latin", FontFamily{"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "", "/nonexistent/Cjk.ttc", "", 0});
    Font* latin = Fonts::Get("latin", 12);
    EXPECT_EQ(latin->GetGlyph(U'日').face, Font::Regular);
    EXPECT_GT(MeasureText(latin, "a日").x, 0);

    // An unknown family falls back to the default one.
    EXPECT_GT(MeasureText(Fonts::Get("no such family", 12), "a").x, 0);
    EXPECT_TRUE(log.Contains("unknown font family \"no such family\""));
}

// Draws one prepared layout at a fixed pixel position. The runs go to both Build and DrawText, so
// a test that changes them has to build the layout again.
struct TextLayer : ScreenLayer {
    TextLayout layout;
    std::vector<TextRun> runs;
    Vec2 at{10, 10};
    void DrawScreen(Painter& p) override { p.DrawText(layout, at, Color::White(), runs); }
};


class TextDrawing : public RenderFixture {
protected:
    // Counts pixels near a colour over the full height, in columns x0 up to but not including x1.
    // The tolerance of 40 lets in slightly blended letter edges.
    int Count(Rgb c, int x0, int x1) {
        int n = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = x0; x < x1; ++x) n += Near(Pixel(x, y), c, 40) ? 1 : 0;
        return n;
    }
};

TEST_F(TextDrawing, PerCharacterColoursAndTransparentLettersKeepTheirPlace) {
    TextLayer layer;
    // A run starts at its character and lasts until the next run, so the first two letters are red
    // and the last two blue.
    layer.runs = {{0, {1, 0, 0, 1}, false}, {2, {0, 0, 1, 1}, false}};
    layer.layout.Build(Default(24), "HHHH", {}, layer.runs);
    // Glyph positions are relative to the layout, so the layer's own position is added to get the
    // screen column where the third letter starts.
    float split = layer.at.x + layer.layout.Glyphs()[2].x;
    rs.AddScreenLayer(&layer);
    rs.RenderNow();
    int s = static_cast<int>(split);
    EXPECT_GT(Count(kRed, 0, s), 20);
    // One column either side of the split is left out of the zero counts, as a letter's soft edge
    // may reach across it.
    EXPECT_EQ(Count(kBlue, 0, s - 1), 0);
    EXPECT_GT(Count(kBlue, s, kWidth), 20);
    EXPECT_EQ(Count(kRed, s + 1, kWidth), 0);

    // Letters drawn transparent leave a gap where they stand (the typewriter look).
    float before = layer.layout.Glyphs()[3].x;
    layer.runs = {{0, {1, 0, 0, 1}, false}, {2, {1, 1, 1, 0}, false}};
    layer.layout.Build(Default(24), "HHHH", {}, layer.runs);
    EXPECT_EQ(layer.layout.Glyphs()[3].x, before);
    rs.RenderNow();
    EXPECT_GT(Count(kRed, 0, s), 20);
    // The hidden letters' colour is white with alpha 0, so white pixels here would mean that the
    // alpha was ignored.
    EXPECT_EQ(Count(kWhite, s, kWidth), 0);
    rs.RemoveScreenLayer(&layer);
}

TEST_F(TextDrawing, WorldTextRenderer) {
    auto* go = GameObject::Create("Label");
    auto* text = go->AddComponent<TextRenderer>();
    text->text = "Hi";
    text->fontSize = 20;
    text->pixelsPerUnit = 10;  // 2 world units high: 20 pixels on screen
    text->color = {0, 1, 0, 1};
    rs.RenderNow();
    // The label stands at the world origin, in the middle of the screen, and two letters of this
    // size stay within 20 pixels of it.
    EXPECT_GT(Count(kGreen, 60, 100), 20);
    EXPECT_EQ(Count(kGreen, 0, 60), 0);
    EXPECT_TRUE(text->IsVisible());
    Rect b;
    ASSERT_TRUE(text->WorldBounds(b));
    EXPECT_NEAR(b.x + b.width / 2, 0, 0.01);  // centred on the object
    text->text = "";
    rs.RenderNow();
    EXPECT_EQ(Count(kGreen, 0, kWidth), 0);
}

}  // namespace
}  // namespace render_test
