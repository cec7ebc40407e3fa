#pragma once
// What the interface asks of whoever draws it: how wide letters are and how
// big sprites are. Without a renderer, a fixed approximation stands in, so
// layout is the same on every machine and needs no font files.
#include <cstdint>
#include <string_view>

#include "engine/base/math.h"

namespace engine::ui {

struct FontRequest {
    std::string_view font;  // "" = the default font
    float size = 14;        // pixels (canvas units)
    bool bold = false;
    bool italic = false;
};

class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // Horizontal advance of one character.
    virtual float Advance(char32_t c, const FontRequest& font) = 0;
    // Distance from one line's top to the next at line spacing 1.
    virtual float LineHeight(const FontRequest& font) = 0;
};

// The stand-in: letters are 0.55 of the size wide (1.0 for CJK and other
// full-width characters, 0.3 for a space), bold letters 8% wider, lines 1.2
// of the size high.
class ApproximateTextMeasurer final : public TextMeasurer {
public:
    float Advance(char32_t c, const FontRequest& font) override;
    float LineHeight(const FontRequest& font) override { return font.size * 1.2f; }
};

class SpriteSizes {
public:
    virtual ~SpriteSizes() = default;
    // Native size in pixels; false when the sprite is unknown.
    virtual bool SpriteSize(std::string_view sprite, Vec2& size) = 0;
};

// The measurer and sprite sizes in use (never null; the stand-ins by default).
// Setting a new one (null restores the stand-in) makes every text lay out again.
TextMeasurer& CurrentTextMeasurer();
void SetTextMeasurer(TextMeasurer* measurer);
std::uint32_t TextMeasurerGeneration();
bool UsingApproximateTextMeasurer();
SpriteSizes* CurrentSpriteSizes();  // null: sizes unknown
void SetSpriteSizes(SpriteSizes* sizes);

// Characters that are set full width and may break a line before or after
// them (CJK ideographs, kana, Hangul, full-width forms).
bool IsWideCharacter(char32_t c);

}  // namespace engine::ui
