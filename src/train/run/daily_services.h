#pragma once
// Everything outside the game that the daily challenge reads: the platform's
// leaderboard facade, the remote static data and the internet time service.
// TrainManager asks only through this interface, so a daily run's record can
// write down every answer and a verification can give the same answers back
// (app/host/daily_run_recorder.h, verify_run.h), and tests can answer
// without a network.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace train::run {

class DailyServices {
public:
    enum class RequestState { Pending, Done, Failed };

    virtual ~DailyServices() = default;

    // --- the platform's leaderboard facade ---
    virtual std::string GetPlatform() = 0;
    virtual bool ConnectedToPlatform() = 0;
    virtual void RefreshLeaderboard(const std::string& name) = 0;
    virtual std::string GetCurrentLeaderboardName() = 0;
    // Posts the value to the current leaderboard; `submitted` runs once it is in.
    virtual void SubmitScore(int value, std::function<void()> submitted) = 0;

    // --- remote static data ---
    virtual bool StaticDataOffline() = 0;
    virtual std::string GetStaticData(std::string_view key, std::string_view fallback) = 0;

    // --- the internet time document: started once, polled each frame ---
    // Starts the request (a refused address fails at the first poll).
    virtual void StartTimeRequest(const std::string& url) = 0;
    // Pending until the answer is in; then Done with the body in `out`, or
    // Failed with the error text in `out`.
    virtual RequestState PollTimeRequest(std::string& out) = 0;
    virtual void ReleaseTimeRequest() = 0;
};

// Told about the daily run as it happens (the host's record of the run).
class DailyRunObserver {
public:
    virtual ~DailyRunObserver() = default;
    virtual void OnDailyRunStarted(const std::string& board, std::int32_t seed) = 0;
    // Right before the score is posted, so the record is complete when it goes.
    virtual void OnDailyScore(const std::string& board, int loop, int car, int kills) = 0;
};

// The game's own services: SDKManager, StaticDataManager and the web client.
DailyServices& GameDailyServices();

}  // namespace train::run
