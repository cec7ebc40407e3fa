#pragma once
// ReadWriteSaveManager: the player's whole progress as one flat set of named
// values of four kinds (bool, 32-bit int, 32-bit float, string), kept in the
// save file "data.dat" in the player's data folder.
//
// The working set is four lists in the order records were first added (the
// file keeps that order); a name occurs once per kind and may exist once in
// each kind. Beside each list an index by name makes a lookup O(1). Records
// read from a file are kept exactly, nulls included, so a read followed by a
// write changes nothing but the write counter; lookups skip null records.
//
// Writes are crash-safe and off the frame: Write serializes the container on
// the frame thread and hands the bytes to a background writer, which writes a
// temporary, syncs it and renames it over the file (engine::files). The frame
// thread learns the outcome when it polls, in Update: only then do the write
// counter, the "Wrote save file" line and OnWrite follow, so nothing ever
// reports a save that did not happen. A failed write leaves the old file,
// logs an error and counts as no write at all. Read, Flush and the manager's
// destruction (quitting) wait for the last write.
//
// Files that were read and found invalid are moved aside (data.dat.damaged,
// the three newest kept) before the store is wiped; so is a file of an older
// data version (data.dat.older). A file of a newer data version is loaded and
// copied aside (data.dat.newer) before anything replaces it. A file the
// system will not let us read (permissions, an I/O error, a folder in its
// place) is not damaged: it is left alone, the reason is logged and that
// session keeps its progress in memory only.
//
// The cloud saved game "data.dat" (the services' saved games) mirrors every
// write that landed, as JSON text (cloud_text.h), while the player is signed
// in and the saved game is open and idle. Wipes forced by a damaged, older
// or missing local file are not mirrored: only a deliberate wipe (New Game)
// is, so a cloud copy survives a lost local file and can be offered back.
// The cloud copy is outside input: read with the same limits as the file,
// and any failure counts as "no cloud data".
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/singleton.h"
#include "core/seams/persistence_save.h"
#include "engine/base/background_writer.h"
#include "engine/object/event.h"
#include "engine/object/field_traits.h"
#include "engine/services/saved_games.h"
#include "persistence/save/record_index.h"
#include "persistence/save/save_records.h"

namespace persistence::save {

class ReadWriteSaveManager : public core::base::Singleton<ReadWriteSaveManager>, public core::seams::SaveStore {
    SPROUT_COMPONENT(ReadWriteSaveManager)
public:
    // Raised after every completed local write (the saving indicator listens).
    engine::Event<> OnWrite;
    // Raised when the cloud saved game was opened / read (cloud half).
    engine::Event<> CloudOpenEvt, CloudReadEvt;

    static constexpr float AUTOSAVE_TIME = 30.0f;
    static constexpr int kDamagedCopiesKept = 3;
    static constexpr std::uint64_t kMaxFileBytes = std::uint64_t{256} << 20;  // far above any real save

    // --- settings ---
    std::int32_t version = 1;   // current data version; older files are wiped
    std::string fileName = "data";

    // --- state ---
    std::string path;  // the save file; "" when there is no data folder (memory only)
    DataContainer dataContainer;       // last read from or written to the file
    DataContainer dataContainerCloud;  // last read from the cloud
    float autosaveTimer = 0;           // unscaled seconds before an automatic save may go through
    // Cloud state.
    engine::services::SavedGameHandle mySavedGame;  // not open until opened
    bool isHaveDataCloud = false;  // the cloud is known to hold data
    bool isReadDataCloud = false;  // a read completed since the last open
    bool isWritingCloud = false, isReadingCloud = false;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    // The working set's records and the write counter: progress is simulation state.
    void HashState(engine::StateHasher& hasher) const override;

    // --- typed access ---
    using core::seams::SaveStore::GetData;
    using core::seams::SaveStore::SetData;
    bool GetData(std::string_view name, bool fallback, bool saveFallback) override;
    std::int32_t GetData(std::string_view name, std::int32_t fallback, bool saveFallback) override;
    float GetData(std::string_view name, float fallback, bool saveFallback) override;
    std::string GetData(std::string_view name, const std::string& fallback, bool saveFallback) override;
    void SetData(std::string_view name, bool value, bool save) override;
    void SetData(std::string_view name, std::int32_t value, bool save) override;
    void SetData(std::string_view name, float value, bool save) override;
    void SetData(std::string_view name, const std::string& value, bool save) override;
    // Every integer record whose name begins with `prefix`, in list order.
    std::vector<DataInt> GetDataIntArray(std::string_view prefix) const;

    // --- whole store ---
    void Read();
    void Write(bool autosave) override;
    // Waits for the write under way and the one waiting, and reports them
    // (counter, log line, OnWrite) now. True when the last one landed (or
    // there was none).
    bool Flush() override;
    // Empties the store and writes it, the cloud copy included (New Game).
    void Wipe();
    void ArrayToList(const DataContainer& container);
    void ListToArray();

    // --- cloud half ---
    // Opens the cloud saved game when signed in; CloudOpenEvt on success.
    void CloudOpenSavedGame();
    // Reads the open saved game; CloudReadEvt when it held usable data.
    void CloudReadSavedGame();
    // True when the local data is current (the cloud's counter is not larger).
    bool IsCompareCloudAndLocal();
    // The cloud copy becomes the working set and is written (locally and
    // back to the cloud); the local file is kept aside first.
    void ReplaceOnCloud();
    bool IsCloudBusy() const { return isWritingCloud || isReadingCloud; }
    const std::string& CloudName() const { return cloudName_; }

    // The working set (read-only; change it through SetData).
    const RecordArray<DataBool>& Bools() const { return bools_.records; }
    const RecordArray<DataInt>& Ints() const { return ints_.records; }
    const RecordArray<DataFloat>& Floats() const { return floats_.records; }
    const RecordArray<DataString>& Strings() const { return strings_.records; }

    // The folder the save file goes to: the runtime's data folder unless set
    // (before the manager is created) by a test or tool.
    static void SetDataFolderOverride(std::optional<std::string> folder) { DataFolderOverride() = std::move(folder); }

    // True (the default, and headless): each frame's poll waits for the write
    // under way, so its outcome is seen in the frame after it was asked for
    // whatever the disk's speed, and replays stay deterministic. The windowed
    // game turns it off: the poll only looks, and a slow disk never holds a
    // frame.
    static void SetWaitForWritesEachFrame(bool wait) { WaitEachFrame() = wait; }
    // False when this session keeps its progress in memory only (no data
    // folder, or a save file the system would not let us read).
    bool WritesToDisk() const { return !path.empty() && !memoryOnly_; }

    static void Describe(engine::TypeBuilder<ReadWriteSaveManager>& t) {
        t.Field("version", &ReadWriteSaveManager::version)
            .Field("fileName", &ReadWriteSaveManager::fileName)
            .Method("Read", &ReadWriteSaveManager::Read)
            .Method("Write", &ReadWriteSaveManager::Write)
            .Method("Wipe", &ReadWriteSaveManager::Wipe);
    }

private:
    // One kind's records and the index of their names.
    template <class Record>
    struct RecordList {
        RecordArray<Record> records;
        RecordIndex<Record> index;

        Record* Find(std::string_view name) {
            const std::uint32_t at = index.Find(name, records);
            return at == RecordIndex<Record>::kNone ? nullptr : &*records[at];
        }
        void Assign(const std::optional<RecordArray<Record>>& from) {
            if (from) records = *from;
            else records.clear();
            index.Rebuild(records);
        }
        void Append(Record record) {
            records.emplace_back(std::move(record));
            index.Add(static_cast<std::uint32_t>(records.size() - 1), records);
        }
    };

    template <class Record, class V>
    V Get(RecordList<Record>& list, std::string_view name, V fallback, bool saveFallback);
    template <class Record, class V>
    void Set(RecordList<Record>& list, std::string_view name, V value, bool save, const char* kind);

    // Write: false when nothing was handed to the writer.
    bool WriteFile(bool autosave);
    // Reports the writer's outcomes; with `wait`, first waits for it to be idle.
    bool PollWrites(bool wait);
    void KeepFileAside(const char* suffix, const char* what, const std::vector<std::uint8_t>* copy);

    void CloudWriteSavedGame(const DataContainer& container);
    // The wipe behind a failed, older or missing local read: not mirrored.
    void WipeLocal(bool toCloud);

    static std::optional<std::string>& DataFolderOverride() {
        static std::optional<std::string> folder;
        return folder;
    }
    static bool& WaitEachFrame() {
        static bool wait = true;
        return wait;
    }

    // A write handed to the writer and not yet reported.
    struct PendingWrite {
        std::uint64_t ticket = 0;
        std::int32_t count = 0;
        bool autosave = false;
        bool toCloud = true;  // false for the wipes of a failed local read
    };

    RecordList<DataBool> bools_;
    RecordList<DataInt> ints_;
    RecordList<DataFloat> floats_;
    RecordList<DataString> strings_;
    std::vector<std::uint8_t> buffer_;  // serialized container, reused by every write
    bool readingAfterWipe_ = false;     // a wipe's own read is running: no further wipe reads
    bool memoryOnly_ = false;           // the file could not be read: never write over it this session
    bool lastWriteLanded_ = true;
    bool nextWriteToCloud_ = true;      // cleared around a wipe that must not reach the cloud
    std::string cloudName_;             // fileName + ".dat"
    std::string cloudText_;             // reused by every cloud write
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // cloud answers arriving after us do nothing
    std::int32_t requestedCount_ = 0;   // the counter of the newest write asked for
    std::vector<PendingWrite> pending_; // in ticket order; at most two live
    std::unique_ptr<engine::files::BackgroundWriter> writer_;
};

}  // namespace persistence::save
