#include "engine/ui/ui_resources.h"

namespace engine::ui {

namespace {
ApproximateTextMeasurer g_approximate;
TextMeasurer* g_measurer = nullptr;
std::uint32_t g_generation = 1;
SpriteSizes* g_sprites = nullptr;
}  // namespace

bool IsWideCharacter(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) ||   // Hangul Jamo
           (c >= 0x2E80 && c <= 0x303E) ||   // CJK radicals, punctuation
           (c >= 0x3041 && c <= 0x33FF) ||   // kana, CJK symbols
           (c >= 0x3400 && c <= 0x4DBF) ||   // CJK extension A
           (c >= 0x4E00 && c <= 0x9FFF) ||   // CJK ideographs
           (c >= 0xA000 && c <= 0xA4CF) ||   // Yi
           (c >= 0xAC00 && c <= 0xD7A3) ||   // Hangul syllables
           (c >= 0xF900 && c <= 0xFAFF) ||   // CJK compatibility
           (c >= 0xFE30 && c <= 0xFE4F) ||   // CJK compatibility forms
           (c >= 0xFF00 && c <= 0xFF60) ||   // full-width forms
           (c >= 0xFFE0 && c <= 0xFFE6) ||
           (c >= 0x20000 && c <= 0x3FFFD);   // supplementary ideographs
}

float ApproximateTextMeasurer::Advance(char32_t c, const FontRequest& font) {
    if (c == U' ' || c == U'\t') return font.size * 0.3f;
    float w = IsWideCharacter(c) ? 1.0f : 0.55f;
    if (font.bold) w *= 1.08f;
    return font.size * w;
}

TextMeasurer& CurrentTextMeasurer() { return g_measurer ? *g_measurer : g_approximate; }

void SetTextMeasurer(TextMeasurer* measurer) {
    if (measurer == g_measurer) return;
    g_measurer = measurer;
    ++g_generation;
}

std::uint32_t TextMeasurerGeneration() { return g_generation; }
bool UsingApproximateTextMeasurer() { return g_measurer == nullptr; }
SpriteSizes* CurrentSpriteSizes() { return g_sprites; }
void SetSpriteSizes(SpriteSizes* sizes) {
    g_sprites = sizes;
    ++g_generation;  // preferred sizes of images may change too
}

}  // namespace engine::ui
