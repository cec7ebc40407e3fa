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
constexpr NamedColor kNamedColors[] = {
    {"white", {1, 1, 1, 1}},     {"black", {0, 0, 0, 1}},      {"red", {1, 0, 0, 1}},
    {"green", {0, 0.5f, 0, 1}},  {"lime", {0, 1, 0, 1}},       {"blue", {0, 0, 1, 1}},
    {"yellow", {1, 1, 0, 1}},    {"cyan", {0, 1, 1, 1}},       {"magenta", {1, 0, 1, 1}},
    {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"orange", {1, 0.65f, 0, 1}},
    {"clear", {0, 0, 0, 0}},
};

// Tag names and values are ASCII; a tag with anything else is not a tag.
bool ToAscii(const char32_t* p, size_t n, char* out) {
    for (size_t i = 0; i < n; ++i) {
        if (p[i] > 0x7E || p[i] < 0x20) return false;
        out[i] = static_cast<char>(p[i]);
    }
    return true;
}

class Parser {
public:
    explicit Parser(RichText& out) : out_(out) {}

    void Run(const std::u32string_view text) {
        size_t i = 0;
        while (i < text.size()) {
            if (text[i] == U'<') {
                size_t close = text.find(U'>', i + 1);
                // Tags are short and never contain another "<".
                if (close != std::u32string_view::npos && close - i <= 40) {
                    std::u32string_view inner = text.substr(i + 1, close - i - 1);
                    if (inner.find(U'<') == std::u32string_view::npos && ApplyTag(inner)) {
                        i = close + 1;
                        continue;
                    }
                }
            }
            Emit(text[i]);
            ++i;
        }
    }

private:
    bool ApplyTag(std::u32string_view inner) {
        char buf[41];
        if (inner.empty() || !ToAscii(inner.data(), inner.size(), buf)) return false;
        std::string_view tag(buf, inner.size());
        if (EqualsIgnoreCase(tag, "b")) return Push([](RichStyle& s) { s.bold = true; }, bold_);
        if (EqualsIgnoreCase(tag, "i")) return Push([](RichStyle& s) { s.italic = true; }, italic_);
        if (EqualsIgnoreCase(tag, "/b")) return Pop(bold_);
        if (EqualsIgnoreCase(tag, "/i")) return Pop(italic_);
        if (EqualsIgnoreCase(tag, "/color")) return Pop(color_);
        if (EqualsIgnoreCase(tag, "/size")) return Pop(size_);
        size_t eq = tag.find('=');
        if (eq == std::string_view::npos) return false;
        std::string_view name = tag.substr(0, eq), value = tag.substr(eq + 1);
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        if (EqualsIgnoreCase(name, "color")) {
            Color c;
            if (!ParseColorValue(value, c)) return false;
            return Push([c](RichStyle& s) { s.hasColor = true; s.color = c; }, color_);
        }
        if (EqualsIgnoreCase(name, "size")) {
            std::string number(value);
            char* end = nullptr;
            float v = std::strtof(number.c_str(), &end);
            if (number.empty() || end != number.c_str() + number.size() || !(v > 0) || v > 1000) return false;
            return Push([v](RichStyle& s) { s.size = v; }, size_);
        }
        return false;
    }

    // Each open tag remembers the style that was current before it, so a
    // closing tag restores exactly what its opener changed.
    template <class F>
    bool Push(F change, std::vector<RichStyle>& stack) {
        stack.push_back(current_);
        change(current_);
        return true;
    }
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
        if (out_.styles.empty() || !(out_.styles[lastStyle_] == current_)) {
            // Reuse an identical earlier style; texts have only a handful.
            size_t found = out_.styles.size();
            for (size_t k = 0; k < out_.styles.size(); ++k)
                if (out_.styles[k] == current_) {
                    found = k;
                    break;
                }
            if (found == out_.styles.size()) {
                if (out_.styles.size() >= 0xFFFF) found = lastStyle_;
                else out_.styles.push_back(current_);
            }
            lastStyle_ = found;
        }
        out_.chars.push_back(c);
        out_.style.push_back(static_cast<std::uint16_t>(lastStyle_));
    }

    RichText& out_;
    RichStyle current_;
    size_t lastStyle_ = 0;
    std::vector<RichStyle> bold_, italic_, color_, size_;
};

}  // namespace

bool ParseColorValue(std::string_view v, Color& out) {
    if (!v.empty() && v[0] == '#') {
        std::string_view h = v.substr(1);
        int d[8];
        if (h.size() != 3 && h.size() != 4 && h.size() != 6 && h.size() != 8) return false;
        for (size_t i = 0; i < h.size(); ++i)
            if ((d[i] = HexDigit(h[i])) < 0) return false;
        float ch[4] = {1, 1, 1, 1};
        if (h.size() <= 4) {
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
