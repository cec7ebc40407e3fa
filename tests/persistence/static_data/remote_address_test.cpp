// Which addresses from outside may be fetched, and the JSON depth cap.
#include <gtest/gtest.h>

#include <string>

#include "persistence/static_data/remote_address.h"

namespace persistence::static_data::test {
namespace {

TEST(RemoteAddress, HttpsAnywhereButPlainHttpOnlyToThisMachine) {
    struct Case {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://data.example.com/static/", true},
        {"HTTPS://data.example.com/", true},
        {"http://127.0.0.1:8080/static/", true},
        {"http://127.200.3.4/", true},
        {"http://localhost:9000/", true},
        {"http://LocalHost/", true},
        {"http://[::1]:9000/", true},
        {"http://data.example.com/", false},
        {"http://128.0.0.1/", false},
        {"http://127.0.0.1.example.com/", false},  // a name that merely starts like loopback
        {"http://127.0.0.1@example.com/", false},  // user name before the real host
        // Other spellings count as the connection reads them.
        {"http://127.1/", true},
        {"http://0x7f.0.0.1/", true},
        {"http://0x80.0.0.1/", false},
        {"http://2130706433/", true},
        {"http://[::2]/", false},
        {"http://localhost.example.com/", false},
        {"ftp://127.0.0.1/", false},
        {"file:///etc/passwd", false},
        {"127.0.0.1/static/", false},
        {"https://", false},
        {"", false},
        {"https://example.com/a b", false},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(IsAllowedRemoteAddress(c.url, &why), c.allowed) << c.url;
        if (!c.allowed) EXPECT_FALSE(why.empty()) << c.url;
    }
}

TEST(RemoteAddress, JsonDeeperThanTheCapOrInvalidIsRefusedWithoutThrowing) {
    auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    EXPECT_TRUE(ParseBoundedJson(nested(kMaxJsonDepth)));
    EXPECT_FALSE(ParseBoundedJson(nested(kMaxJsonDepth + 1)));
    EXPECT_FALSE(ParseBoundedJson(nested(100000)));  // would exhaust the parser's stack
    // Brackets inside strings are text, escaped quotes included.
    auto text = ParseBoundedJson(R"({"Data":[{"Key":"[[[[[[[[[[\"{{{{{{{{{{","Value":"]]"}]})");
    ASSERT_TRUE(text);
    EXPECT_EQ((*text)["Data"][0]["Value"], "]]");
    for (const char* bad : {"", "{", "not json", "{\"a\":1,}", "[1] [2]", "\xff\xfe"})
        EXPECT_FALSE(ParseBoundedJson(bad)) << bad;
}

}  // namespace
}  // namespace persistence::static_data::test
