#pragma once
// Web GET and POST over libcurl's multi interface. Nothing here blocks: Get
// and Post only queue the transfer, and Poll (once per frame, main thread) moves every transfer
// on a little and reports those that finished. Name lookups run on curl's
// resolver thread; callbacks never run on it.
//
// Only http and https addresses are fetched; redirects may only lead to them
// too. Certificates are verified (curl's default), and the loopback address
// never goes through a proxy.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/web_request.h"

namespace engine::net {

class WebClient {
public:
    WebClient();
    // Unfinished requests end as "cancelled", without callbacks.
    ~WebClient();
    WebClient(const WebClient&) = delete;
    // The client the game fetches through (the latest created that still exists).
    static WebClient* Current() { return current_; }
    WebClient& operator=(const WebClient&) = delete;

    // Starts a GET. A refused address does not start anything: the request
    // fails at the next Poll, like any other answer.
    std::shared_ptr<WebRequest> Get(std::string url, WebRequestSettings settings = {});
    // Starts a POST of `body` with that Content-Type, under the same address
    // rules, limits and polling as Get. A content type with line breaks or
    // other control characters is refused like a bad address.
    std::shared_ptr<WebRequest> Post(std::string url, std::string body, std::string contentType,
                                     WebRequestSettings settings = {});

    // Stops a request that has not finished: it becomes done with the error
    // "cancelled" and its callback is dropped (for owners that go away).
    void Cancel(const std::shared_ptr<WebRequest>& request);

    // Once per frame. Requests that finished become done here and their
    // callbacks run here, in the order they finished.
    void Poll();

    // Requests not yet reported done.
    int PendingCount() const { return static_cast<int>(active_.size() + refused_.size()); }

private:
    std::shared_ptr<WebRequest> start(std::shared_ptr<WebRequest> request);
    std::shared_ptr<WebRequest> refuse(std::shared_ptr<WebRequest> request, std::string why);
    // curl callbacks; `user` is the WebRequest.
    static std::size_t writeBody(char* data, std::size_t size, std::size_t count, void* user);
    static std::size_t readHeader(char* data, std::size_t size, std::size_t count, void* user);
    void finish(WebRequest& request, int curlResult);
    void release(WebRequest& request);

    void* multi_ = nullptr;
    std::string noProxy_;
    std::vector<std::shared_ptr<WebRequest>> active_;     // transfers inside curl
    std::vector<std::shared_ptr<WebRequest>> refused_;    // failed before starting; reported next Poll
    std::vector<std::shared_ptr<WebRequest>> reporting_;  // scratch for Poll
    bool polling_ = false;
    static WebClient* current_;
    WebClient* previous_ = nullptr;
};

}  // namespace engine::net
