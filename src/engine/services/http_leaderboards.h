#pragma once
// Leaderboards kept by a server, over the small JSON protocol of
// docs/leaderboard-protocol.md. The player is a random id kept in the data
// folder (never shown) plus a display name. A score goes out with the run
// record that the evidence provider returns, so the server can check it.
//
// Requests go through a WebClient (polled by its owner once per frame);
// answers, also failures, arrive in a later frame. "connected" is true while
// the server answers: it starts false, a hello at construction asks, and
// every later answer (or transport failure) updates it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/deferred_calls.h"
#include "engine/services/leaderboards.h"

namespace engine::net {
class WebClient;
class WebRequest;
}  // namespace engine::net

namespace engine::services {

struct HttpLeaderboardsSettings {
    std::string baseUrl;         // https://..., or http:// to this machine only
    std::string playerName = "Player";
    std::string playerIdFile;    // where the player's id is kept; "" = a new id per run
    std::string gameVersion;     // sent with each score; the server refuses other builds' runs as unverifiable
    std::vector<std::string> friendIds;  // the Friends view: the player and these ids
    // The run record to post with a score; none (or "") posts the score
    // without one, and the server then keeps it off the board.
    std::function<std::string(const std::string& board, int value)> evidence;
    double timeoutSeconds = 10;
    double helloRetrySeconds = 15;  // while not connected, ask again this often (by polled frames at 60/s)
};

// Limits of what goes out and what is read back.
constexpr std::size_t kMaxLeaderboardAnswerBytes = 64 * 1024;
constexpr std::size_t kMaxRunRecordBytes = 6u << 20;
constexpr int kMaxLeaderboardAnswerDepth = 8;

class HttpLeaderboards final : public LeaderboardService {
public:
    // `client` null = engine::net::WebClient::Current(); it must outlive this.
    // Requests still under way at destruction are cancelled unanswered.
    explicit HttpLeaderboards(HttpLeaderboardsSettings settings, engine::net::WebClient* client = nullptr);
    ~HttpLeaderboards() override;
    HttpLeaderboards(const HttpLeaderboards&) = delete;
    HttpLeaderboards& operator=(const HttpLeaderboards&) = delete;

    HttpLeaderboardsSettings& Settings() { return settings_; }
    const std::string& PlayerId() const { return playerId_; }

    const PlatformFacts& Facts() const override { return facts_; }
    void FindOrCreateBoard(const std::string& board, DoneCallback done) override;
    void SubmitScore(const std::string& board, int value, DoneCallback done) override;
    void FetchEntries(const std::string& board, LeaderboardView view, int amount, EntriesCallback done) override;
    // Delivers refusals made without a request, and asks again while not connected.
    void Poll() override;

private:
    using Answer = std::function<void(bool reached, int status, const std::string& body)>;
    void post(const std::string& path, std::string body, Answer answer);
    void hello();
    std::string loadOrCreatePlayerId() const;

    HttpLeaderboardsSettings settings_;
    engine::net::WebClient* client_;
    PlatformFacts facts_{"http", false};
    std::string playerId_;
    bool usable_ = false;  // the base address passed the checks
    bool helloPending_ = false;
    int framesSinceHello_ = 0;
    std::vector<std::shared_ptr<engine::net::WebRequest>> pending_;
    AnswerQueue refusals_;
};

}  // namespace engine::services
