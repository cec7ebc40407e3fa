/*
 * Both calls go straight to engine::net, and the verdict, the text in `why` and the parse result
 * come back unchanged.
 */
#include "persistence/static_data/remote_address.h"

#include "engine/net/bounded_json.h"
#include "engine/net/url.h"

namespace persistence::static_data {

bool IsAllowedRemoteAddress(std::string_view url, std::string* why) {
    return engine::net::IsHttpsOrLoopbackUrl(url, why);
}

std::optional<nlohmann::json> ParseBoundedJson(std::string_view body, int maxDepth) {
    return engine::net::ParseBoundedJson(body, maxDepth);
}

}  // namespace persistence::static_data
