// The cloud half of ReadWriteSaveManager: open, read and write the cloud
// saved game through the services' saved games, and compare it with the
// local store.
#include "diagnostics/logging/debug_plus.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/services/services.h"
#include "persistence/save/cloud_text.h"
#include "persistence/save/read_write_save_manager.h"

namespace persistence::save {

using diagnostics::logging::DebugPlus;
using diagnostics::logging::LogTypeGame;
using engine::services::SavedGameHandle;
using engine::services::SavedGameStatus;

namespace {
// Gives null both when no services exist and when the player is signed out, so the caller needs
// one test for the two cases.
engine::services::Services* SignedInServices() {
    engine::services::Services* services = engine::services::Services::Current();
    return services && services->SignIn().IsSignedIn() ? services : nullptr;
}
}  // namespace

// Runs from Awake and again after each answered cloud write. Clearing isReadDataCloud first ties
// that flag to reads made since this call. A failed open leaves mySavedGame as it was.
void ReadWriteSaveManager::CloudOpenSavedGame() {
    isReadDataCloud = false;
    engine::services::Services* services = SignedInServices();
    if (!services) {
        DebugPlus::Log("Cloud: Stop - not authentificated", LogTypeGame::System);
        return;
    }
    // The answer may come after the manager is gone, and the lambda holds a bare this. OnDestroy
    // sets the flag false and the manager's end expires the pointer, so either test returns before
    // a member is touched.
    std::weak_ptr<bool> alive = alive_;
    services->SavedGames().OpenWithAutomaticConflictResolution(
        cloudName_, [this, alive](SavedGameStatus status, const SavedGameHandle& handle) {
            if (alive.expired() || !*alive.lock()) return;
            if (status != SavedGameStatus::Success) {
                DebugPlus::Log("Cloud: Open Cloud failed with error: " + std::string(engine::services::ToString(status)),
                               LogTypeGame::Error);
                return;
            }
            DebugPlus::Log("Cloud: Cloud opened successfully!", LogTypeGame::System);
            // Stored before the event, so that a listener can call CloudReadSavedGame straight
            // away.
            mySavedGame = handle;
            CloudOpenEvt.Invoke();
        });
}

// Fills dataContainerCloud only; the working set stays as it is until ReplaceOnCloud.
void ReadWriteSaveManager::CloudReadSavedGame() {
    DebugPlus::Log("Cloud: Read cloud", LogTypeGame::All);
    engine::services::Services* services = engine::services::Services::Current();
    if (!services || !mySavedGame.IsOpen() || IsCloudBusy()) {
        DebugPlus::Log("Cloud: You must open the Cloud before reading its data.", LogTypeGame::System);
        return;
    }
    // Raised before the call: if the answer came during ReadAll, raising it afterwards would leave
    // the manager busy for good.
    isReadingCloud = true;
    std::weak_ptr<bool> alive = alive_;
    services->SavedGames().ReadAll(
        mySavedGame, [this, alive](SavedGameStatus status, const std::vector<std::uint8_t>& bytes) {
            if (alive.expired() || !*alive.lock()) return;
            // Set for failed answers too: it says a read ended, while isHaveDataCloud says whether
            // it brought usable data.
            isReadDataCloud = true;
            isReadingCloud = false;
            if (status != SavedGameStatus::Success) {
                DebugPlus::Log("Cloud: Cloud read data failed with error: " +
                                   std::string(engine::services::ToString(status)),
                               LogTypeGame::Error);
                isHaveDataCloud = false;
                return;
            }
            DebugPlus::Log("Cloud: Cloud data has been read successfully!", LogTypeGame::All);
            // An empty saved game is a normal state, so it is caught before the parser and gives
            // no warning.
            if (bytes.empty()) {
                isHaveDataCloud = false;
                DebugPlus::Log("Cloud: The Cloud has no data!", LogTypeGame::System);
                return;
            }
            CloudReadResult read = ReadCloudText(bytes, version);
            if (!read.ok()) {
                // Outside input: a copy we cannot trust is no copy at all.
                isHaveDataCloud = false;
                engine::log::Warning("Cloud: the cloud copy \"" + cloudName_ + "\" is ignored: " + read.error);
                return;
            }
            if (read.droppedDuplicates > 0)
                engine::log::Warning("Cloud: dropped " + std::to_string(read.droppedDuplicates) +
                                     " repeated name(s) in the cloud copy");
            // Flag and container are both set before CloudReadEvt, so a listener can compare or
            // replace at once.
            isHaveDataCloud = true;
            dataContainerCloud = std::move(*read.container);
            DebugPlus::Log("Cloud: read data:" + std::to_string(dataContainerCloud.count), LogTypeGame::All);
            CloudReadEvt.Invoke();
        });
}

// Called by PollWrites once a local write has landed. While another cloud transfer runs, this one
// is skipped, not queued; each call carries the whole container, not a change to it.
void ReadWriteSaveManager::CloudWriteSavedGame(const DataContainer& container) {
    DebugPlus::Log("Cloud: Write cloud", LogTypeGame::System);
    engine::services::Services* services = engine::services::Services::Current();
    if (!services || !mySavedGame.IsOpen() || IsCloudBusy()) {
        DebugPlus::Log("Cloud: You must open the Cloud before Write its data.", LogTypeGame::System, this);
        return;
    }
    isWritingCloud = true;
    WriteCloudText(container, cloudText_);
    std::vector<std::uint8_t> bytes(cloudText_.begin(), cloudText_.end());
    isHaveDataCloud = true;
    std::weak_ptr<bool> alive = alive_;
    services->SavedGames().WriteAll(
        mySavedGame, std::move(bytes), [this, alive](SavedGameStatus status, const SavedGameHandle& handle) {
            if (alive.expired() || !*alive.lock()) return;
            mySavedGame = handle;
            if (status == SavedGameStatus::Success)
                DebugPlus::Log("Cloud: Cloud data has been written successfully!", LogTypeGame::System, this);
            else
                DebugPlus::Log("Cloud: Writing cloud is failed \n" + std::string(engine::services::ToString(status)),
                               LogTypeGame::Error, this);
            // Cleared before reopening, because a CloudOpenEvt listener that starts a read would
            // be refused while the manager is busy.
            isWritingCloud = false;
            CloudOpenSavedGame();
        });
}

bool ReadWriteSaveManager::IsCompareCloudAndLocal() {
    if (!isHaveDataCloud) {
        DebugPlus::Log("Cloud: Dont have data cloud", LogTypeGame::System);
        return true;
    }
    DebugPlus::Log("Cloud compare dateLocal:" + std::to_string(dataContainer.count) +
                       " dateCloud:" + std::to_string(dataContainerCloud.count),
                   LogTypeGame::System);
    // A tie counts as current: local 500 against cloud 500 gives true, 400 against 500 gives
    // false.
    return dataContainer.count >= dataContainerCloud.count;
}

// Needs a successful CloudReadSavedGame first, as it takes dataContainerCloud as it stands. The
// flush settles pending writes, whose outcome would otherwise overwrite the counter set below.
void ReadWriteSaveManager::ReplaceOnCloud() {
    Flush();
    // The local progress is about to be replaced: keep the file, in case the
    // player chose wrong.
    if (WritesToDisk() && engine::files::Exists(path)) {
        // Handing over the bytes keeps a copy instead of moving the file, so the save stays in
        // place until the new write replaces it.
        if (std::optional<std::vector<std::uint8_t>> bytes = engine::files::ReadBytes(path))
            KeepFileAside(".local", "local save file replaced by the cloud copy", &*bytes);
    }
    // Fills only the lists; WriteFile copies them into dataContainer and sets the version, which
    // leaves just the counter to carry over by hand.
    ArrayToList(dataContainerCloud);
    // The counter goes on from the cloud's, so this copy reads as the newest.
    dataContainer.count = dataContainerCloud.count;
    // With a cloud counter of 5000 and frame 1200, the file gets 6200. The cloud copy follows when
    // a later poll sees this write land.
    Write(false);
}

}  // namespace persistence::save
