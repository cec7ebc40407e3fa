#pragma once
// Cloud saved games: open one by name, read all its bytes, write all its
// bytes. Every answer comes by callback in a later Poll.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/background_writer.h"
#include "engine/services/deferred_calls.h"

namespace engine::services {

enum class SavedGameStatus { Success, NotSignedIn, InvalidName, InvalidHandle, TimedOut, InternalError };
std::string_view ToString(SavedGameStatus status);

struct SavedGameHandle {
    std::string name;
    std::uint64_t revision = 0;  // writes so far
    bool open = false;
    bool IsOpen() const { return open; }
};

// A saved-game name is one plain file name: 1 to 100 of A-Z a-z 0-9 . _ - ~,
// not starting with ".", without "..", and not ending in ".tmp" (the atomic
// writer's temporary). Anything else could reach outside the cloud folder.
bool IsValidSavedGameName(std::string_view name);

class SavedGamesService {
public:
    using OpenCallback = std::function<void(SavedGameStatus, const SavedGameHandle&)>;
    using ReadCallback = std::function<void(SavedGameStatus, const std::vector<std::uint8_t>&)>;
    using WriteCallback = std::function<void(SavedGameStatus, const SavedGameHandle&)>;
    virtual ~SavedGamesService() = default;
    // Opens (creating when missing) the saved game of that name; when copies
    // conflict, the service picks one itself.
    virtual void OpenWithAutomaticConflictResolution(const std::string& name, OpenCallback done) = 0;
    // All bytes; empty for a saved game never written.
    virtual void ReadAll(const SavedGameHandle& handle, ReadCallback done) = 0;
    // Replaces all bytes; answers with the handle to use from now on (the
    // given one again when the write failed).
    virtual void WriteAll(const SavedGameHandle& handle, std::vector<std::uint8_t> bytes, WriteCallback done) = 0;
    virtual void Poll() = 0;
};

struct LocalSavedGamesSettings {
    std::string folder;  // stands in for the cloud; "" keeps the saved games in memory
    int answerDelayFrames = 1;
    bool failOpen = false;
    bool failRead = false;
    bool failWrite = false;
    SavedGameStatus failureStatus = SavedGameStatus::InternalError;  // what injected failures answer
};

// One file per saved game in the folder. A write goes to the disk on a
// background writer at once (the frame that asks never waits for the disk)
// and its answer, when due, reports how it went (waiting for it only if the
// disk is slower than the answer's delay). A read happens when its answer is
// delivered, after any write to the same saved game.
class LocalSavedGames final : public SavedGamesService {
public:
    explicit LocalSavedGames(LocalSavedGamesSettings settings = {}, std::function<bool()> isSignedIn = {},
                             DeferredCalls* sharedAnswers = nullptr);
    LocalSavedGamesSettings& Settings() { return settings_; }

    void OpenWithAutomaticConflictResolution(const std::string& name, OpenCallback done) override;
    void ReadAll(const SavedGameHandle& handle, ReadCallback done) override;
    void WriteAll(const SavedGameHandle& handle, std::vector<std::uint8_t> bytes, WriteCallback done) override;
    void Poll() override { answers_.Poll(); }

private:
    bool signedIn() const { return !isSignedIn_ || isSignedIn_(); }
    bool usable(const SavedGameHandle& handle) const { return handle.open && IsValidSavedGameName(handle.name); }
    std::string pathOf(const std::string& name) const { return settings_.folder + "/" + name; }
    bool readBytes(const std::string& name, std::vector<std::uint8_t>* out) const;
    // Answers a write once the background writer reports its ticket.
    void answerWrite(std::uint64_t ticket, SavedGameHandle handle, WriteCallback done);
    bool takeOutcome(const std::string& name, std::uint64_t ticket, engine::files::BackgroundWriter::Outcome* out);

    LocalSavedGamesSettings settings_;
    std::function<bool()> isSignedIn_;
    std::map<std::string, std::uint64_t> revisions_;
    std::map<std::string, std::vector<std::uint8_t>> memory_;  // when there is no folder
    // With a folder: one writer per saved game (a writer replaces a waiting
    // write by a newer one, which must be of the same file).
    std::map<std::string, std::unique_ptr<engine::files::BackgroundWriter>> writers_;
    std::map<std::pair<std::string, std::uint64_t>, engine::files::BackgroundWriter::Outcome> outcomes_;
    std::vector<std::uint8_t> submit_;  // the bytes handed to the writer (swapped)
    AnswerQueue answers_;
};

}  // namespace engine::services
