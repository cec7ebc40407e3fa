/*
 * Turns styled characters into placed lines and runs in passes over one array of advances:
 * measure, find the unwrapped width, break into lines, then align and cut runs. The line breaker
 * writes x from the left edge and tops counted from 0. The last pass shifts both by the anchor
 * before it copies them into runs, so the passes can't be reordered. The output is cleared and
 * refilled, so a caller can reuse one object.
 */
#include "engine/ui/text_layout.h"

#include <algorithm>
#include <limits>

#include "engine/base/utf8.h"

namespace engine::ui {

// The enumerators run row by row, three to a row, so the remainder by 3 is the column: MiddleRight
// is 5, 5 % 3 = 2, which gives 1. Reordering TextAnchor would break this and AnchorY.
float AnchorX(TextAnchor a) {
    switch (static_cast<int>(a) % 3) {
        case 0: return 0;
        case 1: return 0.5f;
        default: return 1;
    }
}

float AnchorY(TextAnchor a) {
    switch (static_cast<int>(a) / 3) {
        case 0: return 0;
        case 1: return 0.5f;
        default: return 1;
    }
}

namespace {

bool IsBreakingSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

// A style can add bold or italic to the settings but can't take them away. A size of 0 or less
// keeps the base size.
FontRequest FontFor(const TextLayoutSettings& s, const RichStyle& style) {
    FontRequest f{s.font, s.fontSize, s.bold, s.italic};
    f.bold = f.bold || style.bold;
    f.italic = f.italic || style.italic;
    if (style.size > 0) f.size = style.size;
    return f;
}

}  // namespace

void LayoutText(const RichText& text, const TextLayoutSettings& s, TextMeasurer& measurer, TextLayout& out) {
    out.lines.clear();
    out.runs.clear();
    out.utf8.clear();
    out.width = out.height = out.unwrappedWidth = 0;
    const size_t n = text.chars.size();
    out.charX.assign(n, 0);
    // Line feeds keep this -1, since the line loop below leaves them out of every line.
    out.charLine.assign(n, -1);
    if (n == 0) return;

    // Kept between calls to reuse its storage. Each of the n entries is overwritten below, so old
    // values don't leak in.
    thread_local std::vector<float> adv;
    adv.resize(n);
    for (size_t i = 0; i < n; ++i) {
        char32_t c = text.chars[i];
        adv[i] = c == U'\n' ? 0 : measurer.Advance(c, FontFor(s, text.styles[text.style[i]]));
    }
    const float baseLine = measurer.LineHeight(FontFor(s, RichStyle{})) * s.lineSpacing;
    const float maxWidth = s.wrap ? s.box.x : std::numeric_limits<float>::infinity();

    // Preferred width: every paragraph on one line.
    {
        float w = 0, visible = 0;
        // Runs one step past the end, so the last paragraph is closed like the ones that end in a
        // line feed.
        for (size_t i = 0; i <= n; ++i) {
            if (i == n || text.chars[i] == U'\n') {
                out.unwrappedWidth = std::max(out.unwrappedWidth, visible);
                w = visible = 0;
                continue;
            }
            w += adv[i];
            if (!IsBreakingSpace(text.chars[i])) visible = w;
        }
    }

    // Break into lines.
    size_t i = 0;
    float top = 0;
    for (;;) {
        const size_t start = i;
        size_t end = n, next = n;
        bool byLineFeed = false;
        size_t opportunity = utf8::npos;
        float w = 0;
        for (;;) {
            if (i >= n) {
                end = next = n;
                break;
            }
            const char32_t c = text.chars[i];
            if (c == U'\n') {
                end = i;
                next = i + 1;
                byLineFeed = true;
                break;
            }
            const bool space = IsBreakingSpace(c);
            if (i > start && !space && (IsWideCharacter(c) || IsWideCharacter(text.chars[i - 1]))) opportunity = i;
            // Spaces don't force a break; they hang past the edge. Requiring i > start puts at
            // least one character on a line, so a box narrower than a letter still ends the loop.
            // With width 10, letters 4 wide and a space 2 wide, "ab cd" reaches 10 after the
            // space; c would make 14, so the line ends at index 3 with visible width 8.
            if (i > start && !space && w + adv[i] > maxWidth + 0.001f) {
                end = (opportunity != utf8::npos && opportunity > start) ? opportunity : i;
                next = end;
                break;
            }
            if (space) opportunity = i + 1;
            w += adv[i];
            ++i;
        }

        TextLine line;
        line.firstChar = static_cast<std::uint32_t>(start);
        line.charCount = static_cast<std::uint32_t>(end - start);
        line.top = top;
        float x = 0, visibleWidth = 0, height = baseLine;
        const auto lineIndex = static_cast<std::int32_t>(out.lines.size());
        for (size_t k = start; k < end; ++k) {
            out.charX[k] = x;
            out.charLine[k] = lineIndex;
            x += adv[k];
            if (!IsBreakingSpace(text.chars[k])) visibleWidth = x;
            const RichStyle& st = text.styles[text.style[k]];
            if (st.size > 0) height = std::max(height, measurer.LineHeight(FontFor(s, st)) * s.lineSpacing);
        }
        line.width = visibleWidth;
        line.height = height;
        top += height;
        if (s.truncate && top > s.box.y + 0.001f) line.shown = false;
        out.lines.push_back(line);
        // After a break at an earlier opportunity this steps back, and the characters behind it
        // are placed again on the next line.
        i = next;
        // Text that ends in a line feed goes round once more with start == n, which adds an empty
        // line of base height.
        if (!byLineFeed && next >= n) break;
    }

    // Align.
    float shownHeight = 0;
    for (const TextLine& l : out.lines)
        if (l.shown) shownHeight = l.top + l.height;
    out.height = shownHeight;
    // A box 100 high with 40 shown and a middle anchor gives (100 - 40) * 0.5 = 30. Text taller
    // than the box gives a negative shift.
    const float dy = (s.box.y - shownHeight) * AnchorY(s.alignment);
    const float ax = AnchorX(s.alignment);
    for (TextLine& l : out.lines) {
        l.top += dy;
        out.width = std::max(out.width, l.width);
        const float dx = (s.box.x - l.width) * ax;
        const size_t first = l.firstChar, last = l.firstChar + l.charCount;
        for (size_t k = first; k < last; ++k) out.charX[k] += dx;

        // Runs: consecutive characters of one style.
        l.firstRun = static_cast<std::uint32_t>(out.runs.size());
        size_t k = first;
        while (k < last) {
            TextRun run;
            run.firstChar = static_cast<std::uint32_t>(k);
            run.style = text.style[k];
            run.x = out.charX[k];
            run.textOffset = static_cast<std::uint32_t>(out.utf8.size());
            const RichStyle& st = text.styles[run.style];
            run.size = st.size > 0 ? st.size : s.fontSize;
            float width = 0;
            while (k < last && text.style[k] == run.style) {
                utf8::Append(out.utf8, text.chars[k]);
                width += adv[k];
                ++k;
            }
            run.charCount = static_cast<std::uint32_t>(k - run.firstChar);
            run.textBytes = static_cast<std::uint32_t>(out.utf8.size() - run.textOffset);
            run.width = width;
            // Smaller letters sit on the line's bottom so mixed sizes share a baseline.
            const float runHeight = st.size > 0 ? measurer.LineHeight(FontFor(s, st)) * s.lineSpacing : baseLine;
            run.top = l.top + (l.height - runHeight);
            out.runs.push_back(run);
        }
        l.runCount = static_cast<std::uint32_t>(out.runs.size()) - l.firstRun;
    }
}

}  // namespace engine::ui
