/*
 * Turns UTF-8 text into lines of positioned glyphs. Build decodes the characters, marks the bold
 * ones from the runs, then walks them line by line, remembering the latest break place and rolling
 * glyphs back to it on overflow. EmitLine records a finished line. Alignment waits until the end
 * because, without wrapping, the box is as wide as the widest line.
 */
#include "engine/render/text_layout.h"

#include <algorithm>

#include "engine/base/utf8.h"

namespace engine::render {

// 0x2007 is the figure space, which Unicode treats as non-breaking, so the range leaves it out;
// the no-break space 0x00A0 fails the test too.
bool IsBreakingSpace(char32_t cp) {
    return cp == U' ' || cp == U'\t' || cp == 0x3000 || (cp >= 0x2000 && cp <= 0x200A && cp != 0x2007);
}

bool IsCjk(char32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x2FFFF);
}

namespace {
// Characters that must not start a line (closing punctuation, prolonged sound mark).
bool NoLineStart(char32_t cp) {
    switch (cp) {
        case U'、': case U'。': case U'，': case U'．': case U'！': case U'？': case U'）': case U'」':
        case U'』': case U'】': case U'〕': case U'〉': case U'》': case U'ー': case U'…': case U'・':
        case U'：': case U'；': case U',': case U'.': case U'!': case U'?': case U')':
            return true;
        default:
            return false;
    }
}
}  // namespace

void TextLayout::EmitLine(std::uint32_t firstChar, std::uint32_t endChar, std::uint32_t firstGlyph, float width) {
    TextLine line;
    line.firstGlyph = firstGlyph;
    // Counts whatever sits in glyphs_ from firstGlyph on, so glyphs beyond a break must be dropped
    // before the call.
    line.glyphCount = static_cast<std::uint32_t>(glyphs_.size()) - firstGlyph;
    line.firstChar = firstChar;
    line.charCount = endChar - firstChar;
    line.y = static_cast<float>(lines_.size()) * lineHeight_;
    line.width = width;
    lines_.push_back(line);
}

void TextLayout::Build(Font* font, std::string_view text, const TextOptions& options, std::span<const TextRun> runs) {
    font_ = font;
    glyphs_.clear();
    lines_.clear();
    chars_.clear();
    bold_.clear();
    size_ = {};
    lineHeight_ = 0;
    if (!font || !font->Usable() || text.empty()) return;
    lineHeight_ = font->LineHeight() * (options.lineSpacing > 0 ? options.lineSpacing : 1);

    for (size_t pos = 0; pos < text.size();) chars_.push_back(utf8::DecodeNext(text, pos));
    bold_.resize(chars_.size(), 0);
    if (!runs.empty()) {
        // Runs must be sorted by start, since r only moves forward; characters before the first
        // run stay regular.
        size_t r = 0;
        bool bold = false;
        for (size_t i = 0; i < chars_.size(); ++i) {
            while (r < runs.size() && runs[r].start <= i) bold = runs[r++].bold;
            bold_[i] = bold;
        }
    }

    const std::uint32_t n = static_cast<std::uint32_t>(chars_.size());
    const float wrap = options.wrapWidth;
    std::uint32_t i = 0;
    bool wrapped = false;  // this line continues a wrapped one
    while (true) {
        // Spaces at the start of the text or after a line feed are kept as indentation.
        if (wrapped)
            while (i < n && IsBreakingSpace(chars_[i])) ++i;
        const std::uint32_t lineStart = i;
        const std::uint32_t firstGlyph = static_cast<std::uint32_t>(glyphs_.size());
        float x = 0, inkWidth = 0;
        // The latest place to break: the next line starts at breakChar.
        std::uint32_t breakChar = 0, breakGlyphs = 0;
        float breakWidth = 0;
        bool hasBreak = false;
        const Font::Glyph* prev = nullptr;
        std::uint32_t j = i;
        bool wrapHere = false;
        for (; j < n && chars_[j] != U'\n'; ++j) {
            char32_t cp = chars_[j];
            if (cp == U'\r') continue;
            bool space = IsBreakingSpace(cp);
            const Font::Glyph& g = font->GetGlyph(cp == U'\t' ? U' ' : cp, bold_[j] != 0);
            float adv = g.advance * (cp == U'\t' ? 4 : 1);
            float kern = prev ? font->Kerning(*prev, g) : 0;
            // Noted before the width test below, so a CJK character that overflows can itself
            // begin the next line.
            if (j > lineStart && !space && (IsCjk(cp) || IsCjk(chars_[j - 1])) && !NoLineStart(cp) &&
                !IsBreakingSpace(chars_[j - 1])) {
                hasBreak = true;
                breakChar = j;
                breakGlyphs = static_cast<std::uint32_t>(glyphs_.size());
                breakWidth = inkWidth;
            }
            // The j > lineStart condition lets a line take its first character however wide it is,
            // so the outer loop advances. Spaces do not trigger a wrap and may run past the edge.
            if (wrap > 0 && !space && j > lineStart && x + kern + adv > wrap) {
                wrapHere = true;
                break;
            }
            x += kern;
            glyphs_.push_back({x, 0, &g, j});
            x += adv;
            if (space) {
                // Breaking after the space leaves its glyph on this line, but breakWidth excludes
                // it. With wrap 50, advances of 10 and no kerning, "aaa bbb" overflows at the
                // second b and breaks at character 4 with width 30.
                hasBreak = true;
                breakChar = j + 1;
                breakGlyphs = static_cast<std::uint32_t>(glyphs_.size());
                breakWidth = inkWidth;
            } else {
                inkWidth = x;
            }
            prev = &g;
        }
        if (wrapHere) {
            if (hasBreak && breakChar > lineStart) {
                // Removes glyphs already placed past the break; the walk restarts at breakChar and
                // lays them out again from x = 0.
                glyphs_.resize(breakGlyphs);
                EmitLine(lineStart, breakChar, firstGlyph, breakWidth);
                i = breakChar;
            } else {
                EmitLine(lineStart, j, firstGlyph, inkWidth);
                i = j;
            }
            wrapped = true;
            continue;
        }
        EmitLine(lineStart, j, firstGlyph, inkWidth);
        // A trailing line feed leaves j short of n, so one more pass emits an empty last line.
        if (j >= n) break;
        i = j + 1;  // past the line feed
        wrapped = false;
    }

    float widest = 0;
    for (const TextLine& l : lines_) widest = std::max(widest, l.width);
    float box = wrap > 0 ? wrap : widest;
    for (TextLine& l : lines_) {
        float slack = box - l.width;
        l.x = options.align == TextAlign::Left ? 0 : options.align == TextAlign::Center ? slack / 2 : slack;
        for (std::uint32_t k = 0; k < l.glyphCount; ++k) {
            PlacedGlyph& pg = glyphs_[l.firstGlyph + k];
            pg.x += l.x;
            pg.y = l.y;
        }
    }
    size_ = {box, static_cast<float>(lines_.size()) * lineHeight_};
}

Vec2 MeasureText(Font* font, std::string_view text, const TextOptions& options, std::span<const TextRun> runs) {
    static TextLayout scratch;
    scratch.Build(font, text, options, runs);
    return scratch.Size();
}

}  // namespace engine::render
