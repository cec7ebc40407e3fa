/*
 * Turns replay text into events and checkpoints and back, and keeps the part hashes that
 * checkpoints are deltas against. ParseReplay walks the text line by line: checkpoint lines go to
 * ParseCheckpoint and ParseCheckpointParts, other lines are cut by SplitWords and read by
 * LineParser, and an error string left empty marks a good line. AppendReplayLine and
 * AppendCheckpointLine write the same grammar, so a change on one side needs its match on the
 * other. CheckpointParts carries state between calls: Record and Apply must see checkpoints in
 * order, since each builds on the one before.
 */
#include "engine/input/replay_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/base/log.h"

namespace engine::input {
namespace {

// Splits one line into words, dropping a trailing "# comment".
struct Words {
    // Views into the line being parsed, not copies, so the text must outlive them.
    std::vector<std::string_view> items;
    size_t size() const { return items.size(); }
    // Past the end this gives an empty word, so the parser can look at w_[3] of a shorter line and
    // report it as missing without a size check first.
    std::string_view operator[](size_t i) const { return i < items.size() ? items[i] : std::string_view{}; }
};

Words SplitWords(std::string_view line) {
    Words w;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        // A '#' opens a comment only where a word would begin: "5 key down Z # jump" gives four
        // words, while "a#b" stays one word.
        if (i >= line.size() || line[i] == '#') break;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        w.items.push_back(line.substr(start, i - start));
    }
    return w;
}

bool ParseUInt(std::string_view s, std::uint64_t& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // from_chars stops at the first character it cannot use, so the end check is what turns down
    // "12x", which would otherwise read as 12.
    return ec == std::errc() && end == s.data() + s.size() && !s.empty();
}

bool ParseInt(std::string_view s, std::int64_t& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && !s.empty();
}

bool ParseFloat(std::string_view s, float& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // from_chars also accepts "inf" and "nan". A NaN would slip through the later range checks,
    // because comparing it with either bound is false, so it has to be stopped here.
    return ec == std::errc() && end == s.data() + s.size() && !s.empty() && std::isfinite(out);
}

// Each ParseX sets `error` and returns false on a bad line.
class LineParser {
public:
    // Holds references only: the words, the event and the error string must outlive the parser.
    // ParseReplay uses it as a temporary within one statement.
    LineParser(const Words& w, RawEvent& e, std::string& error) : w_(w), e_(e), error_(error) {}

    // Starts at word 1, as ParseReplay has already read the frame from word 0. On failure the
    // event may be half filled, so the caller must drop it.
    bool Parse() {
        std::string_view device = w_[1];
        if (device == "key") return Key();
        if (device == "mouse") return Mouse();
        if (device == "pad") return Pad();
        if (device == "touch") return Touch();
        if (device.empty()) return Fail("missing device after the frame number");
        return Fail("unknown device '" + std::string(device) + "' (expected key, mouse, pad or touch)");
    }

private:
    bool Fail(std::string message) {
        error_ = std::move(message);
        return false;
    }
    // The count takes in the frame number and the device: "12 key down Z" is 4 words. n must be at
    // least 1, since the message quotes the last expected word.
    bool ExpectCount(size_t n) {
        if (w_.size() == n) return true;
        return Fail(w_.size() < n ? "missing words" : "unexpected words after '" + std::string(w_[n - 1]) + "'");
    }
    bool DownUp(std::string_view word, bool& down) {
        if (word == "down") { down = true; return true; }
        if (word == "up") { down = false; return true; }
        return Fail("expected 'down' or 'up', got '" + std::string(word) + "'");
    }
    bool Float(std::string_view word, float& out, const char* what) {
        if (ParseFloat(word, out)) return true;
        return Fail(std::string("bad ") + what + " '" + std::string(word) + "'");
    }
    bool Unit(std::string_view word, float& out, const char* what) {
        if (!Float(word, out, what)) return false;
        if (out < 0 || out > 1) return Fail(std::string(what) + " must be within 0..1, got '" + std::string(word) + "'");
        return true;
    }

    bool Key() {
        bool down = false;
        if (!ExpectCount(4) || !DownUp(w_[2], down)) return false;
        auto key = KeyFromName(w_[3]);
        if (!key) return Fail("unknown key '" + std::string(w_[3]) + "'");
        e_.type = down ? RawEventType::KeyDown : RawEventType::KeyUp;
        e_.key = *key;
        return true;
    }

    bool Mouse() {
        std::string_view verb = w_[2];
        size_t n = w_.size();
        // A last word "touch" marks a mouse event made from a touch. It is taken off the count, so
        // "5 mouse move 10 20 touch" has 6 words but passes the check for 5.
        bool touch = n > 0 && w_[n - 1] == "touch";
        if (touch) --n;
        e_.fromTouch = touch;
        if (verb == "move" || verb == "wheel") {
            if (n != 5) return Fail(n < 5 ? "missing words" : "unexpected words after the position");
            e_.type = verb == "move" ? RawEventType::MouseMove : RawEventType::MouseWheel;
            return Float(w_[3], e_.x, "x") && Float(w_[4], e_.y, "y");
        }
        bool down = false;
        if (!DownUp(verb, down)) return false;
        if (n != 4) return Fail(n < 4 ? "missing mouse button" : "unexpected words after the mouse button");
        auto button = MouseButtonFromName(w_[3]);
        if (!button) return Fail("unknown mouse button '" + std::string(w_[3]) + "'");
        e_.type = down ? RawEventType::MouseDown : RawEventType::MouseUp;
        e_.mouseButton = *button;
        return true;
    }

    bool Pad() {
        std::int64_t slot = 0;
        // The slot is read as a signed 64-bit number and checked before it is narrowed to int, so
        // "-1" and huge values fail the range test instead of wrapping into a valid slot.
        if (!ParseInt(w_[2], slot) || slot < 0 || slot >= kMaxPads)
            return Fail("bad pad slot '" + std::string(w_[2]) + "' (0.." + std::to_string(kMaxPads - 1) + ")");
        e_.pad = static_cast<int>(slot);
        std::string_view verb = w_[3];
        if (verb == "added") {
            e_.type = RawEventType::PadAdded;
            // The kind may be left out; the event then keeps its default, Gamepad.
            if (w_.size() >= 5) {
                if (w_[4] == "gamepad") e_.padKind = PadKind::Gamepad;
                else if (w_[4] == "joystick") e_.padKind = PadKind::Joystick;
                else return Fail("expected 'gamepad' or 'joystick', got '" + std::string(w_[4]) + "'");
                // The name is the rest of the line, joined again with single spaces, so a run of
                // blanks inside a name comes back as one space.
                for (size_t i = 5; i < w_.size(); ++i) {
                    if (!e_.name.empty()) e_.name += ' ';
                    e_.name += w_[i];
                }
            }
            return true;
        }
        if (verb == "removed") {
            e_.type = RawEventType::PadRemoved;
            return ExpectCount(4);
        }
        if (verb == "button") {
            bool down = false;
            if (!ExpectCount(6) || !DownUp(w_[4], down)) return false;
            auto button = PadButtonFromName(w_[5]);
            if (!button) return Fail("unknown pad button '" + std::string(w_[5]) + "'");
            e_.type = down ? RawEventType::PadButtonDown : RawEventType::PadButtonUp;
            e_.padButton = *button;
            return true;
        }
        if (verb == "axis") {
            if (!ExpectCount(6)) return false;
            auto axis = PadAxisFromName(w_[4]);
            if (!axis) return Fail("unknown pad axis '" + std::string(w_[4]) + "'");
            if (!Float(w_[5], e_.value, "axis value")) return false;
            if (e_.value < -1 || e_.value > 1) return Fail("axis value must be within -1..1, got '" + std::string(w_[5]) + "'");
            e_.type = RawEventType::PadAxisMotion;
            e_.padAxis = *axis;
            return true;
        }
        if (verb.empty()) return Fail("missing pad event (added, removed, button or axis)");
        return Fail("unknown pad event '" + std::string(verb) + "'");
    }

    bool Touch() {
        // Unlike pad slots, finger ids have no range limit here: a negative id is accepted as long
        // as it fits in 64 bits.
        if (!ParseInt(w_[2], e_.finger)) return Fail("bad finger id '" + std::string(w_[2]) + "'");
        std::string_view verb = w_[3];
        if (verb == "down" || verb == "move") {
            e_.type = verb == "down" ? RawEventType::TouchDown : RawEventType::TouchMove;
            // The count is checked before the coordinates, so a line with one missing is reported
            // as "missing words" and not as a bad number.
            return ExpectCount(6) && Unit(w_[4], e_.x, "touch x") && Unit(w_[5], e_.y, "touch y");
        }
        if (verb == "up") {
            e_.type = RawEventType::TouchUp;
            return ExpectCount(4);
        }
        if (verb.empty()) return Fail("missing touch event (down, move or up)");
        return Fail("unknown touch event '" + std::string(verb) + "'");
    }

    const Words& w_;
    RawEvent& e_;
    std::string& error_;
};

// Error texts quote the file's words: keep them printable and short in the log.
std::string Printable(std::string text) {
    constexpr size_t kMax = 160;
    // Cutting comes first, so a long text ends up as 160 bytes plus the three dots.
    if (text.size() > kMax) text = text.substr(0, kMax) + "...";
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) c = '?';
    return text;
}

void AppendFloat(std::string& out, float v) {
    char buf[32];
    // Shortest text that reads back as the same float, so replays are exact.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    // Still writes a word, because the parser counts words and would reject a line with a
    // coordinate missing.
    if (ec != std::errc()) { out += '0'; return; }
    out.append(buf, end);
}

// Checkpoint keys are object paths: free text. A space, tab, '=', '%',
// control character or leading '-' is written as %XX so a key is one word.
void AppendKey(std::string& out, std::string_view key) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (size_t i = 0; i < key.size(); ++i) {
        const auto c = static_cast<unsigned char>(key[i]);
        // "Worm 1" becomes "Worm%201". '%' is escaped too, or a key that really contains "%20"
        // would read back with a space. '-' matters only in front, where it marks a removed key.
        // Bytes from 0x80 up pass through unchanged.
        if (c <= 0x20 || c == 0x7f || c == '=' || c == '%' || (i == 0 && c == '-')) {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
}

// Undoes AppendKey. An empty key is refused, so a lone "-" or a part that starts with '=' is a bad
// word. On failure `out` may hold the start of the key.
bool ParseKey(std::string_view word, std::string& out) {
    out.clear();
    for (size_t i = 0; i < word.size(); ++i) {
        if (word[i] != '%') {
            out += word[i];
            continue;
        }
        unsigned value = 0;
        // Both digits must be inside the word. For "%2", i is 0 and the size is 2, so it is
        // refused here, before from_chars is given a range that runs past the end.
        if (i + 2 >= word.size()) return false;
        auto [end, ec] = std::from_chars(word.data() + i + 1, word.data() + i + 3, value, 16);
        if (ec != std::errc() || end != word.data() + i + 3) return false;
        out += static_cast<char>(value);
        i += 2;
    }
    return !out.empty();
}

template <class T>
bool ParseHex(std::string_view s, size_t digits, T& out) {
    // The exact length catches a hash that was cut short. It also rules out overflow: callers ask
    // for 16 digits with a 64-bit value and 8 digits with a 32-bit one.
    if (s.size() != digits) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out, 16);
    return ec == std::errc() && end == s.data() + s.size();
}

void AppendHex(std::string& out, std::uint64_t v, int digits) {
    // Room for 16 digits and the closing zero byte. Leading zeros are written because ParseHex
    // wants a fixed length: 0x1f at 8 digits is "0000001f".
    char buf[17];
    std::snprintf(buf, sizeof buf, "%0*llx", digits, static_cast<unsigned long long>(v));
    out += buf;
}

// A checkpoint line splits on blanks only: keys may hold '#' ("Worm#1").
std::vector<std::string_view> SplitBlanks(std::string_view line) {
    std::vector<std::string_view> w;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size()) break;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        w.push_back(line.substr(start, i - start));
    }
    return w;
}

// The mark must be a whole word, after optional blanks. That keeps "#check" from matching a
// "#check+" line, and leaves something like "#checked" an ordinary comment.
bool StartsWithMark(std::string_view line, std::string_view mark) {
    size_t i = line.find_first_not_of(" \t");
    if (i == std::string_view::npos) return false;
    line.remove_prefix(i);
    return line.starts_with(mark) &&
           (line.size() == mark.size() || line[mark.size()] == ' ' || line[mark.size()] == '\t');
}
bool IsCheckpointLine(std::string_view line) { return StartsWithMark(line, kCheckpointMark); }
bool IsCheckpointMoreLine(std::string_view line) { return StartsWithMark(line, kCheckpointMoreMark); }

// The parts and gone keys in words[first...]; sets `error` on a bad word.
void ParseCheckpointParts(const std::vector<std::string_view>& w, size_t first, ReplayCheckpoint& cp,
                          std::string& error);

// Sets `error` on a bad line.
void ParseCheckpoint(std::string_view line, ReplayCheckpoint& cp, std::string& error) {
    const std::vector<std::string_view> w = SplitBlanks(line);
    // The three words are the mark itself, the frame and the hash. Parts are optional: a
    // checkpoint where nothing changed has none.
    if (w.size() < 3) {
        error = "a checkpoint needs a frame and a state hash";
        return;
    }
    if (!ParseUInt(w[1], cp.frame)) {
        error = "bad checkpoint frame '" + std::string(w[1]) + "'";
        return;
    }
    if (!ParseHex(w[2], 16, cp.total)) {
        error = "bad checkpoint hash '" + std::string(w[2]) + "' (16 hex digits)";
        return;
    }
    // Parts begin at word 3 here; on a "#check+" line they begin at word 1, right after the mark.
    ParseCheckpointParts(w, 3, cp, error);
}

void ParseCheckpointParts(const std::vector<std::string_view>& w, size_t first, ReplayCheckpoint& cp,
                          std::string& error) {
    std::string key;
    for (size_t i = first; i < w.size(); ++i) {
        std::string_view word = w[i];
        // A leading '-' can be trusted to mean "removed", because AppendKey writes a key's own
        // leading '-' as %2D.
        if (word.starts_with('-')) {
            if (!ParseKey(word.substr(1), key)) {
                error = "bad checkpoint key '" + std::string(word) + "'";
                return;
            }
            cp.removed.push_back(key);
            continue;
        }
        // AppendKey writes an '=' inside a key as %3D, so in a written line the '=' found here is
        // the one before the hash.
        const size_t eq = word.rfind('=');
        CheckpointPart part;
        if (eq == std::string_view::npos || !ParseKey(word.substr(0, eq), part.key) ||
            !ParseHex(word.substr(eq + 1), 8, part.hash)) {
            error = "bad checkpoint part '" + std::string(word) + "' (expected KEY=8 hex digits or -KEY)";
            return;
        }
        cp.changed.push_back(std::move(part));
    }
}

}  // namespace

ReplayScript ParseReplay(std::string_view text, std::string_view sourceName) {
    ReplayScript script;
    std::uint64_t lastFrame = 0;
    int lineNumber = 0;
    size_t pos = 0;
    // Uses <= so that an empty last line is still visited. The loop ends through the breaks on end
    // == text.size(), which also cover a last line without a newline.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Both checkpoint tests must run before SplitWords, which would take these lines for
        // comments and drop them.
        if (IsCheckpointMoreLine(line)) {
            std::string error;
            if (script.checkpoints.empty()) error = "a \"#check+\" line goes on a checkpoint, but none came before it";
            else ParseCheckpointParts(SplitBlanks(line), 1, script.checkpoints.back(), error);
            if (!error.empty()) {
                error = Printable(std::move(error));
                log::Warning(std::string(sourceName) + ":" + std::to_string(lineNumber) + ": " + error +
                             "; line skipped");
                script.errors.push_back({lineNumber, std::move(error)});
            }
            if (end == text.size()) break;
            continue;
        }
        if (IsCheckpointLine(line)) {
            std::string error;
            ReplayCheckpoint cp;
            ParseCheckpoint(line, cp, error);
            // Stricter than for events: two checkpoints may not share a frame. The comparison is
            // with the last checkpoint kept, so a rejected one does not block those after it.
            if (error.empty() && !script.checkpoints.empty() && cp.frame <= script.checkpoints.back().frame)
                error = "checkpoint frame " + std::to_string(cp.frame) + " comes after checkpoint frame " +
                        std::to_string(script.checkpoints.back().frame) + " (checkpoint frames must increase)";
            if (error.empty()) {
                script.checkpoints.push_back(std::move(cp));
            } else {
                error = Printable(std::move(error));
                log::Warning(std::string(sourceName) + ":" + std::to_string(lineNumber) + ": " + error +
                             "; checkpoint skipped");
                script.errors.push_back({lineNumber, std::move(error)});
            }
            if (end == text.size()) break;
            continue;
        }
        Words w = SplitWords(line);
        if (w.size() == 0) {
            if (end == text.size()) break;
            continue;
        }

        std::string error;
        ScriptedEvent ev;
        if (!ParseUInt(w[0], ev.frame)) {
            error = "expected a frame number, got '" + std::string(w[0]) + "'";
        } else if (ev.frame < lastFrame) {
            error = "frame " + std::to_string(ev.frame) + " comes after frame " + std::to_string(lastFrame) +
                    " (frames must not decrease)";
        } else {
            LineParser(w, ev.event, error).Parse();
        }
        if (error.empty()) {
            // Only a good line moves lastFrame. If "900 key down Zz" is skipped for its unknown
            // key, a following line for frame 12 is still accepted. Equal frames are fine, as one
            // frame can have many events.
            lastFrame = ev.frame;
            script.events.push_back(std::move(ev));
        } else {
            error = Printable(std::move(error));
            log::Warning(std::string(sourceName) + ":" + std::to_string(lineNumber) + ": " + error + "; line skipped");
            script.errors.push_back({lineNumber, std::move(error)});
        }
        if (end == text.size()) break;
    }
    return script;
}

void AppendReplayLine(std::string& out, std::uint64_t frame, const RawEvent& e) {
    out += std::to_string(frame);
    switch (e.type) {
        case RawEventType::KeyDown: out += " key down "; out += KeyName(e.key); break;
        case RawEventType::KeyUp: out += " key up "; out += KeyName(e.key); break;
        case RawEventType::MouseMove:
        case RawEventType::MouseWheel:
            out += e.type == RawEventType::MouseMove ? " mouse move " : " mouse wheel ";
            AppendFloat(out, e.x);
            out += ' ';
            AppendFloat(out, e.y);
            break;
        case RawEventType::MouseDown:
        case RawEventType::MouseUp:
            out += e.type == RawEventType::MouseDown ? " mouse down " : " mouse up ";
            out += MouseButtonName(e.mouseButton);
            break;
        case RawEventType::PadAdded:
            out += " pad " + std::to_string(e.pad) + " added ";
            out += e.padKind == PadKind::Gamepad ? "gamepad" : "joystick";
            if (!e.name.empty()) {
                // Names are free text: keep them on one line and free of comment marks.
                out += ' ';
                // This changes the name for good: "Pad #2" is written, and read back, as "Pad _2".
                // Left in, the '#' would start a comment and the parser would lose the rest.
                for (char c : e.name) out += (c == '#' || c == '\n' || c == '\r' || c == '\t') ? '_' : c;
            }
            break;
        case RawEventType::PadRemoved: out += " pad " + std::to_string(e.pad) + " removed"; break;
        case RawEventType::PadButtonDown:
        case RawEventType::PadButtonUp:
            out += " pad " + std::to_string(e.pad) + (e.type == RawEventType::PadButtonDown ? " button down " : " button up ");
            out += PadButtonName(e.padButton);
            break;
        case RawEventType::PadAxisMotion:
            out += " pad " + std::to_string(e.pad) + " axis ";
            out += PadAxisName(e.padAxis);
            out += ' ';
            AppendFloat(out, e.value);
            break;
        case RawEventType::TouchUp: out += " touch " + std::to_string(e.finger) + " up"; break;
        case RawEventType::TouchDown:
        case RawEventType::TouchMove:
            out += " touch " + std::to_string(e.finger);
            out += e.type == RawEventType::TouchDown ? " down " : " move ";
            AppendFloat(out, e.x);
            out += ' ';
            AppendFloat(out, e.y);
            break;
    }
    // Goes last, where LineParser::Mouse looks for it. Limited to mouse events, as on other lines
    // the word would be an error or become part of a pad name.
    if (e.fromTouch && (e.type == RawEventType::MouseMove || e.type == RawEventType::MouseDown ||
                        e.type == RawEventType::MouseUp || e.type == RawEventType::MouseWheel))
        out += " touch";
}

std::string FormatReplay(const std::vector<ScriptedEvent>& events) {
    // The header starts with '#', so ParseReplay passes over it as a comment.
    std::string out(kReplayHeader);
    out += '\n';
    for (const ScriptedEvent& ev : events) {
        AppendReplayLine(out, ev.frame, ev.event);
        out += '\n';
    }
    return out;
}

void AppendCheckpointLine(std::string& out, const ReplayCheckpoint& cp) {
    // `out` may already hold earlier lines, so lengths are measured from where this line starts.
    size_t lineStart = out.size();
    out += kCheckpointMark;
    out += ' ';
    out += std::to_string(cp.frame);
    out += ' ';
    AppendHex(out, cp.total, 16);
    std::string word;
    auto add = [&](const std::string& w) {
        // The 1 is the space before the word. With 2040 bytes on the line, a 7-byte word just fits
        // (2048), and a 10-byte word (2051) moves to a new "#check+" line. Words are never split.
        if (out.size() - lineStart + 1 + w.size() > kCheckpointLineBytes) {
            out += '\n';
            lineStart = out.size();
            out += kCheckpointMoreMark;
        }
        out += ' ';
        out += w;
    };
    for (const CheckpointPart& p : cp.changed) {
        word.clear();
        AppendKey(word, p.key);
        word += '=';
        AppendHex(word, p.hash, 8);
        add(word);
    }
    for (const std::string& key : cp.removed) {
        word = "-";
        AppendKey(word, key);
        add(word);
    }
}

// With a state of A=1, B=2 and parts A=1, C=3, `changed` gets C and `removed` gets B. On the first
// call the state is empty, so each part counts as changed.
ReplayCheckpoint CheckpointParts::Record(std::uint64_t frame, std::uint64_t total,
                                         const std::vector<CheckpointPart>& parts) {
    ReplayCheckpoint cp;
    cp.frame = frame;
    cp.total = total;
    std::unordered_map<std::string, std::uint32_t> now;
    now.reserve(parts.size());
    for (const CheckpointPart& p : parts) {
        auto it = hashes_.find(p.key);
        if (it == hashes_.end() || it->second != p.hash) cp.changed.push_back(p);
        now.emplace(p.key, p.hash);
    }
    for (const auto& [key, hash] : hashes_)
        if (!now.contains(key)) cp.removed.push_back(key);
    // Map order is no order: keep the file the same from run to run.
    std::sort(cp.removed.begin(), cp.removed.end());
    // Must come after both loops, which still compare with the previous state.
    hashes_ = std::move(now);
    return cp;
}

// Each checkpoint holds only changes, so they must be applied one by one in file order; leaving
// one out would leave old hashes in the state.
void CheckpointParts::Apply(const ReplayCheckpoint& cp) {
    for (const std::string& key : cp.removed) hashes_.erase(key);
    for (const CheckpointPart& p : cp.changed) hashes_[p.key] = p.hash;
}

// Hashes and missing parts in `actual` order come first; keys that only the state has are looked
// for after that. `out` is written only when the result is true.
bool CheckpointParts::FirstDifference(const std::vector<CheckpointPart>& actual, Difference& out) const {
    for (const CheckpointPart& p : actual) {
        auto it = hashes_.find(p.key);
        if (it != hashes_.end() && it->second == p.hash) continue;
        out = {p.key, true, it != hashes_.end(), p.hash, it != hashes_.end() ? it->second : 0};
        return true;
    }
    // The loop above found each actual key in the state with the same hash, so with distinct keys
    // an equal count means equal sets.
    if (actual.size() == hashes_.size()) return false;  // every key matched one of ours
    std::unordered_map<std::string_view, bool> have;
    for (const CheckpointPart& p : actual) have.emplace(p.key, true);
    // Takes the smallest missing key, since map order may vary and the same mismatch should give
    // the same report.
    const std::string* first = nullptr;
    for (const auto& [key, hash] : hashes_)
        if (!have.contains(key) && (!first || key < *first)) first = &key;
    // Reached when the counts differ only because `actual` repeats a key: nothing is missing then.
    if (!first) return false;
    out = {*first, false, true, 0, hashes_.at(*first)};
    return true;
}

}  // namespace engine::input
