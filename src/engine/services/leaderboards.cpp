/*
 * Keeps the boards in memory, each sorted best first, and rewrites the whole JSON file after a
 * change. The constructor loads the file; after that scores enter through post, which keeps one
 * row per player and the order that View relies on. The service calls note the settings' state
 * when called, but touch the boards only when Poll runs their queued answer. An operation
 * therefore sees the changes made by answers delivered before it.
 */
#include "engine/services/leaderboards.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/services/json_file.h"

namespace engine::services {
namespace {
constexpr const char* kWhat = "leaderboards";
constexpr int kMaxAmount = 100;

bool validBoardName(std::string_view name) { return !name.empty() && name.size() <= 128; }

// Higher value first, then the lower order number: 500 posted as number 3 ranks above 500 posted
// as number 7. Order numbers are unique, so no two rows tie.
bool ranksAbove(int aValue, std::uint64_t aOrder, int bValue, std::uint64_t bOrder) {
    return aValue != bValue ? aValue > bValue : aOrder < bOrder;
}
}  // namespace

// A missing file, or one without a "boards" object, starts with no boards. Bad rows are skipped
// one by one and the good ones kept.
LocalLeaderboards::LocalLeaderboards(LocalLeaderboardsSettings settings, DeferredCalls* sharedAnswers)
    : settings_(std::move(settings)), answers_(sharedAnswers) {
    auto file = LoadJsonFile(settings_.filePath, kWhat);
    if (!file) return;
    auto boards = file->find("boards");
    if (boards == file->end() || !boards->is_object()) return;
    for (const auto& [name, list] : boards->items()) {
        // Created before the list is checked, so a board whose list is not an array still exists,
        // but empty.
        Board& board = boards_[name];
        if (!list.is_array()) continue;
        for (const auto& row : list) {
            if (!row.is_object() || !row.value("user", nlohmann::json()).is_string() ||
                !row.value("value", nlohmann::json()).is_number_integer()) {
                log::Warning(std::string(kWhat) + ": ignoring a bad row on board '" + name + "'");
                continue;
            }
            // Order numbers are not stored in the file. Handing out new ones in file order keeps
            // tied rows ranked as they were saved.
            board.push_back({row["user"].get<std::string>(), row["value"].get<int>(), nextOrder_++});
        }
        // Rows are stored in rank order; sorting again mends hand-edited files.
        std::stable_sort(board.begin(), board.end(), [](const Score& a, const Score& b) {
            return ranksAbove(a.value, a.order, b.value, b.order);
        });
    }
}

void LocalLeaderboards::FindOrCreateBoard(const std::string& board, DoneCallback done) {
    // Decided at the time of the call; changing the settings while the answer waits does not alter
    // it.
    const bool ok = settings_.facts.connected && validBoardName(board);
    answers_.After(settings_.answerDelayFrames, [this, board, ok, done = std::move(done)] {
        bool result = ok;
        // Looked up when the answer is due, since an earlier queued answer may have made the board
        // meanwhile. An existing board needs no save.
        if (result && !HasBoard(board)) {
            boards_[board];
            result = save();
        }
        if (done) done(result);
    });
}

void LocalLeaderboards::SubmitScore(const std::string& board, int value, DoneCallback done) {
    const bool ok = settings_.facts.connected && !settings_.failSubmit;
    answers_.After(settings_.answerDelayFrames, [this, board, value, ok, done = std::move(done)] {
        // HasBoard has to be tested before post, because post would create an unknown board; here
        // a score for one fails instead.
        const bool result = ok && HasBoard(board) && post(board, settings_.playerName, value);
        if (done) done(result);
    });
}

void LocalLeaderboards::FetchEntries(const std::string& board, LeaderboardView view, int amount,
                                     EntriesCallback done) {
    const bool ok = settings_.facts.connected && !settings_.failFetch;
    answers_.After(settings_.answerDelayFrames, [this, board, view, amount, ok, done = std::move(done)] {
        const bool result = ok && HasBoard(board);
        const auto entries = result ? View(board, view, amount) : std::vector<LeaderboardEntry>{};
        if (done) done(result, entries);
    });
}

// Skips the connected and failSubmit settings and, unlike SubmitScore, creates the board when it
// is new.
void LocalLeaderboards::PostScoreNow(const std::string& board, const std::string& username, int value) {
    if (validBoardName(board)) post(board, username, value);
}

bool LocalLeaderboards::post(const std::string& boardName, const std::string& username, int value) {
    Board& board = boards_[boardName];
    auto mine = std::find_if(board.begin(), board.end(), [&](const Score& s) { return s.username == username; });
    if (mine != board.end()) {
        // With a best of 300, posting 250 or 300 succeeds without a save and keeps the old order
        // number, so repeating a score does not lose a tie.
        if (mine->value >= value) return true;  // keeps the best
        board.erase(mine);
    }
    const std::uint64_t order = nextOrder_++;
    // Finds the first row the new score outranks, or the end. The new order number is the highest
    // so far, so an equal value goes below: 300 posted to 500, 300, 200 lands at index 2.
    auto at = std::find_if(board.begin(), board.end(),
                           [&](const Score& s) { return ranksAbove(value, order, s.value, s.order); });
    board.insert(at, {username, value, order});
    return save();
}

// The rank comes from the place on the whole board, so a filtered view such as Friends can show
// ranks 2, 5 and 9.
LeaderboardEntry LocalLeaderboards::entryAt(const Board& board, std::size_t index) const {
    const Score& s = board[index];
    return {static_cast<int>(index) + 1, s.username, s.username == settings_.playerName, s.value};
}

std::vector<LeaderboardEntry> LocalLeaderboards::View(std::string_view boardName, LeaderboardView view,
                                                      int amount) const {
    std::vector<LeaderboardEntry> out;
    auto found = boards_.find(boardName);
    // Leaving on amounts of zero or less keeps n at 1 or more, so the unsigned n - 1 below cannot
    // wrap.
    if (found == boards_.end() || amount <= 0) return out;
    const Board& board = found->second;
    const std::size_t n = static_cast<std::size_t>(std::min(amount, kMaxAmount));
    switch (view) {
        case LeaderboardView::Global:
            for (std::size_t i = 0; i < board.size() && out.size() < n; ++i) out.push_back(entryAt(board, i));
            break;
        case LeaderboardView::NearYou: {
            auto mine = std::find_if(board.begin(), board.end(),
                                     [&](const Score& s) { return s.username == settings_.playerName; });
            if (mine == board.end()) break;
            // Centre the player (one more below than above for an even amount),
            // sliding the window to stay inside the board.
            const std::size_t me = static_cast<std::size_t>(mine - board.begin());
            // With n = 4 and the player at index 5 the window starts at 4 and shows 4 to 7. Near
            // the top it starts at 0 instead of wrapping below zero.
            std::size_t first = me >= (n - 1) / 2 ? me - (n - 1) / 2 : 0;
            // With 10 rows, n = 4 and the player at index 8, the start of 7 would run past the
            // end, so it moves back to 6. A board shorter than n is shown from 0.
            if (first + n > board.size()) first = board.size() > n ? board.size() - n : 0;
            for (std::size_t i = first; i < board.size() && out.size() < n; ++i) out.push_back(entryAt(board, i));
            break;
        }
        case LeaderboardView::Friends:
            for (std::size_t i = 0; i < board.size() && out.size() < n; ++i) {
                const std::string& who = board[i].username;
                const bool isFriend = who == settings_.playerName ||
                                      std::find(settings_.friends.begin(), settings_.friends.end(), who) !=
                                          settings_.friends.end();
                if (isFriend) out.push_back(entryAt(board, i));
            }
            break;
    }
    return out;
}

// Rows are written in rank order without their order numbers, since their position is what the
// constructor uses to restore ties.
bool LocalLeaderboards::save() const {
    nlohmann::json boards = nlohmann::json::object();
    for (const auto& [name, board] : boards_) {
        nlohmann::json rows = nlohmann::json::array();
        for (const Score& s : board) rows.push_back({{"user", s.username}, {"value", s.value}});
        boards[name] = std::move(rows);
    }
    return SaveJsonFile(settings_.filePath, {{"version", 1}, {"boards", boards}}, kWhat);
}

}  // namespace engine::services
