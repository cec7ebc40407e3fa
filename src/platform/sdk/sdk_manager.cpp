/*
 * Forwards board lookups, score posts and entry fetches to the platform's leaderboard service and
 * turns its answers into stored state and events. The service is looked up anew on each call, so
 * every method copes with its absence by itself. SubmitScore needs a current board name, which a
 * successful RefreshLeaderboard sets. Each callback checks its Ref before touching the component,
 * so an answer that finds it gone does nothing.
 */
#include "platform/sdk/sdk_manager.h"

#include <algorithm>

#include "diagnostics/logging/debug_plus.h"
#include "engine/services/services.h"
#include "platform/sdk/user_name.h"

namespace platform::sdk {

SPROUT_REGISTER_COMPONENT(SDKManager, engine::Component)

using diagnostics::logging::DebugPlus;
using diagnostics::logging::LogTypeGame;

namespace {
// Bounds a single fetch: a request for 250 entries asks for 100, one for -5 asks for 0.
constexpr int kMaxFetchAmount = 100;
}

engine::services::LeaderboardService* CurrentLeaderboardService() {
    engine::services::Services* services = engine::services::Services::Current();
    return services ? &services->Leaderboards() : nullptr;
}

void SDKManager::Describe(engine::TypeBuilder<SDKManager>& t) {
    t.Field("platform", &SDKManager::platform)
        .Field("currentLeaderboardName", &SDKManager::currentLeaderboardName);
}

void SDKManager::Awake() {
    if (!RegisterSingleton()) return;
    GetPlatform();
}

// The returned reference is to the platform member, which each call rewrites, so a caller who
// needs the old value later has to copy it.
const std::string& SDKManager::GetPlatform() {
    const engine::services::LeaderboardService* service = CurrentLeaderboardService();
    if (!service)
        platform = "none";
    else if (service->Facts().connected)
        platform = "steam";
    else
        platform = service->Facts().platformName;
    return platform;
}

bool SDKManager::ConnectedToPlatform() const {
    const engine::services::LeaderboardService* service = CurrentLeaderboardService();
    return service && service->Facts().connected;
}

void SDKManager::RefreshLeaderboard(const std::string& leaderboardIndex) {
    engine::services::LeaderboardService* service = CurrentLeaderboardService();
    if (!service) return;
    // Numbers this lookup. If lookups 4 and 5 overlap, the answer to 4 no longer matches the
    // counter and is dropped, even when it comes last.
    const std::uint64_t request = ++boardRequest_;
    engine::Ref<SDKManager> self(this);
    service->FindOrCreateBoard(leaderboardIndex, [self, request, leaderboardIndex](bool ok) {
        SDKManager* sdk = self.Get();
        if (!sdk || request != sdk->boardRequest_) return;
        // A failed lookup leaves the previous board current, so later scores still go there.
        if (!ok) {
            DebugPlus::Log("Couldn't find the leaderboard \"" + leaderboardIndex + "\".", LogTypeGame::System);
            return;
        }
        sdk->currentLeaderboardName = leaderboardIndex;
    });
}

void SDKManager::SubmitScore(int value) {
    engine::services::LeaderboardService* service = CurrentLeaderboardService();
    // With no service or no board the score is dropped without an event or a log line.
    if (!service || currentLeaderboardName.empty()) return;
    engine::Ref<SDKManager> self(this);
    // Posts carry no request number, unlike lookups and fetches: each one matters by itself, so
    // two overlapping posts that succeed raise the event twice.
    service->SubmitScore(currentLeaderboardName, value, [self](bool ok) {
        SDKManager* sdk = self.Get();
        if (!sdk) return;
        if (!ok) {
            DebugPlus::Log("The score could not be posted.", LogTypeGame::System);
            return;
        }
        sdk->OnSubmittedScore.Invoke();
    });
}

void SDKManager::FetchCurrentLeaderboardEntries(LeaderboardSortingType type, int amount) {
    engine::services::LeaderboardService* service = CurrentLeaderboardService();
    // Counted before the service check, so even a call that finds no service makes the answer to
    // an earlier fetch stale.
    const std::uint64_t request = ++fetchRequest_;
    if (!service) return;
    amount = std::clamp(amount, 0, kMaxFetchAmount);
    engine::Ref<SDKManager> self(this);
    // The cast passes the number on unchanged, so LeaderboardView has to keep the order of
    // LeaderboardSortingType.
    service->FetchEntries(currentLeaderboardName, static_cast<engine::services::LeaderboardView>(type), amount,
                          [self, request, amount](bool ok, const std::vector<engine::services::LeaderboardEntry>& got) {
                              SDKManager* sdk = self.Get();
                              if (!sdk || request != sdk->fetchRequest_) return;
                              // Cleared before the outcome is looked at, so failure listeners see
                              // an empty list and not the rows of an earlier board.
                              sdk->leaderboardEntries.clear();
                              if (!ok) {
                                  sdk->OnLeaderboardDownloadFailure.Invoke();
                                  return;
                              }
                              // Holds the list to the requested amount even if the service sends
                              // more: 12 entries for a request of 10 give 10. The clamp above
                              // rules out a negative amount, which this cast would turn into a
                              // huge one.
                              const std::size_t n = std::min(got.size(), static_cast<std::size_t>(amount));
                              for (std::size_t i = 0; i < n; ++i) {
                                  engine::services::LeaderboardEntry entry = got[i];
                                  entry.username = PlainUserName(entry.username);
                                  sdk->leaderboardEntries.push_back(std::move(entry));
                              }
                              sdk->OnLeaderboardDownloaded.Invoke();
                          });
}

}  // namespace platform::sdk
