/*
 * Turns a daily run's record into text and back. The writer puts the headers and facts first, then
 * time steps, outside answers, clock readings and files, and the replay's events last. The reader
 * goes line by line, picks a case by the line's prefix and takes whatever it doesn't know as an
 * event. Free text is escaped so that it holds no blanks or line breaks, because both the line
 * split and the word split depend on that. Long values are cut into continuation lines, which
 * belong to the answer or file line just before them.
 */
#include "app/host/daily_record.h"

#include <algorithm>
#include <charconv>

#ifndef SPROUT_VERSION
// Used when the build doesn't define a version.
#define SPROUT_VERSION "0"
#endif

namespace app {

namespace {

constexpr std::string_view kInputHeader = "# sprout input v1";
// The reader refuses a text without this exact line, while the input header is merely skipped.
constexpr std::string_view kRecordHeader = "# sprout daily run v1";
constexpr size_t kChunk = 1000;  // far below the replay reader's 4 KiB line limit

bool StartsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

template <class T>
bool Number(std::string_view word, T& out) {
    // The whole word must be the number: "12x" fails because parsing stops early, and an empty
    // word or a value too large for T fails through `ec`.
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    return ec == std::errc() && end == word.data() + word.size();
}

// The words are views into `line`, so they last only as long as its text. Runs of blanks count as
// one gap and never give an empty word.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

// The shortest text that reads back to the same double.
std::string Shortest(double v) {
    // 64 characters are ample, as the shortest form of a double needs about 24 at most.
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

void Blob(std::string& out, std::string_view bytes) {
    // The bytes are escaped first and cut afterwards, so the limit holds for the written length.
    // Empty input writes no line at all.
    const std::string escaped = EscapeRecordText(bytes);
    for (size_t i = 0; i < escaped.size();) {
        const size_t rest = escaped.size() - i;
        size_t n = std::min(kChunk, rest);
        if (n < rest) {  // never split an escape
            // A '%' in escaped text always starts a three-character escape. With n = 1000, a '%'
            // at index 999 moves the cut to 999 and one at 998 moves it to 998; one at 997 just
            // fits. The escape then opens the next line whole.
            if (escaped[i + n - 1] == '%') n -= 1;
            else if (escaped[i + n - 2] == '%') n -= 2;
        }
        out += "#| ";
        out.append(escaped, i, n);
        out += '\n';
        i += n;
    }
}

}  // namespace

std::uint64_t DailyRecord::FrameCount() const {
    std::uint64_t n = 0;
    // Sums the run lengths, not the entries: runs of 1200 and 3 frames give 1203.
    for (const auto& [dt, count] : frameTimes) n += count;
    return n;
}

std::string BuildVersion() { return SPROUT_VERSION; }

// Names the target the build was compiled for, not the machine it runs on.
std::string BuildArch() {
#if defined(__x86_64__) || defined(_M_X64)
    return "x86_64";
#elif defined(__aarch64__) || defined(_M_ARM64)
    return "arm64";
#elif defined(__i386__) || defined(_M_IX86)
    return "x86";
#elif defined(__arm__)
    return "arm";
#else
    return "other";
#endif
}

std::string EscapeRecordText(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size());
    // The byte must be unsigned: a negative char would index outside kHex. A space becomes %20,
    // '%' becomes %25 and byte 0xC3 becomes %C3.
    for (unsigned char c : bytes) {
        if (c > 0x20 && c < 0x7f && c != '%') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// Takes hex digits in either case and passes other characters through as they are. On false, `out`
// holds what was decoded up to the damage.
bool UnescapeRecordText(std::string_view text, std::string& out) {
    out.clear();
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Both digits must be there: "%4" fails, while "%41" gives 4 * 16 + 1 = 65, an 'A'.
        if (i + 2 >= text.size()) return false;
        const int hi = hex(text[i + 1]), lo = hex(text[i + 2]);
        if (hi < 0 || lo < 0) return false;
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return true;
}

std::string WriteDailyRecord(const DailyRecord& r) {
    std::string out;
    out += kInputHeader;
    out += '\n';
    out += kRecordHeader;
    out += '\n';
    out += "# run:";
    for (const std::string& w : r.runArgs) out += " " + w;
    out += '\n';
    out += "# daily: board " + EscapeRecordText(r.board) + " seed " + std::to_string(r.seed) + '\n';
    out += "# build: version " + EscapeRecordText(r.version) + " arch " + EscapeRecordText(r.arch) + " platform " +
           EscapeRecordText(r.platform) + '\n';
    out += "# claim: loop " + std::to_string(r.loop) + " car " + std::to_string(r.car) + " kills " +
           std::to_string(r.kills) + '\n';
    for (const auto& [dt, count] : r.frameTimes) out += "#dt " + Shortest(dt) + " " + std::to_string(count) + '\n';
    for (const DailyRecord::Answer& a : r.answers) {
        const std::string value = EscapeRecordText(a.value);
        const std::string head = "#ext " + std::to_string(a.frame) + " " + EscapeRecordText(a.key);
        // The escaped length decides: 400 line breaks become 1200 characters and go to
        // continuation lines. An empty value stays here and leaves only a trailing blank, which
        // reads back as three words and so as an empty value.
        if (value.size() <= kChunk) {
            out += head + " " + value + '\n';
        } else {  // a long answer goes on over blob lines
            out += head + '\n';
            Blob(out, a.value);
        }
    }
    for (const auto& [frame, ticks] : r.clock) out += "#clock " + std::to_string(frame) + " " + std::to_string(ticks) + '\n';
    for (const DailyRecord::File& f : r.files) {
        // The name line and its bytes must stay together, since the reader gives continuation
        // lines to the latest file or answer.
        out += "#file " + EscapeRecordText(f.name) + '\n';
        Blob(out, f.bytes);
    }
    out += r.events;
    if (!out.empty() && out.back() != '\n') out += '\n';
    return out;
}

bool ReadDailyRecord(std::string_view text, DailyRecord& out, std::string& error) {
    out = DailyRecord();
    bool sawRecordHeader = false, sawClaim = false, sawDaily = false, sawBuild = false;
    // Points into the last element of `answers` or `files`. It stays valid because endBlob clears
    // it before any line that could grow those vectors is handled.
    std::string* blobTarget = nullptr;  // where "#|" lines go
    std::string blob;
    // Closes the open value, if there is one: the joined pieces are decoded in one go and moved to
    // their target. With no pieces the value is empty.
    auto endBlob = [&]() -> bool {
        if (!blobTarget) return true;
        std::string bytes;
        if (!UnescapeRecordText(blob, bytes)) return false;
        *blobTarget = std::move(bytes);
        blobTarget = nullptr;
        blob.clear();
        return true;
    };
    size_t lineNo = 0;
    for (size_t pos = 0; pos < text.size();) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        // Accepts text with CRLF line ends.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(lineNo) + ": " + why;
            return false;
        };
        if (StartsWith(line, "#| ")) {
            if (!blobTarget) return fail("a continuation line without a file or answer");
            blob.append(line.substr(3));
            continue;
        }
        // Any line that isn't a continuation ends the value before it, so this must come before
        // the cases below.
        if (!endBlob()) return fail("a damaged escape");
        if (line == kInputHeader) continue;
        if (line == kRecordHeader) {
            sawRecordHeader = true;
            continue;
        }
        const std::vector<std::string_view> w = Words(line);
        std::string decoded;
        if (StartsWith(line, "# run:")) {
            std::vector<std::string> args;
            // Words 0 and 1 are "#" and "run:", so the arguments start at 2. The word numbers in
            // the next cases are counted the same way.
            for (size_t i = 2; i < w.size(); ++i) args.emplace_back(w[i]);
            out.runArgs = std::move(args);
        } else if (StartsWith(line, "# daily:")) {
            if (w.size() != 6 || w[2] != "board" || w[4] != "seed" || !UnescapeRecordText(w[3], out.board) ||
                !Number(w[5], out.seed))
                return fail("expected \"# daily: board NAME seed N\"");
            sawDaily = true;
        } else if (StartsWith(line, "# build:")) {
            if (w.size() != 8 || w[2] != "version" || w[4] != "arch" || w[6] != "platform" ||
                !UnescapeRecordText(w[3], out.version) || !UnescapeRecordText(w[5], out.arch) ||
                !UnescapeRecordText(w[7], out.platform))
                return fail("expected \"# build: version V arch A platform P\"");
            sawBuild = true;
        } else if (StartsWith(line, "# claim:")) {
            if (w.size() != 8 || w[2] != "loop" || w[4] != "car" || w[6] != "kills" || !Number(w[3], out.loop) ||
                !Number(w[5], out.car) || !Number(w[7], out.kills))
                return fail("expected \"# claim: loop L car C kills K\"");
            sawClaim = true;
        } else if (StartsWith(line, "#dt ")) {
            double dt = 0;
            std::uint64_t count = 0;
            // Written as a negated range so that NaN, which from_chars can read, is refused too.
            if (w.size() != 3 || !Number(w[1], dt) || !Number(w[2], count) || !(dt >= 0 && dt <= 1) || count == 0)
                return fail("expected \"#dt SECONDS FRAMES\"");
            out.frameTimes.emplace_back(dt, count);
        } else if (StartsWith(line, "#ext ")) {
            DailyRecord::Answer a;
            if ((w.size() != 3 && w.size() != 4) || !Number(w[1], a.frame) || !UnescapeRecordText(w[2], a.key))
                return fail("expected \"#ext FRAME KEY [VALUE]\"");
            if (w.size() == 4 && !UnescapeRecordText(w[3], a.value)) return fail("a damaged escape");
            out.answers.push_back(std::move(a));
            // Without a fourth word, the value is what the continuation lines bring, or empty if
            // none follow.
            if (w.size() == 3) blobTarget = &out.answers.back().value;
        } else if (StartsWith(line, "#clock ")) {
            std::uint64_t frame = 0, ticks = 0;
            if (w.size() != 3 || !Number(w[1], frame) || !Number(w[2], ticks)) return fail("expected \"#clock FRAME TICKS\"");
            out.clock.emplace_back(frame, ticks);
        } else if (StartsWith(line, "#file ")) {
            DailyRecord::File f;
            if (w.size() != 2 || !UnescapeRecordText(w[1], f.name)) return fail("expected \"#file NAME\"");
            out.files.push_back(std::move(f));
            blobTarget = &out.files.back().bytes;
        } else {
            // Blank lines and unknown '#' lines land here too, and keep their order among the
            // events.
            out.events.append(line);
            out.events += '\n';
        }
    }
    // The text may end inside a value, with no further line to close it.
    if (!endBlob()) {
        error = "a damaged escape at the end";
        return false;
    }
    // Run arguments, time steps, answers, clock readings and files may all be missing; these four
    // lines may not.
    if (!sawRecordHeader || !sawDaily || !sawBuild || !sawClaim) {
        error = "not a daily run record (it needs \"# sprout daily run v1\", \"# daily:\", \"# build:\" and \"# claim:\")";
        return false;
    }
    return true;
}

}  // namespace app
