/*
 * Turns error-level log entries into failures of the running gtest test unless a live guard
 * accepts them. A global environment, registered during static initialization, installs OnLogEntry
 * as the log hook. The hook asks Expected, which searches a mutex-protected list of guards.
 * Constructors add a guard to that list and the destructor takes it out.
 */
#include "expect_logged_errors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <string_view>
#include <vector>

#include "engine/base/log.h"

namespace test_support {

namespace {
std::mutex& Lock() {
    static std::mutex m;
    return m;
}
// Raw pointers in construction order; a guard removes itself on destruction, so none is left
// dangling. Callers hold Lock() while they use the list.
std::vector<ExpectLoggedErrors*>& Guards() {
    static std::vector<ExpectLoggedErrors*> guards;
    return guards;
}

void OnLogEntry(engine::LogLevel level, std::string_view text) {
    if (level != engine::LogLevel::Error) return;
    if (!::testing::UnitTest::GetInstance()->current_test_info()) return;
    const std::string message(text);
    if (ExpectLoggedErrors::Expected(message)) return;
    ADD_FAILURE() << "logged an error: " << message
                  << "\n(a test that logs errors on purpose declares test_support::ExpectLoggedErrors)";
}

// Installs the check before the first test and removes it after the last.
class LogErrorsEnvironment : public ::testing::Environment {
public:
    void SetUp() override { previous_ = engine::log::SetHook(&OnLogEntry); }
    void TearDown() override { engine::log::SetHook(previous_); }

private:
    engine::log::Hook previous_ = nullptr;
};

// gtest owns the environment; registered before main runs.
[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new LogErrorsEnvironment);
}  // namespace

bool ExpectLoggedErrors::Expected(const std::string& text) {
    std::lock_guard<std::mutex> lock(Lock());
    // The oldest matching guard takes the count alone: with guards "map" and then "tileset", the
    // error "the map has no tileset" raises only the first one's count.
    for (ExpectLoggedErrors* g : Guards())
        if (g->fragment_.empty() || text.find(g->fragment_) != std::string::npos) {
            ++g->count_;
            return true;
        }
    return false;
}

ExpectLoggedErrors::ExpectLoggedErrors() {
    std::lock_guard<std::mutex> lock(Lock());
    Guards().push_back(this);
}

ExpectLoggedErrors::ExpectLoggedErrors(std::string fragment) : fragment_(std::move(fragment)) {
    std::lock_guard<std::mutex> lock(Lock());
    Guards().push_back(this);
}

ExpectLoggedErrors::~ExpectLoggedErrors() {
    std::lock_guard<std::mutex> lock(Lock());
    auto& g = Guards();
    g.erase(std::remove(g.begin(), g.end(), this), g.end());
}

}  // namespace test_support
