#pragma once
// The limits that everything fetched from outside the game passes: which
// addresses may be fetched at all, how long a request may take, and how
// large and how deep a body may be. An address that fails the check counts
// as "offline": nothing is requested.
#include <cstddef>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace persistence::static_data {

// https://..., or http:// only to this machine (127.0.0.0/8, [::1],
// "localhost"). Everything else, malformed addresses included, is refused;
// `why` (when given) says why.
bool IsAllowedRemoteAddress(std::string_view url, std::string* why = nullptr);

constexpr std::size_t kMaxStaticDataBody = 64 * 1024;   // a larger body is a failed download
constexpr std::size_t kMaxTimeDocumentBody = 16 * 1024;
constexpr std::size_t kMaxRows = 256;                   // rows beyond it are dropped
constexpr std::size_t kMaxKeyOrValue = 1024;            // a longer key or value drops its row
constexpr double kRemoteTimeoutSeconds = 10;            // whole request; then it fails like a lost connection
constexpr int kMaxJsonDepth = 8;                        // nesting of arrays and objects; the outermost is 1

// Parses `body` as JSON with the depth cap; nullopt (and no throw) when it is
// invalid or nests deeper than `maxDepth`.
std::optional<nlohmann::json> ParseBoundedJson(std::string_view body, int maxDepth = kMaxJsonDepth);

}  // namespace persistence::static_data
