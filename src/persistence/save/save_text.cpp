/*
 * Converts a DataContainer to its line-based text form and back. Writing appends everything to one
 * string, section by section, with an AppendValue overload picked by record type; parsing follows
 * the same order with matching Value overloads, so a syntax change on one side needs its
 * counterpart on the other. The parser is a cursor: NextLine selects a line, and the word, string
 * and number readers move a column through it. A step that fails stores its reason through Fail
 * and returns false, which the callers pass up to Run, where the line number is added.
 */
#include "persistence/save/save_text.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdio>

#include "persistence/save/nrbf_codec.h"
#include "persistence/save/save_utf8.h"

namespace persistence::save {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

void AppendHexByte(std::string& out, std::uint8_t b) {
    out += "\\x";
    out += kHexDigits[b >> 4];
    out += kHexDigits[b & 0xF];
}

// Sixteen characters hold any int32, at most 11 as in -2147483648, and an array size of up to 16
// digits. to_chars writes no terminator, so the append stops at r.ptr.
template <typename Int>
void AppendInt(std::string& out, Int v) {
    char buf[16];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

// Each overload writes its own leading space, because AppendSection adds none between the name and
// the value.
void AppendValue(std::string& out, const DataBool& r) { out += r.value ? " True" : " False"; }
void AppendValue(std::string& out, const DataInt& r) {
    out += ' ';
    AppendInt(out, r.value);
}
void AppendValue(std::string& out, const DataFloat& r) {
    out += ' ';
    AppendFloat(out, r.value);
}
void AppendValue(std::string& out, const DataString& r) {
    out += ' ';
    AppendQuoted(out, r.value);
}

// A null element is the line word and a bare null with nothing after it, while a record with a
// null name still has a value: `bool null` against `bool null True`. TextParser::Section tells the
// two apart by whether the line ends there.
template <typename Record>
void AppendSection(std::string& out, std::string_view section, std::string_view line,
                   const std::optional<RecordArray<Record>>& array) {
    out += section;
    if (!array) {
        // Writing null rather than 0 keeps a null array distinct from an empty one, which comes
        // out as `bools 0`.
        out += " null\n";
        return;
    }
    out += ' ';
    AppendInt(out, array->size());
    out += '\n';
    for (const auto& element : *array) {
        out += line;
        out += ' ';
        if (!element) {
            out += "null\n";
            continue;
        }
        AppendQuoted(out, element->name);
        AppendValue(out, *element);
        out += '\n';
    }
}

}  // namespace

// Null is written without quotes, so it cannot be confused with a string whose text is null, which
// has them.
void AppendQuoted(std::string& out, const NullableString& s) {
    if (!s) {
        out += "null";
        return;
    }
    out += '"';
    const auto* p = reinterpret_cast<const std::uint8_t*>(s->data());
    const std::size_t n = s->size();
    for (std::size_t i = 0; i < n;) {
        const std::uint8_t b = p[i];
        if (b >= 0x80) {
            // A valid sequence is copied in one piece: the bytes C3 A9 give len 2. On 0 only one
            // byte is escaped and the scan resumes at the next, which may itself start a valid
            // sequence.
            const std::size_t len = utf8::SequenceLength(p + i, n - i);
            if (len == 0) {
                AppendHexByte(out, b);  // not UTF-8: keep the byte visible
                ++i;
            } else {
                out.append(s->data() + i, len);
                i += len;
            }
            continue;
        }
        switch (b) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                // These must be escaped because the parser refuses raw control characters; 0x07
                // becomes \x07.
                if (b < 0x20 || b == 0x7F)
                    AppendHexByte(out, b);
                else
                    out += static_cast<char>(b);
        }
        ++i;
    }
    out += '"';
}

void AppendFloat(std::string& out, float value) {
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
    out += "0x";
    // Goes from the top four bits down, so leading zeros are kept and there are always 8 digits,
    // the width Value(DataFloat&) insists on. For 62.25, shift 28 yields 4, shift 24 yields 2, and
    // the whole is 0x42790000.
    for (int shift = 28; shift >= 0; shift -= 4) out += kHexDigits[(bits >> shift) & 0xF];
    out += ' ';
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    out.append(buf, r.ptr);
}

std::string DumpText(const DataContainer& c) {
    std::string out;
    // Only a guess for the reservation: 350 records reserve 64 + 350 * 48 = 16864 bytes. Longer
    // names or values just make the string grow later.
    std::size_t estimate = 64;
    auto add = [&](const auto& array) {
        if (array) estimate += array->size() * 48;
    };
    add(c.bools);
    add(c.ints);
    add(c.floats);
    add(c.strings);
    out.reserve(estimate);
    out += "version ";
    AppendInt(out, c.version);
    out += "\ncount ";
    AppendInt(out, c.count);
    out += '\n';
    AppendSection(out, "bools", "bool", c.bools);
    AppendSection(out, "ints", "int", c.ints);
    AppendSection(out, "floats", "float", c.floats);
    AppendSection(out, "strings", "string", c.strings);
    return out;
}

// ---------------------------------------------------------------- parsing

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

// Accepts lower case too, though the dump writes upper case. Callers must test for -1 before using
// the result as a digit.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Meant for one Run per object, since the cursor is never rewound. The lines and words are views
// into the caller's text, which must stay alive until Run returns; the strings in the result are
// copies.
class TextParser {
public:
    // Newlines plus one is exactly how many lines NextLine can step through, blank ones included:
    // "a\nb\n" counts 3, the last one empty. NextLine takes one off per step, so the unsigned
    // counter cannot wrap below zero.
    explicit TextParser(std::string_view text) : text_(text) {
        linesLeft_ = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    }

    TextParseResult Run() {
        TextParseResult result;
        // Filled separately and moved out only on success, so a half-read container never reaches
        // the caller.
        DataContainer c;
        if (ParseAll(c)) {
            result.container = std::move(c);
        } else {
            result.error = "line " + std::to_string(lineNo_) + ": " + error_;
            result.line = lineNo_;
        }
        return result;
    }

private:
    // The headers and sections must come in this order, and none may be left out. The count header
    // is stored as read and is not compared with the number of records. The final NextLine still
    // allows blank lines at the end.
    bool ParseAll(DataContainer& c) {
        if (!HeaderLine("version", c.version) || !HeaderLine("count", c.count)) return false;
        if (!Section("bools", "bool", c.bools) || !Section("ints", "int", c.ints) ||
            !Section("floats", "float", c.floats) || !Section("strings", "string", c.strings))
            return false;
        if (NextLine()) return Fail("unexpected line after the strings section");
        return true;
    }

    // Keeps the first reason if called again, and returns false so that callers can fail in one
    // statement.
    bool Fail(std::string why) {
        if (error_.empty()) error_ = std::move(why);
        return false;
    }

    // Moves to the next line that is not blank; false at the end of the text.
    bool NextLine() {
        // When next_ equals the size there is still one line to take, the empty one after a final
        // newline. A failed find is clamped to the size, which sets next_ to size + 1 and ends the
        // loop.
        while (next_ <= text_.size()) {
            const std::size_t end = std::min(text_.find('\n', next_), text_.size());
            // The carriage return and trailing spaces are cut off below, so CRLF text parses and
            // later tests against line_.size() see the real end of the content.
            line_ = text_.substr(next_, end - next_);
            next_ = end + 1;
            ++lineNo_;
            --linesLeft_;
            while (!line_.empty() && (line_.back() == '\r' || IsSpace(line_.back()))) line_.remove_suffix(1);
            col_ = 0;
            SkipSpaces();
            if (col_ < line_.size()) return true;
        }
        line_ = {};
        col_ = 0;
        return false;
    }

    bool RequireLine(std::string_view what) {
        if (NextLine()) return true;
        return Fail("the text ends where " + std::string(what) + " was expected");
    }

    void SkipSpaces() {
        while (col_ < line_.size() && IsSpace(line_[col_])) ++col_;
    }

    bool AtEnd() {
        SkipSpaces();
        return col_ >= line_.size();
    }

    // Gives an empty view at the end of the line instead of failing. Keyword and Int32 turn that
    // into an error, while the float reader relies on it for an absent decimal.
    std::string_view Word() {
        SkipSpaces();
        const std::size_t start = col_;
        while (col_ < line_.size() && !IsSpace(line_[col_])) ++col_;
        return line_.substr(start, col_ - start);
    }

    bool Keyword(std::string_view expected) {
        const std::string_view w = Word();
        if (w == expected) return true;
        return Fail("expected \"" + std::string(expected) + "\", found \"" + std::string(w) + "\"");
    }

    bool EndOfLine() {
        if (AtEnd()) return true;
        return Fail("unexpected text \"" + std::string(line_.substr(col_)) + "\"");
    }

    bool Int32(std::int32_t& v, std::string_view what) {
        const std::string_view w = Word();
        // from_chars stops at the first character it cannot use, so r.ptr has to be compared with
        // the end of the word: "12x" reads as 12 but is refused. 2147483648 is refused through
        // r.ec.
        const auto r = std::from_chars(w.data(), w.data() + w.size(), v);
        if (w.empty() || r.ec != std::errc() || r.ptr != w.data() + w.size())
            return Fail(std::string(what) + " must be a 32-bit integer, found \"" + std::string(w) + "\"");
        return true;
    }

    bool HeaderLine(std::string_view key, std::int32_t& v) {
        return RequireLine("\"" + std::string(key) + "\"") && Keyword(key) && Int32(v, key) && EndOfLine();
    }

    // A quoted string or `null`.
    bool Quoted(NullableString& out) {
        SkipSpaces();
        const std::string_view rest = line_.substr(col_);
        // A space or the line end must follow, so `nullx` falls through to the quote check and
        // fails there.
        if (rest.starts_with("null") && (rest.size() == 4 || IsSpace(rest[4]))) {
            col_ += 4;
            out.reset();
            return true;
        }
        if (rest.empty() || rest[0] != '"') return Fail("expected a quoted string or null");
        std::string s;
        ++col_;
        for (;;) {
            if (col_ >= line_.size()) return Fail("string not closed");
            const char c = line_[col_];
            if (c == '"') {
                ++col_;
                break;
            }
            const auto b = static_cast<std::uint8_t>(c);
            if (b < 0x20 || b == 0x7F) {
                std::string hex = "\\x";
                hex += kHexDigits[b >> 4];
                hex += kHexDigits[b & 0xF];
                return Fail("control character in a string; write it as " + hex);
            }
            if (b >= 0x80) {
                const std::size_t len = utf8::SequenceLength(reinterpret_cast<const std::uint8_t*>(line_.data()) + col_,
                                                             line_.size() - col_);
                // Raw bytes must be valid UTF-8, but the \x escape below has no such check; that
                // is how bytes dumped as not UTF-8 come back unchanged.
                if (len == 0) return Fail("invalid UTF-8 in a string");
                s.append(line_.substr(col_, len));
                col_ += len;
                continue;
            }
            if (c != '\\') {
                s += c;
                ++col_;
                continue;
            }
            if (col_ + 1 >= line_.size()) return Fail("string not closed");
            const char e = line_[col_ + 1];
            // Stepping over the backslash and its letter together keeps an escaped quote from
            // being taken for the closing one.
            col_ += 2;
            switch (e) {
                case '"': s += '"'; break;
                case '\\': s += '\\'; break;
                case 'n': s += '\n'; break;
                case 'r': s += '\r'; break;
                case 't': s += '\t'; break;
                case 'x': {
                    // The bounds are tested before each read, and a missing digit counts as -1
                    // just like a wrong one. For \xC3, hi is 12 and lo is 3, giving the byte 195.
                    const int hi = col_ < line_.size() ? HexValue(line_[col_]) : -1;
                    const int lo = col_ + 1 < line_.size() ? HexValue(line_[col_ + 1]) : -1;
                    if (hi < 0 || lo < 0) return Fail("\\x needs two hex digits");
                    s += static_cast<char>(hi * 16 + lo);
                    col_ += 2;
                    break;
                }
                default: return Fail(std::string("unknown escape \\") + e);
            }
        }
        // Without this, `"a"True` would be read as a name followed by a value.
        if (col_ < line_.size() && !IsSpace(line_[col_])) return Fail("text right after a closing quote");
        out = std::move(s);
        return true;
    }

    bool Value(DataBool& r) {
        const std::string_view w = Word();
        if (w == "True") {
            r.value = true;
        } else if (w == "False") {
            r.value = false;
        } else {
            return Fail("a bool value must be True or False, found \"" + std::string(w) + "\"");
        }
        return true;
    }

    bool Value(DataInt& r) { return Int32(r.value, "an int value"); }

    bool Value(DataFloat& r) {
        const std::string_view w = Word();
        std::uint32_t bits = 0;
        // The length is tested first, so w[0] and w[1] exist when they are read.
        bool ok = w.size() == 10 && w[0] == '0' && (w[1] == 'x' || w[1] == 'X');
        for (std::size_t i = 2; ok && i < w.size(); ++i) {
            const int h = HexValue(w[i]);
            // A bad digit makes h -1 and spoils bits, but ok is then false, so the loop stops and
            // the value is not stored.
            ok = h >= 0;
            bits = bits << 4 | static_cast<std::uint32_t>(h);
        }
        if (!ok) return Fail("a float value must be its bits as 0x and 8 hex digits, found \"" + std::string(w) + "\"");
        r.value = std::bit_cast<float>(bits);
        // Word may return nothing, so a hand-written line can leave the decimal out. A further
        // word is caught by EndOfLine in Section.
        Word();  // the decimal form, for people only
        return true;
    }

    bool Value(DataString& r) { return Quoted(r.value); }

    template <typename Record>
    bool Section(std::string_view section, std::string_view line, std::optional<RecordArray<Record>>& out) {
        if (!RequireLine("\"" + std::string(section) + "\"") || !Keyword(section)) return false;
        SkipSpaces();
        // NextLine has already trimmed the line, so the whole rest can be compared at once.
        if (line_.substr(col_) == "null") {
            out.reset();
            return true;
        }
        std::int32_t count;
        if (!Int32(count, section) || !EndOfLine()) return false;
        if (count < 0) return Fail(std::string(section) + " count is negative");
        // Has to come before the reserve below, so that a huge count in a short text fails instead
        // of allocating. linesLeft_ includes blank lines and is only an upper bound; RequireLine
        // still catches records that are missing.
        if (static_cast<std::size_t>(count) > linesLeft_)
            return Fail(std::string(section) + " announces " + std::to_string(count) + " records but only " +
                        std::to_string(linesLeft_) + " lines follow");
        // Summed over all four sections, so the limit holds for the container and not for each
        // array.
        total_ += static_cast<std::size_t>(count);
        if (total_ > kMaxSaveElements)
            return Fail("more than " + std::to_string(kMaxSaveElements) + " records in all");
        auto& records = out.emplace();
        records.reserve(static_cast<std::size_t>(count));
        for (std::int32_t i = 0; i < count; ++i) {
            if (!RequireLine("\"" + std::string(line) + "\" line " + std::to_string(i + 1) + " of " +
                             std::to_string(count)))
                return false;
            if (Word() != line) {
                return Fail("expected \"" + std::string(line) + "\" line " + std::to_string(i + 1) + " of " +
                            std::to_string(count) + " announced by \"" + std::string(section) + "\"");
            }
            NullableString name;
            if (!Quoted(name)) return false;
            // `string null` ends here and is a null element, while `string null null` goes on and
            // becomes a record whose name and value are both null.
            if (AtEnd()) {
                if (name) return Fail("missing value");
                records.emplace_back();  // a null element
                continue;
            }
            Record r;
            r.name = std::move(name);
            if (!Value(r) || !EndOfLine()) return false;
            records.emplace_back(std::move(r));
        }
        return true;
    }

    std::string_view text_;
    // Offset in text_ where the next line starts.
    std::size_t next_ = 0;
    std::string_view line_;
    std::size_t col_ = 0;
    int lineNo_ = 0;
    std::size_t linesLeft_ = 0;
    std::size_t total_ = 0;
    std::string error_;
};

}  // namespace

TextParseResult ParseText(std::string_view text) { return TextParser(text).Run(); }

}  // namespace persistence::save
