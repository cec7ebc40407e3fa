#pragma once
// JSON from outside the game, parsed with a cap on its nesting: the depth is
// measured before the (recursive) parser sees the text, so a hostile body can
// neither make it recurse far nor throw.
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine::net {

// True when no array or object in `text` nests deeper than `maxDepth` (the
// outermost counts 1); brackets inside strings do not count.
bool JsonNestingWithin(std::string_view text, int maxDepth);

// `body` parsed; nullopt when it is invalid JSON or nests deeper than `maxDepth`.
std::optional<nlohmann::json> ParseBoundedJson(std::string_view body, int maxDepth);

}  // namespace engine::net
