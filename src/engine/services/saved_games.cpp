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
    return "unknown";
}

bool IsValidSavedGameName(std::string_view name) {
    if (name.empty() || name.size() > 100 || name.front() == '.') return false;
    if (name.find("..") != std::string_view::npos) return false;
    if (name.size() >= 4 && name.substr(name.size() - 4) == ".tmp") return false;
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
    answers_.After(settings_.answerDelayFrames, [this, name, status, done = std::move(done)] {
        SavedGameHandle handle;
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
    answers_.After(settings_.answerDelayFrames,
                   [this, handle, status, bytes = std::move(bytes), done = std::move(done)] {
                       SavedGameStatus result = status;
                       if (result == SavedGameStatus::Success && !writeBytes(handle.name, bytes)) {
                           result = SavedGameStatus::InternalError;
                       }
                       SavedGameHandle next = handle;
                       if (result == SavedGameStatus::Success) next.revision = ++revisions_[handle.name];
                       if (done) done(result, next);
                   });
}

bool LocalSavedGames::readBytes(const std::string& name, std::vector<std::uint8_t>* out) const {
    if (settings_.folder.empty()) {
        auto it = memory_.find(name);
        if (it != memory_.end()) *out = it->second;
        return true;
    }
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

bool LocalSavedGames::writeBytes(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    if (settings_.folder.empty()) {
        memory_[name] = bytes;
        return true;
    }
    std::string error;
    if (files::MakeDirs(settings_.folder) && files::WriteAtomic(pathOf(name), bytes.data(), bytes.size(), &error)) {
        return true;
    }
    log::Warning("services: cannot write saved game " + pathOf(name) + ": " + error);
    return false;
}

}  // namespace engine::services
