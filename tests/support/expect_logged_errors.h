#pragma once
// Errors fail tests. Every test program (sprout_test) fails the running test
// at the moment it logs a message of error level through the engine log;
// warnings and information pass. A test that logs an error on purpose says
// so with a guard, for as long as the guard lives:
//
//   TEST(Maps, AMissingTilesetIsReported) {
//       test_support::ExpectLoggedErrors expectErrors;           // any error
//       test_support::ExpectLoggedErrors expectErrors("tileset");  // or only errors holding "tileset"
//       ...
//   }
//
// Errors logged outside a test (static set-up, the test suite's set-up) are
// not checked. A fixture whose set-up logs on purpose holds the guard as a
// member declared before whatever logs.
#include <cstddef>
#include <string>

namespace test_support {

class ExpectLoggedErrors {
public:
    ExpectLoggedErrors();  // lets every error through
    explicit ExpectLoggedErrors(std::string fragment);  // only errors whose text holds `fragment`
    ~ExpectLoggedErrors();
    ExpectLoggedErrors(const ExpectLoggedErrors&) = delete;
    ExpectLoggedErrors& operator=(const ExpectLoggedErrors&) = delete;

    // The errors it let through so far.
    std::size_t count() const { return count_; }

    // Whether a live guard lets an error with this text through (the first
    // that does counts it).
    static bool Expected(const std::string& text);

private:
    std::string fragment_;
    std::size_t count_ = 0;
};

}  // namespace test_support
