#include "persistence/static_data/remote_address.h"

#include <curl/curl.h>

#include <memory>
#include <string>

#include "engine/net/url.h"

namespace persistence::static_data {
namespace {

struct UrlDeleter {
    void operator()(CURLU* u) const { curl_url_cleanup(u); }
};
struct CurlText {
    char* text = nullptr;
    ~CurlText() { curl_free(text); }
};

bool refuse(std::string* why, const char* reason) {
    if (why) *why = reason;
    return false;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// Four plain decimal parts of 0..255, the first 127. curl has already
// rewritten other spellings ("127.1", hex parts) into this form; anything it
// left alone is refused rather than guessed at.
bool isLoopbackIpv4(std::string_view host) {
    int parts = 0;
    std::size_t i = 0;
    int first = -1;
    while (i <= host.size()) {
        std::size_t start = i;
        int value = 0;
        while (i < host.size() && host[i] >= '0' && host[i] <= '9') {
            value = value * 10 + (host[i] - '0');
            if (value > 255 || i - start >= 3) return false;
            ++i;
        }
        if (i == start) return false;
        if (i - start > 1 && host[start] == '0') return false;
        if (parts == 0) first = value;
        ++parts;
        if (i == host.size()) break;
        if (host[i] != '.') return false;
        ++i;
    }
    return parts == 4 && first == 127;
}

bool isLoopbackHost(std::string_view host) {
    return equalsIgnoringCase(host, "localhost") || host == "[::1]" || host == "::1" || isLoopbackIpv4(host);
}

}  // namespace

bool IsAllowedRemoteAddress(std::string_view url, std::string* why) {
    if (!engine::net::IsWebUrl(url, why)) return false;
    // The host as curl will see it, so the check and the connection never
    // read the address differently (user names, ports, brackets).
    std::unique_ptr<CURLU, UrlDeleter> parsed(curl_url());
    if (!parsed) return refuse(why, "out of memory");
    const std::string text(url);
    if (curl_url_set(parsed.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) return refuse(why, "malformed address");
    CurlText scheme, host;
    if (curl_url_get(parsed.get(), CURLUPART_SCHEME, &scheme.text, 0) != CURLUE_OK || !scheme.text)
        return refuse(why, "address has no scheme");
    if (std::string_view(scheme.text) == "https") return true;
    if (curl_url_get(parsed.get(), CURLUPART_HOST, &host.text, 0) != CURLUE_OK || !host.text)
        return refuse(why, "address has no host");
    if (isLoopbackHost(host.text)) return true;
    return refuse(why, "plain http is allowed only to this machine; use https");
}

std::optional<nlohmann::json> ParseBoundedJson(std::string_view body, int maxDepth) {
    // Measure the nesting first, outside strings, so a deep body never
    // reaches the recursive parser.
    int depth = 0;
    bool inString = false, escaped = false;
    for (char c : body) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '{' || c == '[') {
            if (++depth > maxDepth) return std::nullopt;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    nlohmann::json parsed = nlohmann::json::parse(body.begin(), body.end(), nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded()) return std::nullopt;
    return parsed;
}

}  // namespace persistence::static_data
