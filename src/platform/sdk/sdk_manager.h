#pragma once
// SDKManager: the game's one door to the distribution platform's online
// leaderboards, over the platform layer's leaderboard service. It keeps the
// current board's name and the entries of the last fetch, and tells
// listeners through three events when a fetch arrived, failed, or a score
// was posted. The daily challenge opens only when GetPlatform() is "steam",
// which it reports exactly while the service is connected.
//
// Answers come a frame or more later. An answer that a newer request of the
// same kind has overtaken is dropped, so a slow fetch never overwrites the
// panel asked for after it, and a slow board lookup never renames the
// current board back.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/base/singleton.h"
#include "engine/object/event.h"
#include "engine/object/field_traits.h"
#include "engine/services/leaderboards.h"

namespace platform::sdk {

enum class LeaderboardSortingType { Global = 0, NearYou = 1, Friends = 2 };

class SDKManager : public core::base::Singleton<SDKManager> {
    SPROUT_COMPONENT(SDKManager)
public:
    std::string platform;  // refreshed from the service by GetPlatform()
    std::vector<engine::services::LeaderboardEntry> leaderboardEntries;
    std::string currentLeaderboardName;

    engine::Event<> OnLeaderboardDownloaded;
    engine::Event<> OnLeaderboardDownloadFailure;
    engine::Event<> OnSubmittedScore;

    void Awake() override;

    // "steam" while the service is connected, else the service's own
    // platform name ("none" without a service).
    const std::string& GetPlatform();
    bool ConnectedToPlatform() const;
    // Asks for the named board; once it is there it becomes the current one.
    void RefreshLeaderboard(const std::string& leaderboardIndex);
    const std::string& GetCurrentLeaderboardName() const { return currentLeaderboardName; }
    // Posts to the current board; OnSubmittedScore once the service took it.
    void SubmitScore(int value);
    // Up to `amount` entries of the current board; OnLeaderboardDownloaded
    // with the entries filled (names already plain text), or
    // OnLeaderboardDownloadFailure.
    void FetchCurrentLeaderboardEntries(LeaderboardSortingType type, int amount);
    const std::vector<engine::services::LeaderboardEntry>& GetCurrentLeaderboardEntries() const {
        return leaderboardEntries;
    }

    static void Describe(engine::TypeBuilder<SDKManager>& t);

private:
    std::uint64_t boardRequest_ = 0;  // the latest RefreshLeaderboard
    std::uint64_t fetchRequest_ = 0;  // the latest FetchCurrentLeaderboardEntries
};

// The service the facade talks to, or null when there is none.
engine::services::LeaderboardService* CurrentLeaderboardService();

}  // namespace platform::sdk

namespace engine {
template <>
struct EnumNames<platform::sdk::LeaderboardSortingType> {
    static constexpr std::array names{"Global", "NearYou", "Friends"};
};
}  // namespace engine
