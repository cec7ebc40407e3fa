/*
 * Loads fonts through SDL_ttf and looks up glyphs, caching at each level. Fonts::Get finds or
 * makes one Font per family and pixel size in a process-wide store. A Font opens its faces on
 * first need through Open, and GetGlyph picks the face for a character and remembers the result.
 * Line metrics come from the regular face, or from the fallback when that cannot open, so bold and
 * fallback glyphs share one line layout. There is no locking, so calls must not overlap between
 * threads.
 */
#include "engine/render/font.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "engine/base/files.h"
#include "engine/base/log.h"

namespace engine::render {

namespace {

// Owns each Font that Get hands out as a plain pointer, and remembers which paths and names were
// already reported so that each is logged once until Clear.
struct FontStore {
    std::map<std::string, FontFamily, std::less<>> families;
    std::map<std::pair<std::string, int>, std::unique_ptr<Font>> fonts;
    std::set<std::string> warnedFiles, warnedFamilies;
    std::uint32_t nextId = 1;
    FontStore() {
        families[Fonts::kDefaultFamily] = FontFamily{
            "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
            "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
            "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
            "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc",
            0,
        };
    }
};
FontStore& store() {
    static FontStore s;
    return s;
}

bool EnsureTtf() {
    if (TTF_WasInit()) return true;
    if (TTF_Init() != 0) {
        // Only the message is limited to once; a later call tries TTF_Init again.
        static bool warned = false;
        if (!warned) log::Error(std::string("text is off: SDL_ttf cannot start: ") + TTF_GetError());
        warned = true;
        return false;
    }
    return true;
}

}  // namespace

Font::Font(std::uint32_t id, const FontFamily& family, int pixelSize)
    : id_(id), family_(family), pixelSize_(std::clamp(pixelSize, 1, 512)) {}

Font::~Font() {
    for (TTF_Font*& f : faces_)
        if (f) TTF_CloseFont(f);
}

TTF_Font* Font::Open(Face face) {
    // Values past FallbackBold have no slot in tried_ and faces_, so this must come before the
    // indexing.
    if (face > FallbackBold) return nullptr;
    if (tried_[face]) return faces_[face];
    // Set before the attempt, so a face that fails stays null and is not tried again for the life
    // of this Font.
    tried_[face] = true;
    const std::string* path = nullptr;
    int index = 0;
    switch (face) {
        case Regular: path = &family_.regular; break;
        case Bold: path = &family_.bold; break;
        case FallbackRegular: path = &family_.fallback; index = family_.fallbackFaceIndex; break;
        case FallbackBold: path = &family_.fallbackBold; index = family_.fallbackFaceIndex; break;
        default: break;
    }
    if (!path || path->empty() || !EnsureTtf()) return nullptr;
    if (!files::Exists(*path)) {
        if (store().warnedFiles.insert(*path).second)
            log::Error("font file " + *path + " is missing; text that needs it is not drawn");
        return nullptr;
    }
    faces_[face] = TTF_OpenFontIndex(path->c_str(), pixelSize_, index);
    if (!faces_[face] && store().warnedFiles.insert(*path).second)
        log::Error("font file " + *path + " cannot be opened: " + TTF_GetError());
    return faces_[face];
}

bool Font::Usable() { return Open(Regular) || Open(FallbackRegular); }

float Font::LineHeight() {
    if (TTF_Font* f = Open(Regular)) return static_cast<float>(TTF_FontLineSkip(f));
    if (TTF_Font* f = Open(FallbackRegular)) return static_cast<float>(TTF_FontLineSkip(f));
    return 0;
}

float Font::Ascent() {
    if (TTF_Font* f = Open(Regular)) return static_cast<float>(TTF_FontAscent(f));
    if (TTF_Font* f = Open(FallbackRegular)) return static_cast<float>(TTF_FontAscent(f));
    return 0;
}

TTF_Font* Font::FaceFont(Face face) { return face <= FallbackBold ? Open(face) : nullptr; }

float Font::FaceOffsetY(Face face) {
    TTF_Font* f = FaceFont(face);
    // Lines up the baselines: with a main ascent of 15 and a fallback ascent of 18 the result is
    // -3, moving the fallback glyph up 3 pixels.
    return f ? Ascent() - static_cast<float>(TTF_FontAscent(f)) : 0;
}

const Font::Glyph& Font::GetGlyph(char32_t cp, bool bold) {
    // Code points end at 0x10FFFF, so the top bit is free to keep bold and regular entries apart.
    std::uint32_t key = static_cast<std::uint32_t>(cp) | (bold ? 0x80000000u : 0u);
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return it->second;

    Glyph g;
    g.codepoint = cp;
    g.bold = bold;
    // A bold request drops to the regular face when the bold one cannot open; the fallback pair
    // works the same way.
    Face mainFace = bold && Open(Bold) ? Bold : Regular;
    Face fallbackFace = bold && Open(FallbackBold) ? FallbackBold : FallbackRegular;
    TTF_Font* main = Open(mainFace);
    Uint32 c = static_cast<Uint32>(cp);
    // A character the main face lacks goes to the fallback, so a bold request does not try the
    // regular main face for it when bold is open.
    if (main && TTF_GlyphIsProvided32(main, c)) {
        g.face = mainFace;
    } else if (TTF_Font* fb = Open(fallbackFace); fb && TTF_GlyphIsProvided32(fb, c)) {
        g.face = fallbackFace;
    } else if (main) {
        g.face = mainFace;  // draws the face's "missing glyph" box
    } else if (Open(fallbackFace)) {
        g.face = fallbackFace;
    }
    if (g.face != None) {
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
        if (TTF_GlyphMetrics32(faces_[g.face], c, &minx, &maxx, &miny, &maxy, &advance) == 0) {
            g.advance = static_cast<float>(advance);
            g.minX = minx;
        } else {
            g.face = None;
        }
    }
    // Glyphs without a face are cached too, so a failed lookup is not repeated.
    return glyphs_.emplace(key, g).first->second;
}

float Font::Kerning(const Glyph& previous, const Glyph& next) {
    // Kerning pairs exist only within one face, so a bold glyph from its own face next to a
    // regular one gets 0.
    if (previous.face == None || previous.face != next.face) return 0;
    TTF_Font* f = faces_[previous.face];
    if (!f) return 0;
    return static_cast<float>(
        TTF_GetFontKerningSizeGlyphs32(f, static_cast<Uint32>(previous.codepoint), static_cast<Uint32>(next.codepoint)));
}

// Get keeps returning a Font already made for this name and size until Clear.
void Fonts::RegisterFamily(const std::string& name, FontFamily family) { store().families[name] = std::move(family); }

Font* Fonts::Get(std::string_view familyName, int pixelSize) {
    FontStore& s = store();
    std::string name = familyName.empty() ? std::string(kDefaultFamily) : std::string(familyName);
    auto fam = s.families.find(name);
    if (fam == s.families.end()) {
        if (s.warnedFamilies.insert(name).second)
            log::Warning("unknown font family \"" + name + "\"; using the default font");
        // The name changes along with the family, so unknown names share the default family's
        // cached Fonts.
        name = kDefaultFamily;
        fam = s.families.find(name);
    }
    // Must come before the key is built: sizes 0 and 1 then find the same Font.
    pixelSize = std::clamp(pixelSize, 1, 512);
    auto key = std::make_pair(name, pixelSize);
    auto it = s.fonts.find(key);
    if (it != s.fonts.end()) return it->second.get();
    auto font = std::make_unique<Font>(s.nextId++, fam->second, pixelSize);
    Font* f = font.get();
    s.fonts.emplace(key, std::move(font));
    return f;
}

// Destroys the cached Fonts, so pointers from Get dangle afterwards and must be fetched again.
// Families stay registered, and nextId is not reset, so new Fonts do not reuse the ids of old
// ones.
void Fonts::Clear() {
    FontStore& s = store();
    s.fonts.clear();
    s.warnedFiles.clear();
    s.warnedFamilies.clear();
}

}  // namespace engine::render
