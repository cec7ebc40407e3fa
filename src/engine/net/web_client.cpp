/*
 * Runs HTTP requests side by side on one curl multi handle, moved forward by calls to Poll. Get
 * and Post fill in a request and pass it to start, which queues it in active_, or in refused_ if
 * it cannot run; either way the caller gets a request back and hears the outcome from a later
 * Poll. Poll gathers finished and refused requests in reporting_ and then runs their callbacks.
 * The client shares ownership of queued requests, since curl holds raw pointers into them.
 */
#include "engine/net/web_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>

#include "engine/base/log.h"
#include "engine/net/url.h"

namespace engine::net {
namespace {

CURLM* asMulti(void* p) { return static_cast<CURLM*>(p); }
CURL* asEasy(void* p) { return static_cast<CURL*>(p); }

// curl's global setup has to come before its other calls; the flag keeps it to one run however
// many clients are created.
void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Loopback traffic (tests, local tools) never goes through a proxy; the
// player's own no_proxy list still applies.
std::string noProxyList() {
    std::string list = "127.0.0.1,localhost,::1";
    // Setting CURLOPT_NOPROXY overrides the environment variable, so the player's list is merged
    // in by hand. The lower-case name wins; the upper-case one is read when it is unset or empty.
    const char* env = std::getenv("no_proxy");
    if (!env || !*env) env = std::getenv("NO_PROXY");
    if (env && *env) list = std::string(env) + "," + list;
    return list;
}

}  // namespace

WebClient* WebClient::current_ = nullptr;

WebClient::WebClient() : noProxy_(noProxyList()) {
    // The newest client becomes current and remembers the one before, which its destructor puts
    // back; clients should therefore be destroyed in reverse order of creation.
    previous_ = current_;
    current_ = this;
    initCurlOnce();
    multi_ = curl_multi_init();
    if (!multi_) log::Error("web: cannot create the transfer queue; every request will fail");
}

WebClient::~WebClient() {
    if (current_ == this) current_ = previous_;
    // Transfers must leave the multi handle before it is cleaned up. Callers may still hold these
    // requests, so they are marked done; their callbacks do not run.
    for (auto& r : active_) {
        release(*r);
        r->done_ = true;
        r->error_ = "cancelled";
    }
    for (auto& r : refused_) {
        r->done_ = true;
        r->error_ = "cancelled";
    }
    if (multi_) curl_multi_cleanup(asMulti(multi_));
}

std::shared_ptr<WebRequest> WebClient::Get(std::string url, WebRequestSettings settings) {
    auto request = std::make_shared<WebRequest>();
    request->url_ = std::move(url);
    request->settings_ = std::move(settings);
    return start(std::move(request));
}

std::shared_ptr<WebRequest> WebClient::Post(std::string url, std::string body, std::string contentType,
                                            WebRequestSettings settings) {
    auto request = std::make_shared<WebRequest>();
    request->url_ = std::move(url);
    request->settings_ = std::move(settings);
    request->post_ = true;
    request->postBody_ = std::move(body);
    request->contentType_ = std::move(contentType);
    // The type is pasted into a header line, where a line break would begin another header. An
    // empty type passes and leaves curl's default in place.
    const bool cleanType = std::none_of(request->contentType_.begin(), request->contentType_.end(),
                                        [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
    if (!cleanType) {
        log::Warning("web: refused a POST to \"" + request->url_ + "\": control characters in its content type");
        return refuse(std::move(request), "refused content type");
    }
    return start(std::move(request));
}

std::shared_ptr<WebRequest> WebClient::refuse(std::shared_ptr<WebRequest> request, std::string why) {
    // done_ stays false for now; Poll moves the reason into error_, so callers handle a refusal
    // like any failed transfer.
    request->refusal_ = std::move(why);
    refused_.push_back(std::move(request));
    return refused_.back();
}

std::shared_ptr<WebRequest> WebClient::start(std::shared_ptr<WebRequest> request) {
    std::string why;
    if (!IsWebUrl(request->url_, &why)) {
        log::Warning("web: refused address \"" + request->url_ + "\": " + why);
        return refuse(std::move(request), "refused address: " + why);
    }
    CURL* easy = multi_ ? curl_easy_init() : nullptr;
    if (!easy) return refuse(std::move(request), "cannot start the transfer");
    // Stays valid after request is moved into a list, as the object itself does not move.
    WebRequest& r = *request;
    r.easy_ = easy;
    curl_easy_setopt(easy, CURLOPT_URL, r.url_.c_str());
    // Lets Poll find the request again from a finished curl handle.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &r);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirect targets do not pass through IsWebUrl, so curl has to hold them to the same schemes.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, r.settings_.followRedirects ? 1L : 0L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_NOPROXY, noProxy_.c_str());
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Sprout");
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, r.curlError_.data());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WebClient::writeBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &r);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &WebClient::readHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &r);
    if (r.post_) {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // curl does not copy this data, so postBody_ must stay untouched until release. The
        // explicit size lets the body contain zero bytes.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, r.postBody_.data());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.postBody_.size()));
        curl_slist* headers = nullptr;
        if (!r.contentType_.empty()) headers = curl_slist_append(headers, ("Content-Type: " + r.contentType_).c_str());
        // No "100 continue" round trip: the servers this talks to answer at once.
        headers = curl_slist_append(headers, "Expect:");
        r.headers_ = headers;
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    }
    if (r.settings_.timeoutSeconds > 0) {
        // The cap keeps the value inside a 32-bit long: 1e6 seconds is 1,000,000,000 ms. Adding
        // 0.5 rounds to the nearest millisecond. A timeout of zero or less sets no limit.
        const double ms = std::min(r.settings_.timeoutSeconds, 1e6) * 1000.0 + 0.5;
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(ms));
    }
    if (r.settings_.maxBodyBytes > 0) {
        // Stops at once when the server announces a larger body; the write
        // callback catches bodies of unannounced length.
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.settings_.maxBodyBytes));
    }
    if (curl_multi_add_handle(asMulti(multi_), easy) != CURLM_OK) {
        // The handle never joined the multi handle, so it is undone here, and easy_ is cleared to
        // keep a later release from touching it.
        curl_easy_cleanup(easy);
        r.easy_ = nullptr;
        curl_slist_free_all(static_cast<curl_slist*>(r.headers_));
        r.headers_ = nullptr;
        return refuse(std::move(request), "cannot start the transfer");
    }
    active_.push_back(std::move(request));
    return active_.back();
}

std::size_t WebClient::writeBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& r = *static_cast<WebRequest*>(user);
    const std::size_t n = size * count;
    const std::size_t limit = r.settings_.maxBodyBytes;
    // A body may fill the limit exactly: with a limit of 100 and 90 bytes held, a chunk of 10 fits
    // and one of 20 is refused whole.
    if (limit > 0 && r.body_.size() + n > limit) {
        r.overLimit_ = true;
        return 0;  // curl aborts the transfer
    }
    r.body_.append(data, n);
    return n;
}

std::size_t WebClient::readHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto& r = *static_cast<WebRequest*>(user);
    const std::size_t n = size * count;
    std::string_view line(data, n);
    if (line.rfind("HTTP/", 0) == 0) {
        // "HTTP/1.1 404 Not Found\r\n": keep the reason phrase after the code.
        r.reason_.clear();
        const auto code = line.find(' ');
        const auto reason = code == std::string_view::npos ? code : line.find(' ', code + 1);
        if (reason != std::string_view::npos) {
            std::string_view text = line.substr(reason + 1);
            while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ')) {
                text.remove_suffix(1);
            }
            r.reason_ = text;
        }
    }
    // Any other count would make curl abort the transfer.
    return n;
}

// Frees what the transfer needed and keeps the response. The handle goes first, because curl may
// use the header list and post body while it exists. Clearing the pointers makes a second call
// harmless, and Cancel can use it on refused requests that have no handle.
void WebClient::release(WebRequest& r) {
    if (r.easy_) {
        curl_multi_remove_handle(asMulti(multi_), asEasy(r.easy_));
        curl_easy_cleanup(asEasy(r.easy_));
        r.easy_ = nullptr;
    }
    curl_slist_free_all(static_cast<curl_slist*>(r.headers_));
    r.headers_ = nullptr;
    r.postBody_.clear();
    r.postBody_.shrink_to_fit();
}

void WebClient::finish(WebRequest& r, int curlResult) {
    long status = 0;
    // Must be read before release destroys the handle; it stays 0 if no response arrived.
    curl_easy_getinfo(asEasy(r.easy_), CURLINFO_RESPONSE_CODE, &status);
    r.status_ = static_cast<int>(status);
    const auto result = static_cast<CURLcode>(curlResult);
    // Tested first, because the abort from writeBody also arrives as a curl error and would
    // otherwise be reported as a plain write failure.
    if (r.overLimit_ || result == CURLE_FILESIZE_EXCEEDED) {
        r.error_ = "body larger than the limit of " + std::to_string(r.settings_.maxBodyBytes) + " bytes";
        r.body_.clear();
        r.body_.shrink_to_fit();
    } else if (result != CURLE_OK) {
        // The buffer holds curl's detailed message, if it wrote one; otherwise the generic text
        // for the code is used.
        r.error_ = r.curlError_[0] ? std::string(r.curlError_.data()) : std::string(curl_easy_strerror(result));
        r.body_.clear();
    } else if (r.status_ >= 400) {
        // The body is kept here, unlike in the other failures, so the caller can read what the
        // server said.
        r.error_ = "HTTP status " + std::to_string(r.status_);
        if (!r.reason_.empty()) r.error_ += " " + r.reason_;
    } else if (r.status_ >= 300 && r.status_ < 400 && !r.settings_.followRedirects) {
        r.error_ = "redirect refused (HTTP status " + std::to_string(r.status_) + ")";
        r.body_.clear();
    }
    release(r);
}

void WebClient::Cancel(const std::shared_ptr<WebRequest>& request) {
    if (!request || request->done_) return;
    auto drop = [&](std::vector<std::shared_ptr<WebRequest>>& list) {
        auto it = std::find(list.begin(), list.end(), request);
        if (it != list.end()) list.erase(it);
    };
    release(*request);
    drop(active_);
    drop(refused_);
    request->done_ = true;
    request->error_ = "cancelled";
    request->body_.clear();
    // A callback may cancel a request that is already waiting in reporting_. It is in neither list
    // by then, but clearing onDone still stops Poll from calling it.
    request->settings_.onDone = nullptr;
}

void WebClient::Poll() {
    // A callback that calls Poll returns here, since a nested run would clear reporting_ while it
    // is being walked.
    if (polling_ || (active_.empty() && refused_.empty())) return;
    polling_ = true;
    reporting_.clear();
    for (auto& r : refused_) {
        r->error_ = std::move(r->refusal_);
        reporting_.push_back(std::move(r));
    }
    refused_.clear();

    if (!active_.empty()) {
        int running = 0;
        // Does the work that is ready without waiting for the network; writeBody and readHeader
        // run inside this call.
        curl_multi_perform(asMulti(multi_), &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(asMulti(multi_), &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            WebRequest* raw = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
            auto it = std::find_if(active_.begin(), active_.end(), [&](const auto& p) { return p.get() == raw; });
            if (it == active_.end()) continue;
            // Moved out before the erase, so the request outlives its place in active_.
            auto request = std::move(*it);
            active_.erase(it);
            // The result is read from msg before finish runs; msg is no longer valid once release
            // removes the handle.
            finish(*request, msg->data.result);
            reporting_.push_back(std::move(request));
        }
    }

    // Callbacks may start or cancel requests; they only touch active_ and
    // refused_, never the list walked here.
    for (auto& r : reporting_) {
        // Set before the callback, so that it sees a finished request and cancelling that request
        // from inside does nothing.
        r->done_ = true;
        // Run from a local copy, so a callback that captures its own request does not keep it
        // alive afterwards. Requests it starts wait for the next Poll.
        auto onDone = std::move(r->settings_.onDone);
        r->settings_.onDone = nullptr;
        if (onDone) onDone(*r);
    }
    reporting_.clear();
    polling_ = false;
}

}  // namespace engine::net
