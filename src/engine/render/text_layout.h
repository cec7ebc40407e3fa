#pragma once
// Text layout: UTF-8 text placed into lines of glyphs, wrapped by width and
// aligned. Wrapping prefers the last space on the line and may break between
// CJK characters; a word longer than the line is broken between characters
// (never inside a multi-byte character). "\n" always starts a new line.
// Style runs give per-character colour and bold (rich text is parsed by the
// caller into plain text plus runs); colour does not change the layout, so
// letters drawn transparent keep their place.
//
// Coordinates are pixels from the top-left of the layout box, y down.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/base/math.h"
#include "engine/render/font.h"

namespace engine::render {

enum class TextAlign { Left, Center, Right };

// Style from character `start` (an index in characters, not bytes) until the next run.
struct TextRun {
    std::uint32_t start = 0;
    Color color = Color::White();
    bool bold = false;
};

struct TextOptions {
    float wrapWidth = 0;  // pixels; 0 = no wrapping
    TextAlign align = TextAlign::Left;
    float lineSpacing = 1;  // times the font's line height
};

struct PlacedGlyph {
    float x = 0, y = 0;  // pen position (left) and line top
    const Font::Glyph* glyph = nullptr;
    std::uint32_t charIndex = 0;
};

struct TextLine {
    std::uint32_t firstGlyph = 0, glyphCount = 0;
    std::uint32_t firstChar = 0, charCount = 0;
    float x = 0, y = 0, width = 0;  // width without trailing spaces
};

class TextLayout {
public:
    // Lays `text` out; reuses this object's storage (no allocation once warm).
    void Build(Font* font, std::string_view text, const TextOptions& options = {}, std::span<const TextRun> runs = {});

    Font* font() const { return font_; }
    // Box size: the wrap width (or the widest line) by the lines' height.
    Vec2 Size() const { return size_; }
    const std::vector<PlacedGlyph>& Glyphs() const { return glyphs_; }
    const std::vector<TextLine>& Lines() const { return lines_; }
    std::uint32_t CharCount() const { return static_cast<std::uint32_t>(chars_.size()); }
    float LineHeight() const { return lineHeight_; }

private:
    void EmitLine(std::uint32_t firstChar, std::uint32_t endChar, std::uint32_t firstGlyph, float width);
    Font* font_ = nullptr;
    Vec2 size_;
    float lineHeight_ = 0;
    std::vector<char32_t> chars_;
    std::vector<std::uint8_t> bold_;
    std::vector<PlacedGlyph> glyphs_;
    std::vector<TextLine> lines_;
};

// Width and height of `text` laid out with `options` (a shared scratch layout).
Vec2 MeasureText(Font* font, std::string_view text, const TextOptions& options = {}, std::span<const TextRun> runs = {});

// Character classes used by wrapping.
bool IsBreakingSpace(char32_t cp);
bool IsCjk(char32_t cp);

}  // namespace engine::render
