/*
 * Builds the services around one shared answer queue, fills in their default file paths and
 * delivers due answers once per frame. Construction makes the new object current and remembers the
 * one before it, which destruction puts back.
 */
#include "engine/services/services.h"

namespace engine::services {
namespace {
std::string inDataDir(const std::string& dataDir, const std::string& given, const char* name) {
    // A path given explicitly wins. With data folder "save" and nothing given, "cloud" becomes
    // "save/cloud"; with no data folder the path stays empty.
    if (!given.empty() || dataDir.empty()) return given;
    return dataDir + "/" + name;
}
}  // namespace

Services* Services::current_ = nullptr;

Services::~Services() {
    if (current_ == this) current_ = previous_;
}

Services::Services(ServicesSettings s) {
    previous_ = current_;
    current_ = this;
    s.achievements.filePath = inDataDir(s.dataDir, s.achievements.filePath, "achievements.json");
    s.savedGames.folder = inDataDir(s.dataDir, s.savedGames.folder, "cloud");
    s.leaderboards.filePath = inDataDir(s.dataDir, s.leaderboards.filePath, "leaderboards.json");
    s.review.filePath = inDataDir(s.dataDir, s.review.filePath, "review.json");

    signIn_ = std::make_unique<LocalSignIn>(std::move(s.signIn), &answers_);
    // Asks signIn_ at each call rather than storing the answer, so a sign-out applies to the next
    // request.
    auto signedIn = [this] { return signIn_->IsSignedIn(); };
    application_ = std::make_unique<LocalApplication>(std::move(s.application));
    achievements_ = std::make_unique<LocalAchievements>(std::move(s.achievements), signedIn, &answers_);
    savedGames_ = std::make_unique<LocalSavedGames>(std::move(s.savedGames), signedIn, &answers_);
    leaderboards_ = std::make_unique<LocalLeaderboards>(std::move(s.leaderboards), &answers_);
    if (s.httpLeaderboards) {
        s.httpLeaderboards->playerIdFile =
            inDataDir(s.dataDir, s.httpLeaderboards->playerIdFile, "leaderboard-player.json");
        httpLeaderboards_ = std::make_unique<HttpLeaderboards>(std::move(*s.httpLeaderboards));
    }
    review_ = std::make_unique<LocalReview>(
        std::move(s.review), [this](const std::string& url) { return application_->OpenUrl(url); }, &answers_);
    device_ = std::make_unique<LocalDevice>(std::move(s.device), s.askSystemForDevice);
}

void Services::Poll() {
    // One call serves all services that were given the shared queue. The server's boards and the
    // application were built without it, so they are polled separately below.
    answers_.Poll();
    if (httpLeaderboards_) httpLeaderboards_->Poll();
    application_->Poll();
}

}  // namespace engine::services
