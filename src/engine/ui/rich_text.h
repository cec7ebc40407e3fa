#pragma once
// Rich-text markup into characters and styles. Supported tags:
//   <b>…</b>, <i>…</i>, <color=#RRGGBB>, <color=#RRGGBBAA>, <color=#RGB>,
//   <color=#RGBA>, <color=NAME> (white, black, red, green, blue, yellow,
//   cyan, magenta, grey/gray, clear) … </color>, <size=N>…</size>.
// A tag that is not one of these (or is malformed) stays in the text as
// written, so a stray "<" never swallows letters. Closing tags without an
// opener are dropped. Positions count characters (code points), never bytes.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/base/math.h"

namespace engine::ui {

struct RichStyle {
    bool bold = false;
    bool italic = false;
    bool hasColor = false;  // false: the text's own colour
    Color color;
    float size = 0;  // 0: the text's own size
    bool operator==(const RichStyle&) const = default;
};

struct RichText {
    std::vector<char32_t> chars;       // the visible characters, tags removed
    std::vector<std::uint16_t> style;  // per character, an index into styles
    std::vector<RichStyle> styles;     // styles[0] is the plain style
    void Clear() {
        chars.clear();
        style.clear();
        styles.clear();
    }
};

// Fills `out` (reusing its storage). With `richText` false every character,
// "<" included, is kept as plain text.
void ParseRichText(std::string_view text, bool richText, RichText& out);

// One piece of a rich text as the parser reads it: a visible character (one
// code point) or a tag, by byte range in the UTF-8 text.
struct RichTextPiece {
    std::uint32_t begin = 0, end = 0;
    bool isTag = false;
    bool isColorTag = false;  // <color=...> or </color>
};
// Fills `out` (reusing its storage) with the pieces of `text` in order.
void SplitRichText(std::string_view text, std::vector<RichTextPiece>& out);

// "#RRGGBB", "#RRGGBBAA", "#RGB", "#RGBA" or a colour name; false otherwise.
bool ParseColorValue(std::string_view value, Color& out);

}  // namespace engine::ui
