#include "platform/sdk/user_name.h"

#include "engine/base/utf8.h"

namespace platform::sdk {
namespace {

// C0, DEL and C1 controls, the line and paragraph separators, and the
// bidirectional embeddings, overrides and isolates (which could turn the
// rest of a row around).
bool Dropped(char32_t cp) {
    if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) return true;
    if (cp == 0x2028 || cp == 0x2029) return true;
    if (cp >= 0x202A && cp <= 0x202E) return true;
    if (cp >= 0x2066 && cp <= 0x2069) return true;
    return false;
}

}  // namespace

std::string PlainUserName(std::string_view raw) {
    std::string out;
    out.reserve(raw.size() < 4 * kMaxUserNameLength ? raw.size() : 4 * kMaxUserNameLength);
    std::size_t kept = 0;
    std::size_t pos = 0;
    while (pos < raw.size() && kept < kMaxUserNameLength) {
        const char32_t cp = engine::utf8::DecodeNext(raw, pos);
        if (Dropped(cp)) continue;
        engine::utf8::Append(out, cp);
        ++kept;
    }
    return out;
}

}  // namespace platform::sdk
