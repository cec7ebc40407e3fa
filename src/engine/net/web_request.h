#pragma once
// One web request (GET or POST): its settings, and what came back. The client fills it in; the
// caller keeps the shared handle, polls IsDone() (for example from a routine)
// or gets the optional callback, and drops the handle to release it.
#include <array>
#include <cstddef>
#include <functional>
#include <string>

namespace engine::net {

class WebRequest;

struct WebRequestSettings {
    double timeoutSeconds = 30;            // whole transfer; 0 = no limit
    std::size_t maxBodyBytes = 4u << 20;   // a larger body fails the request; 0 = no limit
    // false: a redirect fails the request instead of being followed, for
    // addresses the caller has vetted (a redirect could lead anywhere).
    bool followRedirects = true;
    // Called once, on the main thread, from the WebClient::Poll in which the
    // request finished (never from inside Get). Not called after Cancel.
    std::function<void(const WebRequest&)> onDone;
};

class WebRequest {
public:
    const std::string& Url() const { return url_; }
    bool IsDone() const { return done_; }
    // Done without an error (HTTP status below 400).
    bool Succeeded() const { return done_ && error_.empty(); }
    // Empty while running and on success; otherwise says what went wrong: a
    // refused address, the transport's error, "HTTP status 404 Not Found", the
    // size limit, "cancelled".
    const std::string& Error() const { return error_; }
    // HTTP status of the last response; 0 when none arrived.
    int Status() const { return status_; }
    // The response body as text (also for HTTP errors); empty when the
    // transfer failed or the body went over the size limit.
    const std::string& Body() const { return body_; }

private:
    friend class WebClient;

    std::string url_;
    WebRequestSettings settings_;
    bool post_ = false;
    std::string postBody_;     // kept alive for curl while the transfer runs
    std::string contentType_;
    bool done_ = false;
    int status_ = 0;
    std::string error_;
    std::string body_;

    // Transfer state, owned by the client.
    void* easy_ = nullptr;
    void* headers_ = nullptr;            // curl_slist of the request's own headers
    bool overLimit_ = false;
    std::string reason_;                 // reason phrase of the last status line
    std::string refusal_;                // why it never started; becomes the error when reported
    std::array<char, 256> curlError_{};  // CURL_ERROR_SIZE
};

}  // namespace engine::net
