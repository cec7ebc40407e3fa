/*
 * Turns text with inline style tags into characters that each carry an index into a list of
 * styles, and separately cuts raw text into tag and character pieces. ParseRichText() decodes the
 * UTF-8 and gives it to Parser, where Run() finds candidate tags, ApplyTag() changes the current
 * style and Emit() stores each remaining character with it. SplitRichText() works on the bytes
 * instead. Both rely on ReadTag() and repeat the same length and character limits, so a change to
 * those limits must be made in both.
 */
#include "engine/ui/rich_text.h"

#include <cstdlib>

#include "engine/base/utf8.h"

namespace engine::ui {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Folds only A to Z; other bytes must match exactly.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

struct NamedColor {
    const char* name;
    Color color;
};
// Looked up without regard to case, so one entry serves every capitalisation. "green" is half
// strength and "lime" is full green, as in CSS.
constexpr NamedColor kNamedColors[] = {
    {"white", {1, 1, 1, 1}},     {"black", {0, 0, 0, 1}},      {"red", {1, 0, 0, 1}},
    {"green", {0, 0.5f, 0, 1}},  {"lime", {0, 1, 0, 1}},       {"blue", {0, 0, 1, 1}},
    {"yellow", {1, 1, 0, 1}},    {"cyan", {0, 1, 1, 1}},       {"magenta", {1, 0, 1, 1}},
    {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"orange", {1, 0.65f, 0, 1}},
    {"clear", {0, 0, 0, 0}},
};

// Tag names and values are ASCII; a tag with anything else is not a tag.
bool ToAscii(const char32_t* p, size_t n, char* out) {
    // Writes no terminating zero: the caller provides room for n characters and keeps the length.
    for (size_t i = 0; i < n; ++i) {
        if (p[i] > 0x7E || p[i] < 0x20) return false;
        out[i] = static_cast<char>(p[i]);
    }
    return true;
}

enum class TagKind { Bold, Italic, Color, Size, EndBold, EndItalic, EndColor, EndSize };
// color has meaning only for TagKind::Color and size only for TagKind::Size.
struct TagInfo {
    TagKind kind = TagKind::Bold;
    Color color;
    float size = 0;
};

// What the text between "<" and ">" is; false when it is not a tag (it then
// stays in the text as written).
bool ReadTag(std::string_view tag, TagInfo& out) {
    if (tag.empty()) return false;
    if (EqualsIgnoreCase(tag, "b")) return out.kind = TagKind::Bold, true;
    if (EqualsIgnoreCase(tag, "i")) return out.kind = TagKind::Italic, true;
    if (EqualsIgnoreCase(tag, "/b")) return out.kind = TagKind::EndBold, true;
    if (EqualsIgnoreCase(tag, "/i")) return out.kind = TagKind::EndItalic, true;
    if (EqualsIgnoreCase(tag, "/color")) return out.kind = TagKind::EndColor, true;
    if (EqualsIgnoreCase(tag, "/size")) return out.kind = TagKind::EndSize, true;
    // Splits at the first "=" and trims no spaces, so "color = red" has the name "color " and
    // stays in the text.
    size_t eq = tag.find('=');
    if (eq == std::string_view::npos) return false;
    std::string_view name = tag.substr(0, eq), value = tag.substr(eq + 1);
    // Strips one pair of matching quotes. The length check keeps a lone quote from counting as
    // both ends.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    if (EqualsIgnoreCase(name, "color")) {
        if (!ParseColorValue(value, out.color)) return false;
        out.kind = TagKind::Color;
        return true;
    }
    if (EqualsIgnoreCase(name, "size")) {
        char number[41];
        if (value.empty() || value.size() >= sizeof number) return false;
        // strtof needs a terminated string, which a string_view does not promise, so the value is
        // copied first.
        value.copy(number, value.size());
        number[value.size()] = 0;
        char* end = nullptr;
        float v = std::strtof(number, &end);
        // The whole value has to be a number, so "20px" is rejected because parsing stops at "p".
        // Writing !(v > 0) also rejects NaN, and the upper limit rejects infinity; 1000 itself is
        // accepted.
        if (end != number + value.size() || !(v > 0) || v > 1000) return false;
        out.kind = TagKind::Size;
        out.size = v;
        return true;
    }
    return false;
}

// The four stacks are references to per-thread vectors that the constructor clears, so a second
// Parser on the same thread must not be made while one is still running.
class Parser {
public:
    // The tag stacks are kept between parses so that parsing allocates nothing
    // once texts of that depth have been seen.
    explicit Parser(RichText& out) : out_(out), bold_(Stack(0)), italic_(Stack(1)), color_(Stack(2)), size_(Stack(3)) {}

    void Run(const std::u32string_view text) {
        size_t i = 0;
        while (i < text.size()) {
            if (text[i] == U'<') {
                size_t close = text.find(U'>', i + 1);
                // Tags are short and never contain another "<".
                if (close != std::u32string_view::npos && close - i <= 40) {
                    // The distance limit leaves at most 39 characters between the brackets, which
                    // fits ApplyTag()'s buffer.
                    std::u32string_view inner = text.substr(i + 1, close - i - 1);
                    if (inner.find(U'<') == std::u32string_view::npos && ApplyTag(inner)) {
                        i = close + 1;
                        continue;
                    }
                }
            }
            // A "<" that starts no valid tag is emitted alone and scanning resumes right after it,
            // so in "<<b>x" the first "<" is shown and the tag still makes x bold.
            Emit(text[i]);
            ++i;
        }
    }

private:
    bool ApplyTag(std::u32string_view inner) {
        char buf[41];
        if (inner.empty() || inner.size() > 40 || !ToAscii(inner.data(), inner.size(), buf)) return false;
        TagInfo tag;
        if (!ReadTag(std::string_view(buf, inner.size()), tag)) return false;
        switch (tag.kind) {
            case TagKind::Bold: return Push([](RichStyle& s) { s.bold = true; }, bold_);
            case TagKind::Italic: return Push([](RichStyle& s) { s.italic = true; }, italic_);
            case TagKind::Color: return Push([&tag](RichStyle& s) { s.hasColor = true; s.color = tag.color; }, color_);
            case TagKind::Size: return Push([&tag](RichStyle& s) { s.size = tag.size; }, size_);
            case TagKind::EndBold: return Pop(bold_);
            case TagKind::EndItalic: return Pop(italic_);
            case TagKind::EndColor: return Pop(color_);
            case TagKind::EndSize: return Pop(size_);
        }
        return false;
    }

    // Each open tag remembers the style that was current before it, so a
    // closing tag restores exactly what its opener changed.
    template <class F>
    bool Push(F change, std::vector<RichStyle>& stack) {
        // Has to be saved before the change, or the closing tag would restore the opener's own
        // value.
        stack.push_back(current_);
        change(current_);
        return true;
    }
    // Tags may close out of order: in "<b>a<i>b</b>c</i>", the "</b>" clears bold and leaves
    // italic on, so c is italic only.
    bool Pop(std::vector<RichStyle>& stack) {
        if (stack.empty()) return true;  // a closer with no opener: dropped
        RichStyle before = stack.back();
        stack.pop_back();
        // Restore only this tag kind's attribute; later tags of other kinds stay.
        if (&stack == &bold_) current_.bold = before.bold;
        else if (&stack == &italic_) current_.italic = before.italic;
        else if (&stack == &color_) {
            current_.hasColor = before.hasColor;
            current_.color = before.color;
        } else if (&stack == &size_) current_.size = before.size;
        return true;
    }

    void Emit(char32_t c) {
        // Runs of one style take the short path without a search. For "a<b>b</b>c" the list ends
        // up as plain and bold, with indices 0, 1, 0.
        if (out_.styles.empty() || !(out_.styles[lastStyle_] == current_)) {
            // Reuse an identical earlier style; texts have only a handful.
            size_t found = out_.styles.size();
            for (size_t k = 0; k < out_.styles.size(); ++k)
                if (out_.styles[k] == current_) {
                    found = k;
                    break;
                }
            if (found == out_.styles.size()) {
                // Indices are stored in 16 bits. Once the list holds 65535 styles, a new one is
                // not added and its characters take the last used style.
                if (out_.styles.size() >= 0xFFFF) found = lastStyle_;
                else out_.styles.push_back(current_);
            }
            lastStyle_ = found;
        }
        out_.chars.push_back(c);
        out_.style.push_back(static_cast<std::uint16_t>(lastStyle_));
    }

    static std::vector<RichStyle>& Stack(int which) {
        thread_local std::vector<RichStyle> stacks[4];
        // Drops what unclosed tags left behind in an earlier parse; clear() keeps the vector's
        // capacity for reuse.
        stacks[which].clear();
        return stacks[which];
    }

    RichText& out_;
    RichStyle current_;
    size_t lastStyle_ = 0;
    std::vector<RichStyle>&bold_, &italic_, &color_, &size_;
};

}  // namespace

// Accepts a colour name or "#" with 3, 4, 6 or 8 hex digits, where the 4 and 8 digit forms include
// alpha. On failure out is left unchanged.
bool ParseColorValue(std::string_view v, Color& out) {
    if (!v.empty() && v[0] == '#') {
        std::string_view h = v.substr(1);
        int d[8];
        // This check also keeps the digit loop below within d[8].
        if (h.size() != 3 && h.size() != 4 && h.size() != 6 && h.size() != 8) return false;
        for (size_t i = 0; i < h.size(); ++i)
            if ((d[i] = HexDigit(h[i])) < 0) return false;
        // Alpha stays 1 when the digits do not give it.
        float ch[4] = {1, 1, 1, 1};
        if (h.size() <= 4) {
            // Multiplying by 17 doubles the digit: f becomes 255 and 8 becomes 136, the same as
            // "88" in the long form.
            for (size_t i = 0; i < h.size(); ++i) ch[i] = static_cast<float>(d[i] * 17) / 255.0f;
        } else {
            for (size_t i = 0; i < h.size() / 2; ++i) ch[i] = static_cast<float>(d[2 * i] * 16 + d[2 * i + 1]) / 255.0f;
        }
        out = {ch[0], ch[1], ch[2], ch[3]};
        return true;
    }
    for (const auto& n : kNamedColors)
        if (EqualsIgnoreCase(v, n.name)) {
            out = n.color;
            return true;
        }
    return false;
}

void ParseRichText(std::string_view text, bool richText, RichText& out) {
    out.Clear();
    // Index 0 is the default style, which the plain path below gives to every character and the
    // parser starts from.
    out.styles.push_back(RichStyle{});
    // Decode once; tags are found on characters so multi-byte letters never split.
    thread_local std::u32string decoded;
    decoded.clear();
    for (size_t pos = 0; pos < text.size();) decoded.push_back(utf8::DecodeNext(text, pos));
    if (!richText) {
        out.chars.assign(decoded.begin(), decoded.end());
        out.style.assign(decoded.size(), 0);
        return;
    }
    Parser parser(out);
    parser.Run(decoded);
}

}  // namespace engine::ui

namespace engine::ui {

// The pieces cover the text in order without gaps, as byte offsets with an exclusive end. "a<b>é"
// gives 0 to 1, the tag at 1 to 4, and 4 to 6 for the two-byte letter. Tags are not paired, so a
// closer without an opener is still a tag piece, just as the parser drops it from the shown text.
void SplitRichText(std::string_view text, std::vector<RichTextPiece>& out) {
    out.clear();
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t start = pos;
        if (text[pos] == '<') {
            // The same rule as the parser: a known tag of printable ASCII, at
            // most 40 characters, holding no other "<".
            size_t close = text.find('>', pos + 1);
            if (close != std::string_view::npos && close - pos <= 40) {
                std::string_view inner = text.substr(pos + 1, close - pos - 1);
                bool ascii = true;
                // ReadTag() does not check the characters itself, so this stands in for ToAscii().
                // Tags that pass are pure ASCII, which makes the byte count here equal the
                // parser's character count.
                for (char c : inner)
                    if (static_cast<unsigned char>(c) > 0x7E || static_cast<unsigned char>(c) < 0x20 || c == '<') ascii = false;
                TagInfo tag;
                if (ascii && ReadTag(inner, tag)) {
                    RichTextPiece piece;
                    piece.begin = static_cast<std::uint32_t>(pos);
                    piece.end = static_cast<std::uint32_t>(close + 1);
                    piece.isTag = true;
                    piece.isColorTag = tag.kind == TagKind::Color || tag.kind == TagKind::EndColor;
                    out.push_back(piece);
                    pos = close + 1;
                    continue;
                }
            }
        }
        // Advances pos past one whole character, so a multi-byte letter stays in a single piece.
        utf8::DecodeNext(text, pos);
        out.push_back({static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(pos), false, false});
    }
}

}  // namespace engine::ui
