#pragma once
// Lays out rich text in a box: lines broken at spaces (and around CJK
// characters, which need no spaces), at line feeds, or inside a word that is
// wider than the box; lines aligned in the box. Every character keeps its
// place whatever its colour, so letters that are drawn fully transparent
// still take their room. Coordinates are in the box, from its top-left
// corner, y down.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math.h"
#include "engine/object/field_traits.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/ui_resources.h"

namespace engine::ui {

enum class TextAnchor : std::uint8_t {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};
// Horizontal and vertical share of an anchor: 0 (left/top), 0.5, 1 (right/bottom).
float AnchorX(TextAnchor a);
float AnchorY(TextAnchor a);

struct TextLayoutSettings {
    std::string_view font;
    float fontSize = 14;
    bool bold = false;
    bool italic = false;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;       // break lines at the box width
    bool truncate = false;  // lines past the box height are not shown
    float lineSpacing = 1;
    Vec2 box;               // width, height
};

struct TextRun {
    std::uint32_t firstChar = 0, charCount = 0;
    std::uint32_t textOffset = 0, textBytes = 0;  // its characters as UTF-8 in TextLayout::utf8
    std::uint16_t style = 0;                      // into RichText::styles
    float x = 0, top = 0, width = 0;
    float size = 0;  // font size of the run
};

struct TextLine {
    std::uint32_t firstChar = 0, charCount = 0;  // line feeds are on no line
    std::uint32_t firstRun = 0, runCount = 0;
    float top = 0, height = 0;
    float width = 0;  // without trailing spaces
    bool shown = true;
};

struct TextLayout {
    std::vector<TextLine> lines;
    std::vector<TextRun> runs;
    std::string utf8;
    std::vector<float> charX;            // per character, from the box's left edge
    std::vector<std::int32_t> charLine;  // per character, -1 for a line feed
    float width = 0;           // widest line
    float height = 0;          // all lines
    float unwrappedWidth = 0;  // widest paragraph on one line: the preferred width
};

void LayoutText(const RichText& text, const TextLayoutSettings& settings, TextMeasurer& measurer, TextLayout& out);

}  // namespace engine::ui

namespace engine {
template <>
struct EnumNames<ui::TextAnchor> {
    static constexpr std::array names{"UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
                                      "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};
};
}  // namespace engine
