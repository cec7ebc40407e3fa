#include "persistence/save/read_write_save_manager.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <type_traits>

#include "core/seams/persistence_save.h"
#include "diagnostics/logging/debug_plus.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/state_hash.h"
#include "engine/time/time.h"
#include "persistence/prefs/value_text.h"
#include "persistence/save/nrbf_codec.h"

namespace persistence::save {

SPROUT_REGISTER_COMPONENT(ReadWriteSaveManager, engine::Component)

using diagnostics::logging::DebugPlus;
using diagnostics::logging::LogTypeGame;

namespace {

std::string ValueText(bool v) { return prefs::BoolText(v); }
std::string ValueText(std::int32_t v) { return std::to_string(v); }
std::string ValueText(float v) { return prefs::FloatText(v); }
const std::string& ValueText(const std::string& v) { return v; }

template <class Record>
void StoreValue(Record& record, const auto& value) {
    record.value = value;
}

bool ValueOf(const DataBool& r) { return r.value; }
std::int32_t ValueOf(const DataInt& r) { return r.value; }
float ValueOf(const DataFloat& r) { return r.value; }
std::string ValueOf(const DataString& r) { return r.value.value_or(std::string()); }

std::string Quoted(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    out += text;
    out += '"';
    return out;
}

}  // namespace

// --- lifecycle ------------------------------------------------------------------

void ReadWriteSaveManager::Awake() {
    if (!RegisterSingleton()) return;
    core::base::Seam<core::seams::SaveStore>::Connect(this);
    cloudName_ = fileName + ".dat";
    const std::string folder =
        DataFolderOverride() ? *DataFolderOverride() : engine::Runtime::Get().options().userDir;
    if (folder.empty()) {
        path.clear();
        engine::log::Warning("ReadWriteSaveManager: no data folder; progress is kept in memory only and not saved");
    } else {
        path = folder + "/" + fileName + ".dat";
        engine::files::MakeDirs(folder);  // a failure shows when the first write fails
        writer_ = std::make_unique<engine::files::BackgroundWriter>();
    }
    CloudOpenSavedGame();
    Read();
}

namespace {

void HashName(engine::StateHasher& h, const NullableString& s) {
    h.AddBool(s.has_value());
    if (s) h.Add(*s);
}

template <class Record, class Value>
void HashRecords(engine::StateHasher& h, const RecordArray<Record>& records, Value value) {
    h.AddU64(records.size());
    for (const auto& r : records) {
        h.AddBool(r.has_value());
        if (!r) continue;
        HashName(h, r->name);
        value(*r);
    }
}

}  // namespace

void ReadWriteSaveManager::HashState(engine::StateHasher& h) const {
    HashRecords(h, bools_.records, [&](const DataBool& r) { h.AddBool(r.value); });
    HashRecords(h, ints_.records, [&](const DataInt& r) { h.AddInt(r.value); });
    HashRecords(h, floats_.records, [&](const DataFloat& r) { h.AddFloat(r.value); });
    HashRecords(h, strings_.records, [&](const DataString& r) { HashName(h, r.value); });
    h.AddInt(dataContainer.count);
}

void ReadWriteSaveManager::Update() {
    if (!pending_.empty()) PollWrites(WaitEachFrame());
    if (autosaveTimer > 0) autosaveTimer -= engine::Time::unscaledDeltaTime();
}

void ReadWriteSaveManager::OnDestroy() {
    if (!IsTheInstance()) return;
    *alive_ = false;
    Flush();  // quitting waits for the last write
    writer_.reset();
    if (core::base::Seam<core::seams::SaveStore>::Get() == this) core::base::Seam<core::seams::SaveStore>::Connect(nullptr);
}

// --- typed access -----------------------------------------------------------------

template <class Record, class V>
V ReadWriteSaveManager::Get(RecordList<Record>& list, std::string_view name, V fallback, bool saveFallback) {
    if (const Record* r = list.Find(name)) return ValueOf(*r);
    if (saveFallback) SetData(name, fallback, true);
    return fallback;
}

template <class Record, class V>
void ReadWriteSaveManager::Set(RecordList<Record>& list, std::string_view name, V value, bool save,
                               const char* kind) {
    const bool log = DebugPlus::IsWritten(LogTypeGame::All);
    if (Record* r = list.Find(name)) {
        StoreValue(*r, value);
        if (log)
            DebugPlus::Log(std::string("Set ") + kind + " data value " + Quoted(name) + " to " +
                               Quoted(ValueText(value)) + ".",
                           LogTypeGame::All);
    } else {
        Record record;
        record.name = std::string(name);
        StoreValue(record, value);
        list.Append(std::move(record));
        if (log) {
            std::string message = std::string("Added ") + kind + " data value " + Quoted(name) + " with a value of " +
                                  Quoted(ValueText(value)) + ".";
            // The float message names the manager's object, as it always has.
            if constexpr (std::is_same_v<Record, DataFloat>) DebugPlus::Log(message, LogTypeGame::All, this);
            else DebugPlus::Log(message, LogTypeGame::All);
        }
    }
    if (save) Write(false);
}

bool ReadWriteSaveManager::GetData(std::string_view name, bool fallback, bool saveFallback) {
    return Get(bools_, name, fallback, saveFallback);
}
std::int32_t ReadWriteSaveManager::GetData(std::string_view name, std::int32_t fallback, bool saveFallback) {
    return Get(ints_, name, fallback, saveFallback);
}
float ReadWriteSaveManager::GetData(std::string_view name, float fallback, bool saveFallback) {
    return Get(floats_, name, fallback, saveFallback);
}
std::string ReadWriteSaveManager::GetData(std::string_view name, const std::string& fallback, bool saveFallback) {
    return Get<DataString, std::string>(strings_, name, fallback, saveFallback);
}

void ReadWriteSaveManager::SetData(std::string_view name, bool value, bool save) {
    Set(bools_, name, value, save, "bool");
}
void ReadWriteSaveManager::SetData(std::string_view name, std::int32_t value, bool save) {
    Set(ints_, name, value, save, "int");
}
void ReadWriteSaveManager::SetData(std::string_view name, float value, bool save) {
    Set(floats_, name, value, save, "float");
}
void ReadWriteSaveManager::SetData(std::string_view name, const std::string& value, bool save) {
    Set<DataString, const std::string&>(strings_, name, value, save, "string");
}

std::vector<DataInt> ReadWriteSaveManager::GetDataIntArray(std::string_view prefix) const {
    std::vector<DataInt> out;
    for (const auto& r : ints_.records)
        if (r && r->name && std::string_view(*r->name).starts_with(prefix)) out.push_back(*r);
    return out;
}

// --- whole store --------------------------------------------------------------------

void ReadWriteSaveManager::ArrayToList(const DataContainer& container) {
    bools_.Assign(container.bools);
    ints_.Assign(container.ints);
    floats_.Assign(container.floats);
    strings_.Assign(container.strings);
    DebugPlus::Log("Updated list values.", LogTypeGame::All);
}

void ReadWriteSaveManager::ListToArray() {
    dataContainer.bools = bools_.records;
    dataContainer.ints = ints_.records;
    dataContainer.floats = floats_.records;
    dataContainer.strings = strings_.records;
    DebugPlus::Log("Updated data array values.", LogTypeGame::All);
}

void ReadWriteSaveManager::Write(bool autosave) { WriteFile(autosave); }

bool ReadWriteSaveManager::WriteFile(bool autosave) {
    DebugPlus::Log("ReadWriteManager: Write SavedGame", LogTypeGame::All);
    if (autosave) {
        if (autosaveTimer > 0) return false;
        autosaveTimer = AUTOSAVE_TIME;
    }
    ListToArray();
    dataContainer.version = version;
    // Nowhere to write (no data folder, or a file we must not write over):
    // no counter, no line, no OnWrite, so no indicator shows a save that did
    // not happen. The values stay in memory.
    if (!WritesToDisk() || !writer_) {
        lastWriteLanded_ = false;
        return false;
    }
    // 32-bit signed addition that wraps, as the stored counter always has. It
    // builds on the newest write asked for; the container's own counter only
    // moves when a write is seen to have landed.
    const std::int32_t base = pending_.empty() ? dataContainer.count : requestedCount_;
    const std::int32_t count = static_cast<std::int32_t>(static_cast<std::uint32_t>(base) +
                                                         static_cast<std::uint32_t>(engine::Time::frameCount()));
    const std::int32_t committed = dataContainer.count;
    dataContainer.count = count;
    WriteContainer(dataContainer, buffer_);
    dataContainer.count = committed;
    requestedCount_ = count;
    const std::uint64_t ticket = writer_->Submit(path, buffer_);
    pending_.push_back(PendingWrite{ticket, count, autosave, nextWriteToCloud_});
    // An explicit save clears the hold at once, so that the next automatic
    // save is not held back.
    if (!autosave) autosaveTimer = 0;
    return true;
}

bool ReadWriteSaveManager::PollWrites(bool wait) {
    if (!writer_) return lastWriteLanded_;
    if (wait) writer_->WaitIdle();
    while (std::optional<engine::files::BackgroundWriter::Outcome> out = writer_->Poll()) {
        auto it = std::find_if(pending_.begin(), pending_.end(),
                               [&](const PendingWrite& p) { return p.ticket == out->ticket; });
        if (it == pending_.end()) continue;
        const PendingWrite done = *it;
        pending_.erase(it);
        // Replaced before it started: the newer write carries its state (and
        // its frame in the counter), and reports for both.
        if (out->dropped) continue;
        lastWriteLanded_ = out->ok;
        if (!out->ok) {
            engine::log::Error("Could not write the save file \"" + path + "\" (" + out->error +
                               "); the previous file is kept.");
            if (pending_.empty()) requestedCount_ = dataContainer.count;
            continue;
        }
        dataContainer.count = done.count;
        dataContainer.version = version;
        if (done.toCloud) CloudWriteSavedGame(dataContainer);
        DebugPlus::Log("Wrote save file to " + Quoted(path) + ".", LogTypeGame::All);
        OnWrite.Invoke();
    }
    return lastWriteLanded_;
}

bool ReadWriteSaveManager::Flush() { return PollWrites(true); }

void ReadWriteSaveManager::Read() {
    if (path.empty()) return;  // memory only: the working set is all there is
    Flush();  // the title and Continue read what the last write left
    if (memoryOnly_) return;  // the file we could not read is still not ours to touch
    engine::files::ReadOptions options;
    options.maxBytes = kMaxFileBytes;
    engine::files::ReadResult file = engine::files::Read(path, options);
    using Status = engine::files::ReadResult::Status;
    if (file.status == Status::Missing) {
        DebugPlus::Log("Could not find a save file at " + Quoted(path) + ", creating one...", LogTypeGame::All);
        // An empty store on a new device must not replace the player's cloud copy.
        nextWriteToCloud_ = false;
        Write(false);
        Flush();  // the file exists once the store is created
        nextWriteToCloud_ = true;
        return;
    }
    if (file.status == Status::Failed || file.status == Status::NotRegular) {
        // Not damaged: the system would not give us the bytes. Leave the file
        // exactly as it is and keep this session's progress in memory.
        memoryOnly_ = true;
        engine::log::Error("The save file \"" + path + "\" cannot be read (" + file.error +
                           "); it is left untouched and this session's progress is kept in memory only.");
        return;
    }
    ReadResult result = file.ok() ? ReadContainer(file.bytes)
                                  : ReadResult{std::nullopt, file.error, 0};  // too large: not a save of ours
    if (!result.ok()) {
        engine::log::Warning("Save file \"" + path + "\" cannot be read: " + result.error);
        DebugPlus::Log("Save file was messed with, wiping it to prevent crashes...", LogTypeGame::All);
        KeepFileAside(".damaged", "damaged save file", nullptr);
        WipeLocal(false);
        return;
    }
    DataContainer& loaded = *result.container;
    if (loaded.version < version) {
        DebugPlus::Log("Save data version (" + std::to_string(loaded.version) + ") does not match current data version (" +
                           std::to_string(version) + "). Wiping save data...",
                       LogTypeGame::All);
        // Shown whatever the logging threshold: the player's progress goes.
        engine::log::Warning("The save file \"" + path + "\" has data version " + std::to_string(loaded.version) +
                             ", older than this game's " + std::to_string(version) +
                             "; it is kept aside and the game starts from an empty store.");
        KeepFileAside(".older", "save file of an older version", nullptr);
        WipeLocal(false);
        return;
    }
    if (loaded.version > version) {
        // Loaded as it is; this game's next write would store it as an older
        // version, so a copy of the newer file is kept first.
        engine::log::Warning("The save file \"" + path + "\" has data version " + std::to_string(loaded.version) +
                             ", newer than this game's " + std::to_string(version) + "; it is loaded and a copy is kept.");
        KeepFileAside(".newer", "save file of a newer version", &file.bytes);
    }
    if (!loaded.bools || !loaded.ints || !loaded.floats || !loaded.strings)
        engine::log::Warning("Save file \"" + path + "\" has a missing list; it is read as empty");
    dataContainer = std::move(loaded);
    DebugPlus::Log("Loaded save file at " + Quoted(path) + ".", LogTypeGame::All);
    ArrayToList(dataContainer);
}

void ReadWriteSaveManager::Wipe() { WipeLocal(true); }

void ReadWriteSaveManager::WipeLocal(bool toCloud) {
    dataContainer = DataContainer{};
    ArrayToList(dataContainer);
    // Reading back a file that could not be written, or reading again from a
    // wipe's own read, would go round Read and Wipe without end.
    const bool before = nextWriteToCloud_;
    nextWriteToCloud_ = toCloud && before;
    const bool written = WriteFile(false) && Flush();
    nextWriteToCloud_ = before;
    if (!written || readingAfterWipe_) return;
    readingAfterWipe_ = true;
    Read();
    readingAfterWipe_ = false;
}

void ReadWriteSaveManager::KeepFileAside(const char* suffix, const char* what, const std::vector<std::uint8_t>* copy) {
    std::string error;
    if (std::optional<std::string> kept = engine::files::KeepAside(path, suffix, kDamagedCopiesKept, copy, &error))
        engine::log::Warning(std::string("Kept the ") + what + " as \"" + *kept + "\"");
    else
        engine::log::Warning(std::string("Could not keep the ") + what + " as \"" + path + suffix + "\": " + error);
}

}  // namespace persistence::save
