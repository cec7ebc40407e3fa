#pragma once
// Online leaderboards: named boards, score posting (higher is better, each
// player keeps the best), and three sorted views of a board. Also the plain
// facts about the distribution platform that the game's facade reports.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/deferred_calls.h"

namespace engine::services {

enum class LeaderboardView { Global = 0, NearYou = 1, Friends = 2 };

struct LeaderboardEntry {
    int rank = 0;  // 1 = best
    std::string username;
    bool you = false;
    int value = 0;
    bool operator==(const LeaderboardEntry&) const = default;
};

struct PlatformFacts {
    std::string platformName = "local";
    bool connected = false;
};

class LeaderboardService {
public:
    using DoneCallback = std::function<void(bool ok)>;
    using EntriesCallback = std::function<void(bool ok, const std::vector<LeaderboardEntry>& entries)>;
    virtual ~LeaderboardService() = default;
    virtual const PlatformFacts& Facts() const = 0;
    // Makes the named board available (creating it when new).
    virtual void FindOrCreateBoard(const std::string& board, DoneCallback done) = 0;
    // Posts the player's score; a lower score than the player's best is
    // accepted and changes nothing.
    virtual void SubmitScore(const std::string& board, int value, DoneCallback done) = 0;
    // Up to `amount` entries in display order (best first):
    //   Global  - the top of the board;
    //   NearYou - a window around the player's entry (none without one);
    //   Friends - the player and their friends, with their board ranks.
    virtual void FetchEntries(const std::string& board, LeaderboardView view, int amount, EntriesCallback done) = 0;
    virtual void Poll() = 0;
};

struct LocalLeaderboardsSettings {
    std::string filePath;  // JSON record in the data folder; "" keeps it in memory
    // The local boards are always reachable; while not connected every operation fails.
    PlatformFacts facts{"local", true};
    std::string playerName = "Player";
    std::vector<std::string> friends;
    int answerDelayFrames = 1;
    bool failSubmit = false;
    bool failFetch = false;
};

class LocalLeaderboards final : public LeaderboardService {
public:
    explicit LocalLeaderboards(LocalLeaderboardsSettings settings = {}, DeferredCalls* sharedAnswers = nullptr);
    LocalLeaderboardsSettings& Settings() { return settings_; }

    const PlatformFacts& Facts() const override { return settings_.facts; }
    void FindOrCreateBoard(const std::string& board, DoneCallback done) override;
    void SubmitScore(const std::string& board, int value, DoneCallback done) override;
    void FetchEntries(const std::string& board, LeaderboardView view, int amount, EntriesCallback done) override;
    void Poll() override { answers_.Poll(); }

    // At once, with no answer: other players' scores for tests and debugging.
    void PostScoreNow(const std::string& board, const std::string& username, int value);
    // The view as FetchEntries would deliver it, at once; empty for an unknown board.
    std::vector<LeaderboardEntry> View(std::string_view board, LeaderboardView view, int amount) const;
    bool HasBoard(std::string_view board) const { return boards_.find(board) != boards_.end(); }

private:
    struct Score {
        std::string username;
        int value = 0;
        std::uint64_t order = 0;  // ties: the earlier post ranks higher
    };
    using Board = std::vector<Score>;  // kept sorted, best first

    bool post(const std::string& board, const std::string& username, int value);
    bool save() const;
    LeaderboardEntry entryAt(const Board& board, std::size_t index) const;

    LocalLeaderboardsSettings settings_;
    std::map<std::string, Board, std::less<>> boards_;
    std::uint64_t nextOrder_ = 1;
    AnswerQueue answers_;
};

}  // namespace engine::services
