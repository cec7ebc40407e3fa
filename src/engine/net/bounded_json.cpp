/*
 * Measures bracket depth in one pass without recursion, then parses the text if it stays within
 * the cap.
 */
#include "engine/net/bounded_json.h"

namespace engine::net {

bool JsonNestingWithin(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With maxDepth 1, "[{}]" fails at the brace, where depth becomes 2. Bracket kinds are
            // not matched here; the parser rejects mismatched ones.
            if (++depth > maxDepth) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

std::optional<nlohmann::json> ParseBoundedJson(std::string_view body, int maxDepth) {
    if (!JsonNestingWithin(body, maxDepth)) return std::nullopt;
    // With exceptions off, bad input comes back as a discarded value.
    nlohmann::json parsed = nlohmann::json::parse(body.begin(), body.end(), nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded()) return std::nullopt;
    return parsed;
}

}  // namespace engine::net
