#pragma once
// One of each game service, with the local stand-ins, polled together once
// per frame. Files go into the player's data folder:
//   achievements.json, leaderboards.json, review.json, cloud/ (one file per
// saved game; the host puts the cloud beside the data folder instead).
// With no data folder everything stays in memory.
//
// To change a stand-in's settings at run time (inject a failure, a delay),
// reach it through the typed accessors, e.g. LocalSavedGamesStandIn().
#include <memory>
#include <optional>
#include <string>

#include "engine/services/achievements.h"
#include "engine/services/application.h"
#include "engine/services/device.h"
#include "engine/services/http_leaderboards.h"
#include "engine/services/leaderboards.h"
#include "engine/services/review.h"
#include "engine/services/saved_games.h"
#include "engine/services/sign_in.h"

namespace engine::services {

struct ServicesSettings {
    std::string dataDir;  // the player's data folder; "" keeps everything in memory
    LocalSignInSettings signIn;
    LocalAchievementsSettings achievements;  // filePath "" = dataDir/achievements.json
    LocalSavedGamesSettings savedGames;      // folder "" = dataDir/cloud
    LocalLeaderboardsSettings leaderboards;  // filePath "" = dataDir/leaderboards.json
    // Set: Leaderboards() is a server's (playerIdFile "" = dataDir/leaderboard-player.json)
    // instead of the local boards, through WebClient::Current().
    std::optional<HttpLeaderboardsSettings> httpLeaderboards;
    LocalReviewSettings review;              // filePath "" = dataDir/review.json
    LocalApplicationSettings application;
    DeviceFacts device;          // fallback device facts
    bool askSystemForDevice = false;  // true with a window: SDL's facts where it knows them
};

class Services {
public:
    explicit Services(ServicesSettings settings = {});
    Services(const Services&) = delete;
    ~Services();
    // The services the game talks to (the latest created that still exist).
    static Services* Current() { return current_; }
    Services& operator=(const Services&) = delete;

    SignInService& SignIn() { return *signIn_; }
    AchievementsService& Achievements() { return *achievements_; }
    SavedGamesService& SavedGames() { return *savedGames_; }
    // The server's boards when ServicesSettings::httpLeaderboards was set, else the local ones.
    LeaderboardService& Leaderboards() {
        return httpLeaderboards_ ? static_cast<LeaderboardService&>(*httpLeaderboards_) : *leaderboards_;
    }
    HttpLeaderboards* HttpLeaderboardsBackend() { return httpLeaderboards_.get(); }  // null with the local boards
    ReviewService& Review() { return *review_; }
    DeviceService& Device() { return *device_; }
    ApplicationService& Application() { return *application_; }

    LocalSignIn& LocalSignInStandIn() { return *signIn_; }
    LocalAchievements& LocalAchievementsStandIn() { return *achievements_; }
    LocalSavedGames& LocalSavedGamesStandIn() { return *savedGames_; }
    LocalLeaderboards& LocalLeaderboardsStandIn() { return *leaderboards_; }
    LocalReview& LocalReviewStandIn() { return *review_; }
    LocalDevice& LocalDeviceStandIn() { return *device_; }
    LocalApplication& LocalApplicationStandIn() { return *application_; }

    // Once per frame (main thread): delivers every answer that is due.
    void Poll();

private:
    static Services* current_;
    Services* previous_ = nullptr;
    DeferredCalls answers_;  // shared by the stand-ins: one frame clock, one order
    std::unique_ptr<LocalSignIn> signIn_;
    std::unique_ptr<LocalApplication> application_;
    std::unique_ptr<LocalAchievements> achievements_;
    std::unique_ptr<LocalSavedGames> savedGames_;
    std::unique_ptr<LocalLeaderboards> leaderboards_;  // kept also behind a server's boards (the stand-in accessor)
    std::unique_ptr<HttpLeaderboards> httpLeaderboards_;
    std::unique_ptr<LocalReview> review_;
    std::unique_ptr<LocalDevice> device_;
};

}  // namespace engine::services
