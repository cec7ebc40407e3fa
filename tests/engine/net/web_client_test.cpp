/*
 * Runs WebClient against an HTTP server on the same machine and tests the address rules on their
 * own. Get and Post return a shared request at once; its outcome arrives in a later Poll, or at
 * once through Cancel. Tests therefore set up the route, start the request, repeat Poll through
 * pollUntilDone and then read the status, error and body. Where a callback matters, they count its
 * calls.
 */
#include "engine/net/web_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "engine/base/log.h"
#include "engine/net/url.h"
#include "local_http_server.h"

using engine::net::WebClient;
using engine::net::WebRequest;
using engine::net::WebRequestSettings;
using testing_support::HttpRoute;
using testing_support::LocalHttpServer;
using testing_support::Ok;
using testing_support::Redirect;
using testing_support::Slow;

namespace {

// Polls like the frame loop does until the request is done; false when it
// never finishes (a safety net, not a speed check).
bool pollUntilDone(WebClient& client, const WebRequest& request, double maxSeconds = 20) {
    // The steady clock is not affected by changes to the system time, which could otherwise cut
    // the wait short or stretch it.
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
    while (!request.IsDone() && std::chrono::steady_clock::now() < until) {
        client.Poll();
        // Gives up the processor between polls instead of spinning while the server works.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Asked again after the loop, so a request finished by the very last Poll still counts as
    // done.
    return request.IsDone();
}

class WebClientTest : public ::testing::Test {
protected:
    void SetUp() override { engine::log::SetStderrEnabled(false); }
    void TearDown() override { engine::log::SetStderrEnabled(true); }
    // Declared before client so that the client is destroyed first, while the server still exists.
    LocalHttpServer server;
    WebClient client;
};

TEST_F(WebClientTest, SuccessArrivesInALaterPollWithStatusAndBody) {
    server.Route("/data.json", Ok(R"({"Data":[]})"));
    int calls = 0;
    std::string seenBody;
    WebRequestSettings settings;
    settings.onDone = [&](const WebRequest& r) {
        ++calls;
        // Copied inside the callback to show later that the body was already complete when the
        // callback ran.
        seenBody = r.Body();
    };
    auto request = client.Get(server.Url("/data.json"), settings);
    // Holds however quickly the server answers, because nothing is reported before a Poll.
    EXPECT_FALSE(request->IsDone());
    EXPECT_EQ(calls, 0) << "the answer must not arrive inside Get";

    ASSERT_TRUE(pollUntilDone(client, *request));
    EXPECT_TRUE(request->Succeeded());
    EXPECT_EQ(request->Error(), "");
    EXPECT_EQ(request->Status(), 200);
    EXPECT_EQ(request->Body(), R"({"Data":[]})");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seenBody, request->Body());
    // One more Poll after completion would expose a request that was kept and reported twice.
    client.Poll();
    EXPECT_EQ(calls, 1) << "a callback runs once";
    EXPECT_EQ(client.PendingCount(), 0);
}

TEST_F(WebClientTest, HttpErrorStatusIsAnErrorNamingTheStatus) {
    auto request = client.Get(server.Url("/missing.json"));  // the server has no such route
    ASSERT_TRUE(pollUntilDone(client, *request));
    EXPECT_FALSE(request->Succeeded());
    EXPECT_EQ(request->Status(), 404);
    EXPECT_EQ(request->Error(), "HTTP status 404 Not Found");
    // The body of an HTTP error is kept, unlike after a timeout or an oversized answer, where the
    // tests expect it to be empty.
    EXPECT_EQ(request->Body(), "no such route");
}

TEST_F(WebClientTest, SlowServerPastTheTimeOutFailsWithoutBlockingPoll) {
    server.Route("/slow", Slow(30.0));
    WebRequestSettings settings;
    // Far below the 20 seconds pollUntilDone waits, so it is the request's own limit that ends it.
    settings.timeoutSeconds = 0.3;
    auto request = client.Get(server.Url("/slow"), settings);
    client.Poll();
    EXPECT_FALSE(request->IsDone()) << "Poll returned while the server was still silent";
    ASSERT_TRUE(pollUntilDone(client, *request));
    EXPECT_FALSE(request->Succeeded());
    EXPECT_NE(request->Error().find("timed out"), std::string::npos) << request->Error();
    EXPECT_EQ(request->Body(), "");
}

TEST_F(WebClientTest, BodyOverTheSizeLimitAbortsTheTransfer) {
    // 65536 bytes against a limit of 1000, so the limit is passed long before the body ends.
    const std::string big(64 * 1024, 'x');
    server.Route("/announced", Ok(big));
    HttpRoute unannounced = Ok(big);
    // With no announced length the client cannot refuse on the header alone and has to count the
    // bytes as they arrive.
    unannounced.announceLength = false;
    server.Route("/unannounced", unannounced);
    for (const char* path : {"/announced", "/unannounced"}) {
        SCOPED_TRACE(path);
        WebRequestSettings settings;
        settings.maxBodyBytes = 1000;
        auto request = client.Get(server.Url(path), settings);
        ASSERT_TRUE(pollUntilDone(client, *request));
        EXPECT_FALSE(request->Succeeded());
        EXPECT_EQ(request->Error(), "body larger than the limit of 1000 bytes");
        EXPECT_EQ(request->Body(), "");
    }
    // Exactly at the limit is fine.
    HttpRoute exactRoute = Ok(std::string(1000, 'y'));
    // Unannounced again, so the byte count itself must accept 1000 and refuse only what goes
    // beyond it.
    exactRoute.announceLength = false;
    server.Route("/exact", exactRoute);
    WebRequestSettings settings;
    settings.maxBodyBytes = 1000;
    auto exact = client.Get(server.Url("/exact"), settings);
    ASSERT_TRUE(pollUntilDone(client, *exact));
    EXPECT_TRUE(exact->Succeeded()) << exact->Error();
    EXPECT_EQ(exact->Body().size(), 1000u);
}

TEST_F(WebClientTest, RefusedConnectionIsATransportError) {
    testing_support::RefusingPort closed;
    auto request = client.Get("http://127.0.0.1:" + std::to_string(closed.Port()) + "/x");
    ASSERT_TRUE(pollUntilDone(client, *request));
    EXPECT_FALSE(request->Succeeded());
    EXPECT_FALSE(request->Error().empty());
    // No HTTP answer was received, so there is no status to report; the error text is what tells
    // the caller about the failure.
    EXPECT_EQ(request->Status(), 0);
}

TEST_F(WebClientTest, OtherSchemesAreRefusedAndAnsweredAtTheNextPoll) {
    const std::string port = std::to_string(server.Port());
    // The list has other schemes, an address with no scheme, and an http address containing a
    // space. Several use the test server's real port, so a request let through by mistake would be
    // counted by Hits.
    for (std::string url : {std::string("file:///etc/passwd"), "ftp://127.0.0.1:" + port + "/x",
                            std::string("127.0.0.1:") + port + "/x", std::string(""),
                            "http://127.0.0.1:" + port + "/a b"}) {
        SCOPED_TRACE(url);
        int calls = 0;
        WebRequestSettings settings;
        settings.onDone = [&](const WebRequest&) { ++calls; };
        auto request = client.Get(url, settings);
        EXPECT_FALSE(request->IsDone());
        EXPECT_EQ(request->Error(), "") << "no error before it is reported";
        EXPECT_EQ(calls, 0);
        // A single Poll is enough because a refusal waits for no network. Delivering it here and
        // not inside Get means callers handle every failure in one way.
        client.Poll();
        EXPECT_TRUE(request->IsDone());
        // rfind with position 0 can match only at the very start, so this tests for a prefix.
        EXPECT_EQ(request->Error().rfind("refused address", 0), 0u) << request->Error();
        EXPECT_EQ(calls, 1);
    }
    EXPECT_EQ(server.Hits(), 0);
}

TEST_F(WebClientTest, RedirectsFollowOnlyToWebAddresses) {
    server.Route("/final", Ok("here"));
    server.Route("/moved", Redirect("/final"));
    server.Route("/to-file", Redirect("file:///etc/passwd"));

    auto moved = client.Get(server.Url("/moved"));
    // Both requests are under way together, so the wait for the first may also finish the second;
    // the second wait then returns immediately.
    auto toFileRequest = client.Get(server.Url("/to-file"));
    ASSERT_TRUE(pollUntilDone(client, *moved));
    ASSERT_TRUE(pollUntilDone(client, *toFileRequest));
    EXPECT_TRUE(moved->Succeeded()) << moved->Error();
    EXPECT_EQ(moved->Body(), "here");
    EXPECT_FALSE(toFileRequest->Succeeded());
    EXPECT_EQ(toFileRequest->Body(), "");

    // A caller that vetted the address refuses to be sent elsewhere.
    engine::net::WebRequestSettings vetted;
    // The same "/moved" route that succeeded above now fails, so the setting alone makes the
    // difference.
    vetted.followRedirects = false;
    auto stay = client.Get(server.Url("/moved"), vetted);
    ASSERT_TRUE(pollUntilDone(client, *stay));
    EXPECT_FALSE(stay->Succeeded());
    EXPECT_EQ(stay->Error().rfind("redirect refused", 0), 0u) << stay->Error();
    EXPECT_EQ(stay->Body(), "");
}

TEST_F(WebClientTest, CancelEndsTheRequestWithoutItsCallback) {
    server.Route("/slow", Slow(30.0));
    int calls = 0;
    WebRequestSettings settings;
    settings.onDone = [&](const WebRequest&) { ++calls; };
    auto request = client.Get(server.Url("/slow"), settings);
    // Lets the client work on the request once before it is cancelled.
    client.Poll();
    client.Cancel(request);
    // Cancel finishes the request by itself, with no Poll in between.
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->Error(), "cancelled");
    // A callback still queued after the cancel would run here.
    client.Poll();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(client.PendingCount(), 0);
}

// The callback runs inside Poll, so Get is called while the client is in the middle of handling
// finished requests. The client must cope with its list growing at that moment.
TEST_F(WebClientTest, CallbackMayStartTheNextRequest) {
    server.Route("/first", Ok("1"));
    server.Route("/second", Ok("2"));
    std::shared_ptr<WebRequest> second;
    WebRequestSettings settings;
    settings.onDone = [&](const WebRequest&) { second = client.Get(server.Url("/second")); };
    auto first = client.Get(server.Url("/first"), settings);
    ASSERT_TRUE(pollUntilDone(client, *first));
    ASSERT_TRUE(second);
    // The nested request follows the usual rule and needs a later Poll of its own.
    EXPECT_FALSE(second->IsDone());
    ASSERT_TRUE(pollUntilDone(client, *second));
    EXPECT_EQ(second->Body(), "2");
}

// The scheme is compared without regard to case, and a space or line break anywhere in the address
// is refused.
TEST(WebUrl, AcceptsOnlyAbsoluteHttpAndHttpsAddresses) {
    struct Case {
        const char* url;
        bool ok;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"http://example.com/1.1.2.json", true},
             {"HTTPS://Example.com/a?b=c#d", true},
             {"https://127.0.0.1:8080/", true},
             {"file:///etc/passwd", false},
             {"ftp://example.com/x", false},
             {"javascript:alert(1)", false},
             {"example.com/x", false},
             {"http://", false},
             {"https://example.com/a\nb", false},
             {"https://example.com/ a", false},
             {"", false},
         }) {
        std::string why;
        EXPECT_EQ(engine::net::IsWebUrl(c.url, &why), c.ok) << c.url;
        // The reason must be empty exactly when the address is accepted, so callers can show it
        // after every refusal.
        EXPECT_EQ(why.empty(), c.ok) << c.url << ": " << why;
    }
}

TEST_F(WebClientTest, PostSendsItsBodyAndContentTypeAndReadsTheAnswer) {
    testing_support::HttpRequestSeen seen;
    // The responder may run on another thread than the test, so both sides take this lock before
    // touching seen.
    std::mutex seenMutex;
    server.Route("/scores", testing_support::Responder([&](const testing_support::HttpRequestSeen& r) {
        std::lock_guard lock(seenMutex);
        seen = r;
        return testing_support::Reply(201, "Created", "got " + std::to_string(r.body.size()));
    }));
    // A body with a NUL and well past one read of the server, so the length is honoured exactly.
    std::string body(100000, 'x');
    // Handling the body as a C string would stop here and send 10 bytes; the answer "got 100000"
    // proves the full length went out.
    body[10] = '\0';
    auto request = client.Post(server.Url("/scores"), body, "application/json");
    ASSERT_TRUE(pollUntilDone(client, *request));
    EXPECT_TRUE(request->Succeeded()) << request->Error();
    EXPECT_EQ(request->Status(), 201);
    EXPECT_EQ(request->Body(), "got 100000");
    std::lock_guard lock(seenMutex);
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.contentType, "application/json");
    EXPECT_EQ(seen.body, body);
}

// Repeats for Post the limits tested above with Get, and adds the check of the content type.
TEST_F(WebClientTest, PostKeepsTheAddressRulesTimeOutAndBodyLimit) {
    server.Route("/slow", Slow(5));
    server.Route("/big", Ok(std::string(5000, 'b')));
    WebRequestSettings quick;
    quick.timeoutSeconds = 0.3;
    WebRequestSettings small;
    small.maxBodyBytes = 1000;
    struct Case {
        std::shared_ptr<WebRequest> request;
        std::string errorStart;
    };
    std::vector<Case> cases;
    cases.push_back({client.Post("file:///etc/passwd", "{}", "application/json"), "refused address"});
    // The line break in the content type would start a header of its own. "/big" answers normally
    // under the default limit, so only the content type can cause this refusal.
    cases.push_back({client.Post(server.Url("/big"), "{}", "text/plain\r\nX-Evil: 1"), "refused content type"});
    cases.push_back({client.Post(server.Url("/slow"), "{}", "application/json", quick), ""});
    cases.push_back({client.Post(server.Url("/big"), "{}", "application/json", small), "body larger than the limit"});
    const int hitsBefore = server.Hits();
    // The requests were all started before this loop, so waiting for one also moves the others
    // along.
    for (auto& c : cases) {
        ASSERT_TRUE(pollUntilDone(client, *c.request));
        EXPECT_FALSE(c.request->Succeeded()) << c.request->Url();
        EXPECT_EQ(c.request->Error().rfind(c.errorStart, 0), 0u) << c.request->Error();
        EXPECT_TRUE(c.request->Body().empty());
    }
    // Only the "/slow" request and the last "/big" one may reach the server. The check is an upper
    // bound because hits made before hitsBefore was read are not in the difference.
    EXPECT_LE(server.Hits() - hitsBefore, 2) << "refused requests never reach the server";
}

TEST(WebUrl, OutsideAddressesNeedHttpsOrLoopback) {
    const struct {
        const char* url;
        bool ok;
    } cases[] = {
        {"https://boards.example.org/v1", true},
        {"http://127.0.0.1:8765", true},
        {"http://127.3.4.5/x", true},
        {"http://localhost:80/", true},
        {"http://[::1]:8765/", true},
        {"http://LocalHost/", true},
        {"http://127.1/", true},
        {"http://127.0.0.1@boards.example.org/", false},
        {"http://127.256.0.1/", false},
        {"http://boards.example.org/", false},
        {"http://127.0.0.1.example.org/", false},
        {"http://10.0.0.1/", false},
        {"ftp://127.0.0.1/", false},
        {"", false},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_EQ(engine::net::IsHttpsOrLoopbackUrl(c.url, &why), c.ok) << c.url;
        EXPECT_EQ(why.empty(), c.ok) << c.url << ": " << why;
    }
}

}  // namespace
