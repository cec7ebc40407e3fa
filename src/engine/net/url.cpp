/*
 * Checks addresses with curl's own URL parser. IsWebUrl tests the raw characters first, then the
 * scheme and host; IsHttpsOrLoopbackUrl builds on it and parses again to decide whether plain http
 * may pass. A failed check goes through refuse, which fills the optional reason and returns false.
 */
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

// Folds ASCII letters by hand, so the result does not depend on the locale.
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
    // The bound includes host.size() so that a trailing dot starts one more, empty part, which is
    // then refused.
    while (i <= host.size()) {
        const std::size_t start = i;
        int value = 0;
        while (i < host.size() && host[i] >= '0' && host[i] <= '9') {
            value = value * 10 + (host[i] - '0');
            // Stops at a fourth digit, which also keeps value far from overflowing: "1270" fails
            // at its last digit.
            if (value > 255 || i - start >= 3) return false;
            ++i;
        }
        if (i == start) return false;
        // A part such as "010" can be read as octal elsewhere, so a leading zero is refused; a
        // lone "0" is fine.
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
    // curl hands back an IPv6 host in brackets; the bare form is accepted as well.
    return equalsIgnoringCase(host, "localhost") || host == "[::1]" || host == "::1" || isLoopbackIpv4(host);
}
}  // namespace

bool IsWebUrl(std::string_view url, std::string* why) {
    if (url.empty()) return refuse(why, "empty address");
    for (char c : url) {
        // Without the cast, bytes from 0x80 up could be negative and count as control characters.
        // Zero bytes are refused here too, so c_str() below passes on the whole address.
        auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) return refuse(why, "address contains spaces or control characters");
    }
    std::unique_ptr<CURLU, UrlDeleter> parsed(curl_url());
    if (!parsed) return refuse(why, "out of memory");
    // No scheme guessing: "example.com/x" is not an address we accept.
    const std::string text(url);
    // The flag lets schemes curl does not support through the parser, so they get the clearer
    // scheme message below rather than "malformed".
    if (curl_url_set(parsed.get(), CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
        return refuse(why, "malformed address");
    }
    char* scheme = nullptr;
    if (curl_url_get(parsed.get(), CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK || !scheme) {
        return refuse(why, "address has no scheme");
    }
    const std::string_view s(scheme);  // curl gives it in lower case
    // Compared before curl_free, because s only views curl's buffer.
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
    // IsWebUrl has left only http and https, so a loopback host that is not https is on plain
    // http. The host part excludes the port, so any port on this machine passes.
    const bool https = scheme && std::string_view(scheme) == "https";
    const bool loopback = host && isLoopbackHost(host);
    curl_free(scheme);
    curl_free(host);
    if (https || loopback) return true;
    return refuse(why, "only https addresses are allowed (plain http only to this machine)");
}

}  // namespace engine::net
