/*
 * Turns a DataContainer into compact JSON text and back. Writing appends straight to one string:
 * AppendList walks a list and the AppendValue overload for the record type supplies the value.
 * Reading parses the whole text first, then takes the two counters, the version check and the four
 * lists in that order. The read helpers return false after setting the error text, and the
 * container is handed out only when the last list has passed, so a refused copy yields no partial
 * data.
 */
#include "persistence/save/cloud_text.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <unordered_set>

#include "engine/object/type_info.h"
#include "persistence/save/save_utf8.h"

namespace persistence::save {
namespace {

// A literal without measuring it each time.
template <std::size_t N>
void Lit(std::string& out, const char (&text)[N]) {
    // N counts the literal's terminating zero, which must not reach the text.
    out.append(text, N - 1);
}

// Four digits, highest nibble first: 0xFFFD goes through shifts 12, 8, 4 and 0 and gives f, f, f,
// d.
void Hex4(std::string& out, std::uint32_t unit) {
    static constexpr char kHex[] = "0123456789abcdef";
    Lit(out, "\\u");
    for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(unit >> shift) & 0xF];
}

// Does no checking of its own: n must be the nonzero length SequenceLength returned for p. The
// bytes E2 82 AC give 0x2000 | 0x80 | 0x2C = 0x20AC.
std::uint32_t Decode(const std::uint8_t* p, std::size_t n) {
    if (n == 1) return p[0];
    if (n == 2) return (std::uint32_t(p[0] & 0x1F) << 6) | (p[1] & 0x3F);
    if (n == 3) return (std::uint32_t(p[0] & 0x0F) << 12) | (std::uint32_t(p[1] & 0x3F) << 6) | (p[2] & 0x3F);
    return (std::uint32_t(p[0] & 0x07) << 18) | (std::uint32_t(p[1] & 0x3F) << 12) | (std::uint32_t(p[2] & 0x3F) << 6) |
           (p[3] & 0x3F);
}

// An absent string becomes null and an empty one becomes a pair of quotes, so the two stay
// distinct in the text.
void AppendString(std::string& out, const NullableString& text) {
    if (!text) {
        Lit(out, "null");
        return;
    }
    out += '"';
    const auto* p = reinterpret_cast<const std::uint8_t*>(text->data());
    const std::size_t n = text->size();
    // The loop header does not advance i; each path through the body does, by the run, by one byte
    // or by a whole sequence.
    for (std::size_t i = 0; i < n;) {
        // Plain characters go over in runs.
        std::size_t run = i;
        while (run < n && p[run] >= 0x20 && p[run] < 0x80 && p[run] != '"' && p[run] != '\\') ++run;
        if (run > i) {
            out.append(text->data() + i, run - i);
            i = run;
            continue;
        }
        const std::uint8_t c = p[i];
        if (c < 0x80) {
            switch (c) {
                case '"': Lit(out, "\\\""); break;
                case '\\': Lit(out, "\\\\"); break;
                case '\n': Lit(out, "\\n"); break;
                case '\r': Lit(out, "\\r"); break;
                case '\t': Lit(out, "\\t"); break;
                case '\b': Lit(out, "\\b"); break;
                case '\f': Lit(out, "\\f"); break;
                default: Hex4(out, c);
            }
            ++i;
            continue;
        }
        const std::size_t len = utf8::SequenceLength(p + i, n - i);
        if (len == 0) {  // not UTF-8: the replacement character rather than bytes no reader accepts
            Hex4(out, 0xFFFD);
            // Steps over one byte only, so a valid character right after a bad byte is kept. Two
            // bad bytes in a row give two replacement characters.
            ++i;
            continue;
        }
        const std::uint32_t cp = Decode(p + i, len);
        if (cp >= 0x10000) {
            const std::uint32_t v = cp - 0x10000;
            Hex4(out, 0xD800 + (v >> 10));
            Hex4(out, 0xDC00 + (v & 0x3FF));
        } else {
            Hex4(out, cp);
        }
        i += len;
    }
    out += '"';
}

void AppendInt(std::string& out, std::int64_t v) {
    // The longest 64-bit value takes 20 characters with its sign, so the conversion always fits
    // and its error code needs no check.
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

void AppendFloat(std::string& out, float v) {
    if (!std::isfinite(v)) {  // JSON has no such numbers
        out += '0';
        return;
    }
    char buf[32];
    // Without a precision, to_chars gives the shortest text that identifies the float: 0.1f
    // becomes 0.1 and 2.0f becomes 2, without a decimal point.
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

void AppendValue(std::string& out, const DataBool& r) { if (r.value) Lit(out, "true");
    else Lit(out, "false"); }
void AppendValue(std::string& out, const DataInt& r) { AppendInt(out, r.value); }
void AppendValue(std::string& out, const DataFloat& r) { AppendFloat(out, r.value); }
void AppendValue(std::string& out, const DataString& r) { AppendString(out, r.value); }

template <class Record>
void AppendList(std::string& out, const char* key, const std::optional<RecordArray<Record>>& list) {
    Lit(out, ",\"");
    // The key is not escaped, so it has to be plain text without quotes or backslashes, as the
    // four names passed by WriteCloudText are.
    out += key;
    Lit(out, "\":");
    if (!list) {
        Lit(out, "null");
        return;
    }
    out += '[';
    bool first = true;
    for (const auto& r : *list) {
        if (!first) out += ',';
        first = false;
        if (!r) {
            Lit(out, "null");
            continue;
        }
        Lit(out, "{\"name\":");
        AppendString(out, r->name);
        Lit(out, ",\"value\":");
        AppendValue(out, *r);
        out += '}';
    }
    out += ']';
}

using engine::json;

bool ReadValue(const json& v, DataBool& r) {
    if (!v.is_boolean()) return false;
    r.value = v.get<bool>();
    return true;
}
bool ReadValue(const json& v, DataInt& r) {
    // A number written as 3.0 parses as a float and is refused here; 3000000000 is an integer but
    // fails the 32-bit range below.
    if (!v.is_number_integer()) return false;
    const std::int64_t i = v.get<std::int64_t>();
    if (i < INT32_MIN || i > INT32_MAX) return false;
    r.value = static_cast<std::int32_t>(i);
    return true;
}
bool ReadValue(const json& v, DataFloat& r) {
    // Integers have to be accepted too, because AppendFloat writes a whole value such as 2.0f as
    // 2.
    if (!v.is_number()) return false;
    r.value = static_cast<float>(v.get<double>());
    return true;
}
bool ReadValue(const json& v, DataString& r) {
    if (v.is_null()) {
        r.value.reset();
        return true;
    }
    if (!v.is_string()) return false;
    r.value = v.get<std::string>();
    return true;
}

template <class Record>
bool ReadList(const json& doc, const char* key, std::optional<RecordArray<Record>>& out, int& dropped,
              std::string& error) {
    auto it = doc.find(key);
    if (it == doc.end() || it->is_null()) {
        out = RecordArray<Record>{};  // a missing list reads as empty
        return true;
    }
    if (!it->is_array()) {
        error = std::string("\"") + key + "\" is not a list";
        return false;
    }
    RecordArray<Record> records;
    // Local to one call, so the same name may occur in "ints" and again in "floats".
    std::unordered_set<std::string> seen;
    for (const json& item : *it) {
        if (item.is_null()) continue;  // nothing to keep
        if (!item.is_object()) {
            error = std::string("an entry of \"") + key + "\" is not an object";
            return false;
        }
        auto name = item.find("name");
        auto value = item.find("value");
        if (name == item.end() || !name->is_string() || value == item.end()) {
            error = std::string("an entry of \"") + key + "\" has no name or value";
            return false;
        }
        Record record;
        record.name = name->get<std::string>();
        if (!ReadValue(*value, record)) {
            error = std::string("the value of \"") + *record.name + "\" in \"" + key + "\" has the wrong type";
            return false;
        }
        // Tested after the value was read, so a repeated name with a value of the wrong type still
        // refuses the copy instead of being counted as dropped.
        if (!seen.insert(*record.name).second) {
            ++dropped;
            continue;
        }
        records.emplace_back(std::move(record));
    }
    out = std::move(records);
    return true;
}

bool ReadCounter(const json& doc, const char* key, std::int32_t& out, std::string& error) {
    // Unlike a list, a counter has no default: when it is missing, the copy is refused.
    auto it = doc.find(key);
    if (it == doc.end() || !it->is_number_integer() || it->get<std::int64_t>() < INT32_MIN ||
        it->get<std::int64_t>() > INT32_MAX) {
        error = std::string("\"") + key + "\" is missing or not a 32-bit integer";
        return false;
    }
    out = static_cast<std::int32_t>(it->get<std::int64_t>());
    return true;
}

}  // namespace

void WriteCloudText(const DataContainer& c, std::string& out) {
    out.clear();
    Lit(out, "{\"version\":");
    AppendInt(out, c.version);
    Lit(out, ",\"count\":");
    AppendInt(out, c.count);
    AppendList(out, "bools", c.bools);
    AppendList(out, "ints", c.ints);
    AppendList(out, "floats", c.floats);
    AppendList(out, "strings", c.strings);
    out += '}';
}

CloudReadResult ReadCloudText(const std::vector<std::uint8_t>& bytes, std::int32_t minVersion) {
    CloudReadResult result;
    // Checked before parsing, so an oversized copy costs no parse. The limit is 4 << 20 = 4194304
    // bytes, and a copy of exactly that size still passes.
    if (bytes.size() > kMaxCloudBytes) {
        result.error = "the copy is " + std::to_string(bytes.size()) + " bytes, more than " +
                       std::to_string(kMaxCloudBytes);
        return result;
    }
    // With exceptions off, a syntax error comes back as a discarded value, which the next test
    // turns into an ordinary refusal.
    const json doc = json::parse(bytes.begin(), bytes.end(), nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded() || !doc.is_object()) {
        result.error = "the copy is not a JSON object";
        return result;
    }
    DataContainer c;
    // The short-circuit stops at the first failure, so its message is not overwritten by a later
    // one. The lists below are chained in the same way.
    if (!ReadCounter(doc, "version", c.version, result.error) || !ReadCounter(doc, "count", c.count, result.error))
        return result;
    if (c.version < minVersion) {
        result.error = "the copy has data version " + std::to_string(c.version) + ", older than " +
                       std::to_string(minVersion);
        return result;
    }
    int dropped = 0;
    if (!ReadList(doc, "bools", c.bools, dropped, result.error) || !ReadList(doc, "ints", c.ints, dropped, result.error) ||
        !ReadList(doc, "floats", c.floats, dropped, result.error) ||
        !ReadList(doc, "strings", c.strings, dropped, result.error))
        return result;
    result.droppedDuplicates = dropped;
    // Set last, since ok() means nothing more than that a container is present.
    result.container = std::move(c);
    return result;
}

}  // namespace persistence::save
