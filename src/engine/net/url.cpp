#include "engine/net/url.h"

#include <curl/curl.h>

#include <memory>

namespace engine::net {
namespace {
struct UrlDeleter {
    void operator()(CURLU* u) const { curl_url_cleanup(u); }
};

bool refuse(std::string* why, const char* reason) {
    if (why) *why = reason;
    return false;
}

bool isLoopbackHost(std::string_view host) {
    if (host == "localhost" || host == "[::1]" || host == "::1") return true;
    // 127.0.0.0/8 in dotted form; curl has already normalised shorthand forms.
    if (host.rfind("127.", 0) != 0) return false;
    int dots = 0;
    for (char c : host) {
        if (c == '.') ++dots;
        else if (c < '0' || c > '9') return false;
    }
    return dots == 3;
}
}  // namespace

bool IsWebUrl(std::string_view url, std::string* why) {
    if (url.empty()) return refuse(why, "empty address");
    for (char c : url) {
        auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) return refuse(why, "address contains spaces or control characters");
    }
    std::unique_ptr<CURLU, UrlDeleter> parsed(curl_url());
    if (!parsed) return refuse(why, "out of memory");
    // No scheme guessing: "example.com/x" is not an address we accept.
    const std::string text(url);
    if (curl_url_set(parsed.get(), CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
        return refuse(why, "malformed address");
    }
    char* scheme = nullptr;
    if (curl_url_get(parsed.get(), CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK || !scheme) {
        return refuse(why, "address has no scheme");
    }
    const std::string_view s(scheme);  // curl gives it in lower case
    const bool web = s == "http" || s == "https";
    curl_free(scheme);
    if (!web) return refuse(why, "only http and https addresses are allowed");
    char* host = nullptr;
    const bool hasHost = curl_url_get(parsed.get(), CURLUPART_HOST, &host, 0) == CURLUE_OK && host && *host;
    curl_free(host);
    if (!hasHost) return refuse(why, "address has no host");
    return true;
}

bool IsHttpsOrLoopbackUrl(std::string_view url, std::string* why) {
    if (!IsWebUrl(url, why)) return false;
    std::unique_ptr<CURLU, UrlDeleter> parsed(curl_url());
    const std::string text(url);
    if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK)
        return refuse(why, "malformed address");
    char* scheme = nullptr;
    char* host = nullptr;
    curl_url_get(parsed.get(), CURLUPART_SCHEME, &scheme, 0);
    curl_url_get(parsed.get(), CURLUPART_HOST, &host, 0);
    const bool https = scheme && std::string_view(scheme) == "https";
    const bool loopback = host && isLoopbackHost(host);
    curl_free(scheme);
    curl_free(host);
    if (https || loopback) return true;
    return refuse(why, "only https addresses are allowed (plain http only to this machine)");
}

}  // namespace engine::net
