/*
 * Answers HTTP requests on loopback with canned or computed routes. The constructor binds a port
 * and starts one accepting thread, which hands each connection to a thread running serve: read the
 * head, read the body, look up the route, wait out its delay, reply and close. Routes are shared
 * under a mutex, while the stop flag and hit count are atomics. Every wait is cut into short
 * slices that recheck the stop flag, so the destructor can join the threads soon after setting it.
 */
#include "local_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <stdexcept>

namespace testing_support {
namespace {

// Port 0 lets the kernel pick a free port, which getsockname then reads back. The socket is bound
// but not listening, which RefusingPort relies on, and the caller must close it.
int bindLoopback(int* port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error("socket failed");
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        throw std::runtime_error("bind failed");
    }
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    *port = ntohs(addr.sin_port);
    return fd;
}

bool sendAll(int fd, const std::string& data) {
    size_t sent = 0;
    while (sent < data.size()) {
        // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a hung-up peer
        // into an error return instead of a SIGPIPE that would end the process.
        ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;  // the client hung up (e.g. it aborted an oversized body)
        sent += static_cast<size_t>(n);
    }
    return true;
}

// The value of header `name` (any case) in the request's head, "" when absent.
std::string headerValue(const std::string& head, const std::string& name) {
    std::string lower = head;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    // Only the head is lowercased, so `name` must be passed in lowercase. The leading line break
    // ties the match to the start of a line: "content-length" is not found inside
    // "x-content-length".
    const std::string key = "\r\n" + name + ":";
    const auto at = lower.find(key);
    if (at == std::string::npos) return "";
    auto from = at + key.size();
    const auto end = head.find("\r\n", from);
    while (from < end && head[from] == ' ') ++from;
    return head.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

}  // namespace

LocalHttpServer::LocalHttpServer() {
    listenFd_ = bindLoopback(&port_);
    if (::listen(listenFd_, 16) != 0) throw std::runtime_error("listen failed");
    acceptor_ = std::thread([this] { acceptLoop(); });
}

LocalHttpServer::~LocalHttpServer() {
    stop_ = true;
    // The acceptor goes first: it alone appends to connections_, so once it is joined the vector
    // can be walked without a lock.
    acceptor_.join();
    for (auto& t : connections_) t.join();
    ::close(listenFd_);
}

void LocalHttpServer::Route(const std::string& path, HttpRoute route) {
    std::lock_guard lock(mutex_);
    routes_[path] = std::move(route);
}

std::string LocalHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void LocalHttpServer::acceptLoop() {
    while (!stopping()) {
        pollfd p{listenFd_, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0) continue;
        int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        connections_.emplace_back([this, fd] { serve(fd); });
    }
}

void LocalHttpServer::serve(int fd) {
    std::string request;
    char buf[4096];
    while (request.find("\r\n\r\n") == std::string::npos && !stopping()) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0) continue;
        ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) break;
        request.append(buf, static_cast<size_t>(n));
    }
    // Counted before replying, so a client holding its response finds its own hit included.
    ++hits_;
    // "GET /path HTTP/1.1"
    HttpRequestSeen seen;
    std::string& path = seen.path;
    if (auto a = request.find(' '); a != std::string::npos) {
        seen.method = request.substr(0, a);
        auto b = request.find(' ', a + 1);
        // For "GET /a?x=1 HTTP/1.1" the spaces are at 3 and 10, so the path is the 6 characters
        // from 4: "/a?x=1".
        path = request.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1);
    }
    const auto headEnd = request.find("\r\n\r\n");
    if (headEnd != std::string::npos) {
        const std::string head = request.substr(0, headEnd);
        seen.contentType = headerValue(head, "content-type");
        std::size_t length = 0;
        try {
            // An absent header gives "", on which stoull throws, leaving a length of 0.
            length = std::min<std::size_t>(std::stoull(headerValue(head, "content-length")), 16u << 20);
        } catch (...) {
            length = 0;
        }
        // The reads above may already have taken in part of the body along with the head.
        seen.body = request.substr(headEnd + 4);
        while (seen.body.size() < length && !stopping()) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) break;
            seen.body.append(buf, static_cast<size_t>(n));
        }
        if (seen.body.size() > length) seen.body.resize(length);
    }
    HttpRoute route = Reply(404, "Not Found", "no such route");
    {
        // Copied out under the lock, so the responder and the delay run without holding up Route
        // or other connections.
        std::lock_guard lock(mutex_);
        if (auto it = routes_.find(path); it != routes_.end()) route = it->second;
    }
    // The returned route replaces the whole one, delay included; a responder set on it is not
    // called.
    if (route.respond) route = route.respond(seen);
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(route.delaySeconds);
    while (std::chrono::steady_clock::now() < until && !stopping()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::string head = "HTTP/1.1 " + std::to_string(route.status) + " " + route.reason + "\r\n";
    if (route.announceLength) head += "Content-Length: " + std::to_string(route.body.size()) + "\r\n";
    if (!route.location.empty()) head += "Location: " + route.location + "\r\n";
    head += "Connection: close\r\n\r\n";
    if (!stopping() && sendAll(fd, head)) sendAll(fd, route.body);
    ::shutdown(fd, SHUT_RDWR);
    ::close(fd);
}

RefusingPort::RefusingPort() { fd_ = bindLoopback(&port_); }
RefusingPort::~RefusingPort() { ::close(fd_); }

}  // namespace testing_support
