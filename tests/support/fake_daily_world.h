#pragma once
// The world outside as the daily challenge sees it (train/run/daily_services.h),
// answered by the test: the platform, the static data and the time document.
// Install it before the game boots (FakeDailyWorldScope) so that the host's
// record of the session sees the same answers.
#include <functional>
#include <map>
#include <string>

#include "train/run/daily_services.h"
#include "train/run/train_manager.h"

namespace test_support {

class FakeDailyWorld : public train::run::DailyServices {
public:
    std::string platform = "steam";
    bool connected = true;
    bool offline = false;
    bool boardLoads = true;  // a refreshed board becomes the current one
    std::map<std::string, std::string> staticData{{"time_api_json_url", "https://time.test/now.json"},
                                                  {"time_api_datetime_key", "datetime"}};
    // The time document: answered after `pendingPolls` polls.
    RequestState timeState = RequestState::Done;
    std::string timeAnswer = R"({"datetime":"2026-12-01T08:00:00Z"})";
    int pendingPolls = 2;

    std::string currentBoard;
    int timeRequests = 0;
    int submitted = 0, lastScore = -1;
    std::function<void()> confirm;  // the last score's confirmation, run by the test

    void SetDate(const std::string& text) { timeAnswer = R"({"datetime":")" + text + R"("})"; }

    std::string GetPlatform() override { return platform; }
    bool ConnectedToPlatform() override { return connected; }
    void RefreshLeaderboard(const std::string& name) override {
        if (boardLoads) currentBoard = name;
    }
    std::string GetCurrentLeaderboardName() override { return currentBoard; }
    void SubmitScore(int value, std::function<void()> submitted_) override {
        ++submitted;
        lastScore = value;
        confirm = std::move(submitted_);
    }
    bool StaticDataOffline() override { return offline; }
    std::string GetStaticData(std::string_view key, std::string_view fallback) override {
        auto it = staticData.find(std::string(key));
        return it == staticData.end() ? std::string(fallback) : it->second;
    }
    void StartTimeRequest(const std::string&) override {
        ++timeRequests;
        polls_ = 0;
    }
    RequestState PollTimeRequest(std::string& out) override {
        if (polls_++ < pendingPolls) return RequestState::Pending;
        out = timeAnswer;
        return timeState;
    }
    void ReleaseTimeRequest() override {}

private:
    int polls_ = 0;
};

// Installs a world for the life of the scope.
class FakeDailyWorldScope {
public:
    explicit FakeDailyWorldScope(train::run::DailyServices& world) { train::run::TrainManager::SetDailyServices(&world); }
    ~FakeDailyWorldScope() { train::run::TrainManager::SetDailyServices(nullptr); }
};

}  // namespace test_support
