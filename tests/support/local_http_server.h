#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 (ephemeral port) for the web tests.
// Each route answers with a fixed status and body, optionally after a delay
// and with or without a Content-Length. One thread accepts; each connection
// gets its own thread; all stop and join in the destructor.
#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

// What a client sent, as a route's responder sees it.
struct HttpRequestSeen {
    std::string method;       // "GET", "POST"
    std::string path;         // with its query, as sent
    std::string contentType;  // the Content-Type header's value
    std::string body;         // read by its Content-Length (up to 16 MiB)
};

struct HttpRoute;
using HttpResponder = std::function<HttpRoute(const HttpRequestSeen&)>;

struct HttpRoute {
    int status = 200;
    std::string reason = "OK";
    std::string body;
    double delaySeconds = 0;     // before the response is sent
    bool announceLength = true;  // false: the body ends when the connection closes
    std::string location;        // sent as a Location header when set
    // When set, the answer is what this returns for the request (on the
    // connection's thread); the fields above are ignored.
    HttpResponder respond;
};

inline HttpRoute Reply(int status, std::string reason, std::string body) {
    HttpRoute r;
    r.status = status;
    r.reason = std::move(reason);
    r.body = std::move(body);
    return r;
}
inline HttpRoute Ok(std::string body) { return Reply(200, "OK", std::move(body)); }
inline HttpRoute Slow(double seconds) {
    HttpRoute r = Ok("late");
    r.delaySeconds = seconds;
    return r;
}
inline HttpRoute Responder(HttpResponder respond) {
    HttpRoute r;
    r.respond = std::move(respond);
    return r;
}
inline HttpRoute Redirect(std::string location) {
    HttpRoute r = Reply(302, "Found", "");
    r.location = std::move(location);
    return r;
}

class LocalHttpServer {
public:
    LocalHttpServer();
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    void Route(const std::string& path, HttpRoute route);
    int Port() const { return port_; }
    std::string Url(const std::string& path) const;
    int Hits() const { return hits_; }

private:
    void acceptLoop();
    void serve(int fd);
    bool stopping() const { return stop_; }

    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> hits_{0};
    std::mutex mutex_;
    std::map<std::string, HttpRoute> routes_;
    std::vector<std::thread> connections_;
    std::thread acceptor_;
};

// A port on 127.0.0.1 that is bound but not listening, so connecting to it is
// refused at once. Held open so nothing else takes the port meanwhile.
class RefusingPort {
public:
    RefusingPort();
    ~RefusingPort();
    int Port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

}  // namespace testing_support
