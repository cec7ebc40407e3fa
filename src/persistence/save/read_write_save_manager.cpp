#include "persistence/save/read_write_save_manager.h"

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
    const std::string folder =
        DataFolderOverride() ? *DataFolderOverride() : engine::Runtime::Get().options().userDir;
    if (folder.empty()) {
        path.clear();
        engine::log::Warning("ReadWriteSaveManager: no data folder; progress is kept in memory only");
    } else {
        path = folder + "/" + fileName + ".dat";
        engine::files::MakeDirs(folder);  // a failure shows when the first write fails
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
    if (autosaveTimer > 0) autosaveTimer -= engine::Time::unscaledDeltaTime();
}

void ReadWriteSaveManager::OnDestroy() {
    if (IsTheInstance() && core::base::Seam<core::seams::SaveStore>::Get() == this) core::base::Seam<core::seams::SaveStore>::Connect(nullptr);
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
    // The counter only moves when the write goes through.
    const std::int32_t previousVersion = dataContainer.version;
    const std::int32_t previousCount = dataContainer.count;
    dataContainer.version = version;
    // 32-bit signed addition that wraps, as the stored counter always has.
    dataContainer.count = static_cast<std::int32_t>(static_cast<std::uint32_t>(dataContainer.count) +
                                                    static_cast<std::uint32_t>(engine::Time::frameCount()));
    if (!path.empty()) {
        WriteContainer(dataContainer, buffer_);
        std::string error;
        if (!engine::files::WriteAtomic(path, buffer_.data(), buffer_.size(), &error)) {
            dataContainer.version = previousVersion;
            dataContainer.count = previousCount;
            engine::log::Error("Could not write the save file \"" + path + "\" (" + error +
                               "); the previous file is kept.");
            return false;
        }
    }
    CloudWriteSavedGame(dataContainer);
    if (!path.empty()) DebugPlus::Log("Wrote save file to " + Quoted(path) + ".", LogTypeGame::All);
    OnWrite.Invoke();
    if (!autosave) autosaveTimer = 0;
    return true;
}

void ReadWriteSaveManager::Read() {
    CloudReadSavedGame();
    if (path.empty()) return;  // memory only: the working set is all there is
    if (!engine::files::Exists(path)) {
        DebugPlus::Log("Could not find a save file at " + Quoted(path) + ", creating one...", LogTypeGame::All);
        Write(false);
        return;
    }
    std::optional<std::vector<std::uint8_t>> bytes = engine::files::ReadBytes(path);
    ReadResult result = bytes ? ReadContainer(*bytes) : ReadResult{std::nullopt, "the file cannot be read", 0};
    if (!result.ok()) {
        engine::log::Warning("Save file \"" + path + "\" cannot be read: " + result.error);
        DebugPlus::Log("Save file was messed with, wiping it to prevent crashes...", LogTypeGame::All);
        MoveDamagedFileAside();
        Wipe();
        return;
    }
    DataContainer& loaded = *result.container;
    if (loaded.version < version) {
        DebugPlus::Log("Save data version (" + std::to_string(loaded.version) + ") does not match current data version (" +
                           std::to_string(version) + "). Wiping save data...",
                       LogTypeGame::All);
        Wipe();
        return;
    }
    if (!loaded.bools || !loaded.ints || !loaded.floats || !loaded.strings)
        engine::log::Warning("Save file \"" + path + "\" has a missing list; it is read as empty");
    dataContainer = std::move(loaded);
    DebugPlus::Log("Loaded save file at " + Quoted(path) + ".", LogTypeGame::All);
    ArrayToList(dataContainer);
}

void ReadWriteSaveManager::Wipe() {
    dataContainer = DataContainer{};
    ArrayToList(dataContainer);
    // Reading back a file that could not be written, or reading again from a
    // wipe's own read, would go round Read and Wipe without end.
    if (!WriteFile(false) || readingAfterWipe_) return;
    readingAfterWipe_ = true;
    Read();
    readingAfterWipe_ = false;
}

void ReadWriteSaveManager::MoveDamagedFileAside() {
    namespace fs = std::filesystem;
    std::error_code ec;
    auto copyName = [this](int n) { return path + ".damaged" + (n == 0 ? std::string() : "." + std::to_string(n)); };
    // The newest copy is .damaged, older ones .damaged.1, .damaged.2.
    fs::remove(copyName(kDamagedCopiesKept - 1), ec);
    for (int n = kDamagedCopiesKept - 2; n >= 0; --n)
        if (fs::exists(copyName(n), ec)) fs::rename(copyName(n), copyName(n + 1), ec);
    std::error_code moved;
    fs::rename(path, copyName(0), moved);
    if (moved) engine::log::Warning("Could not keep the damaged save file as \"" + copyName(0) + "\": " + moved.message());
    else engine::log::Warning("Kept the damaged save file as \"" + copyName(0) + "\"");
}

}  // namespace persistence::save
