#pragma once
// Fonts over SDL2_ttf. A font is a family at one pixel size; each glyph comes
// from the family's main face, or from its fallback face when the main one
// lacks it (the default family: DejaVu Sans, with Noto Sans CJK for Japanese,
// Chinese and Korean). Metrics are read here on the CPU, so text can be
// measured and wrapped without a renderer; backends rasterise glyphs into
// their own atlas when drawing.
//
// A missing font file is logged once; text in a font with no usable face
// measures as empty and draws nothing.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

typedef struct _TTF_Font TTF_Font;

namespace engine::render {

struct FontFamily {
    std::string regular;           // main face
    std::string bold;              // main face, bold ("" = regular)
    std::string fallback;          // used per glyph when the main face lacks it ("" = none)
    std::string fallbackBold;      // ("" = fallback)
    int fallbackFaceIndex = 0;     // face within a collection (.ttc); 0 is Japanese in Noto Sans CJK
};

class Font {
public:
    enum Face : std::uint8_t { Regular = 0, Bold = 1, FallbackRegular = 2, FallbackBold = 3, None = 255 };
    struct Glyph {
        char32_t codepoint = 0;
        bool bold = false;
        Face face = None;     // None: nothing to draw (missing everywhere, or no font)
        float advance = 0;
        int minX = 0;         // left bearing
    };

    Font(std::uint32_t id, const FontFamily& family, int pixelSize);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    std::uint32_t Id() const { return id_; }
    int PixelSize() const { return pixelSize_; }
    // The main face (or the fallback when only that exists) could be opened.
    bool Usable();
    float LineHeight();
    float Ascent();

    const Glyph& GetGlyph(char32_t cp, bool bold = false);
    float Kerning(const Glyph& previous, const Glyph& next);
    // For rasterising: the face and its vertical offset so baselines line up.
    TTF_Font* FaceFont(Face face);
    float FaceOffsetY(Face face);

private:
    TTF_Font* Open(Face face);
    std::uint32_t id_;
    FontFamily family_;
    int pixelSize_;
    TTF_Font* faces_[4] = {nullptr, nullptr, nullptr, nullptr};
    bool tried_[4] = {false, false, false, false};
    std::unordered_map<std::uint32_t, Glyph> glyphs_;
};

class Fonts {
public:
    static constexpr const char* kDefaultFamily = "default";
    // Adds or replaces a family (fonts already made from it keep their faces).
    static void RegisterFamily(const std::string& name, FontFamily family);
    // The family at a pixel size ("" = the default family); an unknown family
    // logs once and gives the default one. Never null.
    static Font* Get(std::string_view family = {}, int pixelSize = 16);
    // Closes every font (tests).
    static void Clear();
};

}  // namespace engine::render
