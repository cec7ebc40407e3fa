/*
 * Sends leaderboard operations to a server as JSON through a WebClient and turns the replies into
 * callbacks. The constructor checks the base address and settles the player id, then says hello if
 * the address and the client are usable. Later operations build a body and go through post, which
 * starts a request or, when unusable, queues a failed answer in refusals_. Poll has to run once
 * per frame: it delivers those refusals, drops finished requests and repeats the hello while
 * disconnected. The hello and post's replies both write facts_.connected, which Poll reads.
 */
#include "engine/services/http_leaderboards.h"

#include <algorithm>
#include <random>

#include "engine/base/log.h"
#include "engine/net/bounded_json.h"
#include "engine/net/url.h"
#include "engine/net/web_client.h"
#include "engine/services/json_file.h"

namespace engine::services {
namespace {
constexpr const char* kWhat = "leaderboards";
constexpr int kMaxAmount = 100;
constexpr int kProtocol = 1;

// Exactly 32 lowercase hex digits, the form randomPlayerId produces; uppercase digits are
// rejected.
bool validPlayerId(const std::string& id) {
    return id.size() == 32 && std::all_of(id.begin(), id.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

std::string randomPlayerId() {
    std::random_device device;
    static const char* hex = "0123456789abcdef";
    std::string id;
    // Four 32-bit words give eight digits each, 32 in all; each step takes the low four bits and
    // shifts them away.
    for (int i = 0; i < 4; ++i) {
        std::uint32_t word = device();
        for (int j = 0; j < 8; ++j, word >>= 4) id += hex[word & 15];
    }
    return id;
}

// The answer's JSON object, or a discarded value when it is not one.
nlohmann::json parseAnswer(const std::string& body) {
    // The depth limit bounds the nesting a reply may have. Callers test is_object(), which is
    // false both for the discarded value returned here and for the null they use on a failed
    // status.
    std::optional<nlohmann::json> parsed = engine::net::ParseBoundedJson(body, kMaxLeaderboardAnswerDepth);
    if (!parsed || !parsed->is_object()) return nlohmann::json(nlohmann::json::value_t::discarded);
    return *std::move(parsed);
}

const char* viewName(LeaderboardView view) {
    switch (view) {
        case LeaderboardView::Global: return "global";
        case LeaderboardView::NearYou: return "near_you";
        case LeaderboardView::Friends: return "friends";
    }
    // Reached only by a value outside the enum, which then counts as Global.
    return "global";
}

// The length is counted in bytes, so a name with multi-byte characters reaches 128 sooner.
bool validBoardName(const std::string& name) { return !name.empty() && name.size() <= 128; }
}  // namespace

// Trailing slashes go first, because every path appended to the base starts with its own slash. A
// null client falls back to the current one, which may be null too, so it is tested again before
// usable_ is set.
HttpLeaderboards::HttpLeaderboards(HttpLeaderboardsSettings settings, engine::net::WebClient* client)
    : settings_(std::move(settings)), client_(client ? client : engine::net::WebClient::Current()) {
    while (!settings_.baseUrl.empty() && settings_.baseUrl.back() == '/') settings_.baseUrl.pop_back();
    std::string why;
    if (!engine::net::IsHttpsOrLoopbackUrl(settings_.baseUrl, &why)) {
        log::Warning(std::string(kWhat) + ": refused the server address \"" + settings_.baseUrl + "\": " + why +
                     "; every request fails");
    } else if (!client_) {
        log::Error(std::string(kWhat) + ": no web client; every request fails");
    } else {
        usable_ = true;
    }
    // The id is settled even when the address was refused, so PlayerId() has a value either way.
    // The hello comes last because its reply handler works on this object's state.
    playerId_ = loadOrCreatePlayerId();
    if (usable_) hello();
}

// The reply handlers capture this, so requests still under way are cancelled before the members go
// away.
HttpLeaderboards::~HttpLeaderboards() {
    if (!client_) return;
    for (auto& request : pending_) client_->Cancel(request);
}

// Reuses the stored id so the server sees the same player across runs. A failed save is not fatal:
// the new id is still returned and serves for this run.
std::string HttpLeaderboards::loadOrCreatePlayerId() const {
    if (auto file = LoadJsonFile(settings_.playerIdFile, kWhat)) {
        auto id = file->value("id", std::string());
        if (validPlayerId(id)) return id;
        log::Warning(std::string(kWhat) + ": the player id in \"" + settings_.playerIdFile +
                     "\" is not 32 hex digits; making a new one");
    }
    std::string id = randomPlayerId();
    SaveJsonFile(settings_.playerIdFile, {{"version", 1}, {"id", id}}, kWhat);
    return id;
}

void HttpLeaderboards::hello() {
    // Set before the request starts, so Poll sends no second hello while this one is unanswered;
    // the frame count restarts for the next retry.
    helloPending_ = true;
    framesSinceHello_ = 0;
    engine::net::WebRequestSettings s;
    s.timeoutSeconds = settings_.timeoutSeconds;
    s.maxBodyBytes = kMaxLeaderboardAnswerBytes;
    s.followRedirects = false;  // the server's address was checked, a redirect's target was not
    s.onDone = [this](const engine::net::WebRequest& r) {
        helloPending_ = false;
        const auto answer = r.Succeeded() ? parseAnswer(r.Body()) : nlohmann::json();
        // An answer without a "protocol" number reads as 0, which does not match kProtocol.
        const bool speaks = answer.is_object() && answer.value("protocol", 0) == kProtocol;
        // Status 0 means no answer came back; that case stays silent, so retries while offline do
        // not fill the log.
        if (!speaks && r.Status() != 0)
            log::Warning(std::string(kWhat) + ": the server at \"" + settings_.baseUrl +
                         "\" does not speak this protocol (" + (r.Error().empty() ? "bad hello" : r.Error()) + ")");
        facts_.connected = speaks;
    };
    auto request = client_->Get(settings_.baseUrl + "/v1/hello", std::move(s));
    pending_.push_back(std::move(request));
}

void HttpLeaderboards::post(const std::string& path, std::string body, Answer answer) {
    // Answered through the queue, not at once, so a caller never gets its callback inside its own
    // call. Status 0 fails the callers' test for 200, which makes them report failure.
    if (!usable_) {
        refusals_.After(1, [answer = std::move(answer)] { answer(false, 0, std::string()); });
        return;
    }
    engine::net::WebRequestSettings s;
    s.timeoutSeconds = settings_.timeoutSeconds;
    s.maxBodyBytes = kMaxLeaderboardAnswerBytes;
    s.followRedirects = false;  // the server's address was checked, a redirect's target was not
    s.onDone = [this, path, answer = std::move(answer)](const engine::net::WebRequest& r) {
        // Any HTTP status counts as reached, so a 404 or 500 leaves the service connected although
        // the operation itself fails.
        const bool reached = r.Status() != 0;
        facts_.connected = reached;
        if (!r.Succeeded())
            log::Warning(std::string(kWhat) + ": " + path + " failed: " + r.Error() +
                         (r.Body().empty() ? std::string() : " " + r.Body().substr(0, 200)));
        answer(reached, r.Status(), r.Body());
    };
    pending_.push_back(client_->Post(settings_.baseUrl + path, std::move(body), "application/json", std::move(s)));
}

void HttpLeaderboards::Poll() {
    refusals_.Poll();
    // The handles are kept only so the destructor can cancel them; finished ones are dropped here.
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(), [](const auto& r) { return r->IsDone(); }),
                   pending_.end());
    // The counter goes up only in polls where the service is disconnected and no hello is under
    // way, since the earlier tests stop the expression. With the default 15 seconds the next hello
    // goes out on the 900th such poll.
    if (usable_ && !facts_.connected && !helloPending_ &&
        ++framesSinceHello_ >= static_cast<int>(settings_.helloRetrySeconds * 60))
        hello();
}

void HttpLeaderboards::FindOrCreateBoard(const std::string& board, DoneCallback done) {
    if (!validBoardName(board)) {
        refusals_.After(1, [done = std::move(done)] {
            if (done) done(false);
        });
        return;
    }
    nlohmann::json body = {{"board", board}};
    post("/v1/boards", body.dump(), [board, done = std::move(done)](bool, int status, const std::string& text) {
        const auto answer = status == 200 ? parseAnswer(text) : nlohmann::json();
        // The server has to echo the same board name; a 200 with another name, or none, is a
        // failure.
        const bool ok = answer.is_object() && answer.value("board", std::string()) == board;
        if (done) done(ok);
    });
}

void HttpLeaderboards::SubmitScore(const std::string& board, int value, DoneCallback done) {
    // The evidence provider runs right here, during the call, so the record belongs to the moment
    // of submission.
    std::string record = settings_.evidence ? settings_.evidence(board, value) : std::string();
    // A record of exactly the limit, 6291456 bytes, still goes out. A longer one is dropped whole
    // rather than cut.
    if (record.size() > kMaxRunRecordBytes) {
        log::Warning(std::string(kWhat) + ": the run record (" + std::to_string(record.size()) +
                     " bytes) is over the limit; the score goes without it");
        record.clear();
    }
    if (record.empty()) log::Info(std::string(kWhat) + ": posting a score without a run record; it will not be ranked");
    nlohmann::json body = {{"board", board},
                           {"player", {{"id", playerId_}, {"name", settings_.playerName}}},
                           {"value", value},
                           {"gameVersion", settings_.gameVersion}};
    if (!record.empty()) body["record"] = std::move(record);
    // Invalid UTF-8 in a name or record is replaced rather than thrown on.
    std::string text = body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    post("/v1/scores", std::move(text), [done = std::move(done)](bool, int status, const std::string& answerText) {
        const auto answer = status == 200 ? parseAnswer(answerText) : nlohmann::json();
        // True means ranked, not merely received: a 200 with another status word reports false.
        const bool ok = answer.is_object() && answer.value("status", std::string()) == "ranked";
        if (done) done(ok);
    });
}

void HttpLeaderboards::FetchEntries(const std::string& board, LeaderboardView view, int amount,
                                    EntriesCallback done) {
    // For example -5 becomes 0 and 250 becomes 100. The clamped number is also captured below to
    // cap what is read back.
    const int n = std::clamp(amount, 0, kMaxAmount);
    nlohmann::json body = {{"board", board},
                           {"view", viewName(view)},
                           {"amount", n},
                           {"player", playerId_},
                           {"friends", settings_.friendIds}};
    post("/v1/entries", body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
         [n, done = std::move(done)](bool, int status, const std::string& text) {
             std::vector<LeaderboardEntry> entries;
             const auto answer = status == 200 ? parseAnswer(text) : nlohmann::json();
             const auto list = answer.is_object() ? answer.find("entries") : answer.end();
             // The tests run in this order because list may be dereferenced only once it is known
             // not to be the end iterator.
             if (!answer.is_object() || list == answer.end() || !list->is_array()) {
                 if (status == 200) log::Warning(std::string(kWhat) + ": the entries answer is not readable");
                 if (done) done(false, entries);
                 return;
             }
             for (const auto& row : *list) {
                 // Counts accepted rows, so skipped ones do not use up the amount. With n at 0 it
                 // stops at once and delivers an empty, successful list.
                 if (static_cast<int>(entries.size()) >= n) break;
                 // The object test comes first because value() throws on other types. A missing
                 // key yields null, which fails its type test, so one bad row is skipped without
                 // losing the rest.
                 const bool good = row.is_object() && row.value("rank", nlohmann::json()).is_number_integer() &&
                                   row.value("name", nlohmann::json()).is_string() &&
                                   row.value("value", nlohmann::json()).is_number_integer();
                 if (!good) {
                     log::Warning(std::string(kWhat) + ": skipping a bad entry in the answer");
                     continue;
                 }
                 // Read as 64-bit so that a number too large for int, such as 3000000000, is
                 // noticed and skipped below instead of being narrowed.
                 const auto rank = row["rank"].get<std::int64_t>();
                 const auto value = row["value"].get<std::int64_t>();
                 if (rank < 1 || rank > INT32_MAX || value < INT32_MIN || value > INT32_MAX) {
                     log::Warning(std::string(kWhat) + ": skipping an entry whose numbers are out of range");
                     continue;
                 }
                 // Optional: a missing or non-boolean "you" counts as false and does not spoil the
                 // row.
                 const auto you = row.value("you", nlohmann::json());
                 entries.push_back({static_cast<int>(rank), row["name"].get<std::string>(),
                                    you.is_boolean() && you.get<bool>(), static_cast<int>(value)});
             }
             if (done) done(true, entries);
         });
}

}  // namespace engine::services
