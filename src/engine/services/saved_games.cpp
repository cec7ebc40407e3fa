/*
 * Keeps each saved game as bytes under its name, in a file when a folder is set and in a map
 * otherwise, and answers through a queue of delayed callbacks. Each request settles its checks at
 * the call: sign-in first, then the name or handle, then injected failures. A write also starts at
 * the call and is matched to its result by a ticket, while a read touches the data only when its
 * answer is delivered. Queued answers capture `this`, so the object must still exist when they
 * run.
 */
#include "engine/services/saved_games.h"

#include "engine/base/files.h"
#include "engine/base/log.h"

namespace engine::services {

std::string_view ToString(SavedGameStatus status) {
    switch (status) {
        case SavedGameStatus::Success: return "success";
        case SavedGameStatus::NotSignedIn: return "not signed in";
        case SavedGameStatus::InvalidName: return "invalid saved game name";
        case SavedGameStatus::InvalidHandle: return "saved game not open";
        case SavedGameStatus::TimedOut: return "timed out";
        case SavedGameStatus::InternalError: return "internal error";
    }
    // Reached only by a value outside the enumerators. With no default case, compilers can warn
    // when a new status is left out.
    return "unknown";
}

bool IsValidSavedGameName(std::string_view name) {
    // The empty test comes first because front() on an empty view is undefined.
    if (name.empty() || name.size() > 100 || name.front() == '.') return false;
    if (name.find("..") != std::string_view::npos) return false;
    // The size test keeps the subtraction from wrapping below zero. "slot.tmp" is refused, while
    // "tmp" is too short to match and passes.
    if (name.size() >= 4 && name.substr(name.size() - 4) == ".tmp") return false;
    // The explicit ranges do not depend on the locale. Slashes, spaces and non-ASCII bytes all
    // fail here.
    for (char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '.' || c == '_' || c == '-' || c == '~';
        if (!plain) return false;
    }
    return true;
}

LocalSavedGames::LocalSavedGames(LocalSavedGamesSettings settings, std::function<bool()> isSignedIn,
                                 DeferredCalls* sharedAnswers)
    : settings_(std::move(settings)), isSignedIn_(std::move(isSignedIn)), answers_(sharedAnswers) {}

void LocalSavedGames::OpenWithAutomaticConflictResolution(const std::string& name, OpenCallback done) {
    SavedGameStatus status = SavedGameStatus::Success;
    if (!signedIn()) {
        status = SavedGameStatus::NotSignedIn;
    } else if (!IsValidSavedGameName(name)) {
        log::Warning("services: refused saved game name \"" + name + "\"");
        status = SavedGameStatus::InvalidName;
    } else if (settings_.failOpen) {
        status = settings_.failureStatus;
    }
    // The status is fixed by now, so signing out during the delay does not change this answer.
    answers_.After(settings_.answerDelayFrames, [this, name, status, done = std::move(done)] {
        SavedGameHandle handle;
        // An unseen name gets a zero entry here, so a new saved game opens at revision 0. The
        // lookup happens at delivery and so counts writes answered during the delay.
        if (status == SavedGameStatus::Success) handle = {name, revisions_[name], true};
        if (done) done(status, handle);
    });
}

void LocalSavedGames::ReadAll(const SavedGameHandle& handle, ReadCallback done) {
    SavedGameStatus status = SavedGameStatus::Success;
    if (!signedIn()) {
        status = SavedGameStatus::NotSignedIn;
    } else if (!usable(handle)) {
        status = SavedGameStatus::InvalidHandle;
    } else if (settings_.failRead) {
        status = settings_.failureStatus;
    }
    answers_.After(settings_.answerDelayFrames, [this, name = handle.name, status, done = std::move(done)] {
        std::vector<std::uint8_t> bytes;
        SavedGameStatus result = status;
        // Reading this late means a write requested after this read, but before its delivery, is
        // included in the bytes.
        if (result == SavedGameStatus::Success && !readBytes(name, &bytes)) result = SavedGameStatus::InternalError;
        if (done) done(result, bytes);
    });
}

void LocalSavedGames::WriteAll(const SavedGameHandle& handle, std::vector<std::uint8_t> bytes, WriteCallback done) {
    SavedGameStatus status = SavedGameStatus::Success;
    if (!signedIn()) {
        status = SavedGameStatus::NotSignedIn;
    } else if (!usable(handle)) {
        status = SavedGameStatus::InvalidHandle;
    } else if (settings_.failWrite) {
        status = settings_.failureStatus;
    }
    // Zero means that nothing went to a background writer, so answerWrite has no outcome to look
    // for.
    std::uint64_t ticket = 0;
    if (status == SavedGameStatus::Success) {
        if (!settings_.folder.empty()) {
            if (!files::MakeDirs(settings_.folder)) {
                log::Warning("services: cannot create the saved games folder " + settings_.folder);
                status = SavedGameStatus::InternalError;
            } else {
                // Indexing creates an empty slot on the first write of a name, which the next line
                // fills. Later writes reuse that writer.
                std::unique_ptr<files::BackgroundWriter>& writer = writers_[handle.name];
                if (!writer) writer = std::make_unique<files::BackgroundWriter>();
                // The swap hands over the bytes without copying them. What the member held before
                // is freed with the parameter on return.
                submit_.swap(bytes);
                ticket = writer->Submit(pathOf(handle.name), submit_);
            }
        } else {
            // In memory the new bytes are visible at once, even to a read that was queued earlier
            // and is still undelivered.
            memory_[handle.name] = std::move(bytes);
        }
    }
    // Being mutable lets `done` be moved out on delivery, so this lambda can answer only once.
    answers_.After(settings_.answerDelayFrames, [this, handle, status, ticket, done = std::move(done)]() mutable {
        if (status != SavedGameStatus::Success) {
            if (done) done(status, handle);
            return;
        }
        answerWrite(ticket, std::move(handle), std::move(done));
    });
}

// Drains all finished outcomes of this name's writer into outcomes_, then removes the one asked
// for. If tickets 5 and 6 have both finished when 5 is answered, 6 stays stored for its own
// answer. The name is part of the key because each name has its own writer.
bool LocalSavedGames::takeOutcome(const std::string& name, std::uint64_t ticket, files::BackgroundWriter::Outcome* out) {
    files::BackgroundWriter& writer = *writers_.at(name);
    while (std::optional<files::BackgroundWriter::Outcome> o = writer.Poll()) outcomes_[{name, o->ticket}] = std::move(*o);
    auto it = outcomes_.find({name, ticket});
    if (it == outcomes_.end()) return false;
    *out = std::move(it->second);
    outcomes_.erase(it);
    return true;
}

void LocalSavedGames::answerWrite(std::uint64_t ticket, SavedGameHandle handle, WriteCallback done) {
    SavedGameStatus result = SavedGameStatus::Success;
    if (ticket != 0) {
        files::BackgroundWriter::Outcome outcome;
        if (!takeOutcome(handle.name, ticket, &outcome)) {
            // Still on its way to the disk when its answer is due: the answer
            // waits for it, so that answers keep their frames whatever the
            // disk's speed (and replays stay deterministic).
            writers_.at(handle.name)->WaitIdle();
            // Nothing reported even after the wait: this made-up outcome is neither ok nor
            // dropped, so the write is answered as InternalError.
            if (!takeOutcome(handle.name, ticket, &outcome)) outcome = {ticket, false, false, "no outcome"};
        }
        // A write replaced before it started is carried by the newer one.
        if (!outcome.ok && !outcome.dropped) {
            log::Warning("services: cannot write saved game " + pathOf(handle.name) + ": " + outcome.error);
            result = SavedGameStatus::InternalError;
        }
    }
    // Counted at the answer, not at the request, and a replaced write counts too: two quick writes
    // to a new saved game answer with revisions 1 and 2.
    if (result == SavedGameStatus::Success) handle.revision = ++revisions_[handle.name];
    if (done) done(result, handle);
}

// Returns true and leaves `out` untouched when nothing was ever written, so ReadAll answers
// Success with its empty vector. False means that the file exists but could not be read.
bool LocalSavedGames::readBytes(const std::string& name, std::vector<std::uint8_t>* out) const {
    if (settings_.folder.empty()) {
        auto it = memory_.find(name);
        if (it != memory_.end()) *out = it->second;
        return true;
    }
    if (auto it = writers_.find(name); it != writers_.end()) it->second->WaitIdle();  // an earlier write lands first
    const std::string path = pathOf(name);
    if (!files::Exists(path)) return true;  // never written: no data
    auto bytes = files::ReadBytes(path);
    if (!bytes) {
        log::Warning("services: cannot read saved game " + path);
        return false;
    }
    *out = std::move(*bytes);
    return true;
}

}  // namespace engine::services
