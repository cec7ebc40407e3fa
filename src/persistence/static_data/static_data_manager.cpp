/*
 * Keeps one table of text rows and answers lookups from it, filling it from the preferences first
 * and from the network afterwards. Start loads the stored rows and then launches the Download
 * routine, which runs address check, request, wait, Convert, SetTable and WriteLocalCopy in that
 * order. SetTable and ClearTable change staticData, hasTable and firstRow_ together, because
 * firstRow_ holds indices into staticData. The routine reports its outcome through offline and
 * downloading.
 */
#include "persistence/static_data/static_data_manager.h"

#include "diagnostics/logging/debug_plus.h"
#include "engine/base/log.h"
#include "engine/net/web_client.h"
#include "engine/net/web_request.h"
#include "engine/prefs/prefs.h"

namespace persistence::static_data {

SPROUT_REGISTER_COMPONENT(StaticDataManager, engine::Component)

using diagnostics::logging::DebugPlus;
using diagnostics::logging::LogTypeGame;

namespace {
// Marks the end of the stored list and is also the default handed to every read here, so a missing
// entry and a written end marker look the same to LoadLocalCopy.
constexpr std::string_view kNull = "null";
std::string keyPref(std::size_t i) { return "static_data_key_" + std::to_string(i); }
std::string valuePref(std::size_t i) { return "static_data_value_" + std::to_string(i); }
constexpr const char* kVersionPref = "static_data_version";
}  // namespace

void StaticDataManager::Describe(engine::TypeBuilder<StaticDataManager>& t) {
    // Where the table comes from is the machine's setting, not the run's: a
    // replay played with another root still matches.
    t.Field("numVersionForDownload", &StaticDataManager::numVersionForDownload)
        .Field("rootUrl", &StaticDataManager::rootUrl).NotHashed()
        .Field("timeoutSeconds", &StaticDataManager::timeoutSeconds).NotHashed();
}

void StaticDataManager::Log(std::string_view text) const { DebugPlus::Log(text, LogTypeGame::System, this); }

void StaticDataManager::Awake() {
    if (!RegisterSingleton()) return;
    if (rootOverride_) rootUrl = *rootOverride_;
}

void StaticDataManager::Start() {
    if (IsRefusedInstance()) return;
    // The cached rows go in before the download begins, so lookups work during the wait and a
    // failed request has a table to leave in place.
    LoadLocalCopy();
    routine_ = StartRoutine(Download());
}

void StaticDataManager::OnDestroy() {
    if (request_ && !request_->IsDone())
        if (auto* web = engine::net::WebClient::Current()) web->Cancel(request_);
    request_.reset();
}

std::string StaticDataManager::GetStaticData(std::string_view key, std::string_view fallback) const {
    if (!hasTable) return std::string(fallback);
    auto it = firstRow_.find(key);
    return it == firstRow_.end() ? std::string(fallback) : staticData.Data[it->second].Value;
}

// Takes over the rows and rebuilds the index from them. try_emplace keeps an existing entry, so
// for keys a, b, a the index holds a at 0 and b at 1, and the third row is never found by key.
// Changing staticData.Data directly would leave the stored indices pointing at wrong or missing
// rows.
void StaticDataManager::SetTable(StaticData table) {
    staticData = std::move(table);
    hasTable = true;
    firstRow_.clear();
    for (std::size_t i = 0; i < staticData.Data.size(); ++i) firstRow_.try_emplace(staticData.Data[i].Key, i);
}

void StaticDataManager::ClearTable() {
    staticData = {};
    hasTable = false;
    firstRow_.clear();
}

void StaticDataManager::SetTableForTesting(std::vector<std::pair<std::string, std::string>> rows, bool isOffline) {
    // The routine stops before request_ is reset, since its wait condition dereferences request_.
    if (routine_) StopRoutine(routine_);
    routine_ = {};
    if (request_ && !request_->IsDone())
        if (auto* web = engine::net::WebClient::Current()) web->Cancel(request_);
    request_.reset();
    StaticData table;
    for (auto& [key, value] : rows) table.Data.push_back({std::move(key), std::move(value)});
    SetTable(std::move(table));
    offline = isOffline;
    downloading = false;
}

// ---- the cached copy

void StaticDataManager::LoadLocalCopy() {
    StaticData table;
    // A copy holds at most kMaxRows rows; more means someone else wrote it.
    for (std::size_t i = 0; i < kMaxRows; ++i) {
        std::string key = engine::Prefs::GetString(keyPref(i), kNull);
        if (key == kNull) break;
        table.Data.push_back({std::move(key), engine::Prefs::GetString(valuePref(i), kNull)});
    }
    // Set before the version check because WipeLocalCopy takes the number of rows to overwrite
    // from staticData.
    SetTable(std::move(table));
    // With nothing stored the version reads as kNull, which differs from "1.1.2", so a first run
    // also goes through the wipe and ends with an empty list stored under the current version.
    if (engine::Prefs::GetString(kVersionPref, kNull) != numVersionForDownload) {
        Log("Cached static data is incompatible... Wiping cached static data...");
        WipeLocalCopy();
    } else {
        DebugPlus::Log("Successfully loaded cached static data!", LogTypeGame::All);
    }
}

void StaticDataManager::WipeLocalCopy() {
    if (hasTable && !staticData.Data.empty()) {
        for (std::size_t i = 0; i < staticData.Data.size(); ++i) {
            engine::Prefs::SetString(keyPref(i), kNull);
            engine::Prefs::SetString(valuePref(i), kNull);
        }
        Log("Successfully wrote over cached static data.");
    }
    // An empty table rather than ClearTable: hasTable must be true, or WriteLocalCopy would return
    // before storing the end marker and the new version.
    SetTable({});
    Log("Wipe cached static data...");
    WriteLocalCopy();
}

void StaticDataManager::WriteLocalCopy() {
    if (!hasTable) {
        Log("Unable to cache the static data, as there isn't any!");
        return;
    }
    const std::size_t n = staticData.Data.size();
    for (std::size_t i = 0; i < n; ++i) {
        engine::Prefs::SetString(keyPref(i), staticData.Data[i].Key);
        engine::Prefs::SetString(valuePref(i), staticData.Data[i].Value);
    }
    // Index n ends the list, and the rows of a longer older copy go, so a
    // shorter table never reads back with stale rows behind it.
    engine::Prefs::SetString(keyPref(n), kNull);
    engine::Prefs::SetString(valuePref(n), kNull);
    // For example, 2 rows written over an older copy of 5 put the end marker at 2, delete 3, 4 and
    // the old marker at 5, and stop at 6, where neither name exists.
    for (std::size_t i = n + 1; engine::Prefs::HasKey(keyPref(i)) || engine::Prefs::HasKey(valuePref(i)); ++i) {
        engine::Prefs::DeleteKey(keyPref(i));
        engine::Prefs::DeleteKey(valuePref(i));
    }
    engine::Prefs::SetString(kVersionPref, numVersionForDownload);
    Log("Successfully cached the static data!");
}

// ---- the download

std::string StaticDataManager::DownloadAddress() const {
    return rootUrl.empty() ? std::string() : rootUrl + numVersionForDownload + ".json";
}

// Separates a bad form from bad rows: a wrong JSON type in a place it reads fails the whole body,
// while a row over a limit is just skipped. On false `out` may already hold some rows, so the
// caller must discard it.
bool StaticDataManager::Convert(std::string_view body, StaticData& out) {
    auto parsed = ParseBoundedJson(body);
    if (!parsed || !parsed->is_object()) return false;
    auto data = parsed->find("Data");
    if (data == parsed->end() || data->is_null()) return true;  // no rows, still a good table
    if (!data->is_array()) return false;
    std::size_t dropped = 0;
    for (const auto& row : *data) {
        if (!row.is_object()) return false;
        std::string key, value;
        for (auto [member, target] : {std::pair{"Key", &key}, std::pair{"Value", &value}}) {
            auto it = row.find(member);
            if (it == row.end() || it->is_null()) continue;
            if (!it->is_string()) return false;
            *target = it->get<std::string>();
        }
        // Lengths are in bytes and the limits inclusive: a key of 1024 stays, one of 1025 drops
        // the row. A dropped row takes no place, so 300 good rows give 256 kept and 44 dropped.
        if (out.Data.size() >= kMaxRows || key.size() > kMaxKeyOrValue || value.size() > kMaxKeyOrValue) {
            ++dropped;
            continue;
        }
        out.Data.push_back({std::move(key), std::move(value)});
    }
    if (dropped)
        engine::log::Warning("static data: " + std::to_string(dropped) + " row(s) dropped (more than " +
                             std::to_string(kMaxRows) + " rows, or a key or value over " +
                             std::to_string(kMaxKeyOrValue) + " bytes)");
    return true;
}

engine::Routine StaticDataManager::Download() {
    const std::string url = DownloadAddress();
    std::string why;
    if (url.empty() || !IsAllowedRemoteAddress(url, &why)) {
        if (url.empty())
            engine::log::Info("static data: no root address is configured; the game stays offline");
        else
            engine::log::Warning("static data: the address \"" + url + "\" is refused (" + why +
                                 "); the game stays offline");
        offline = true;
        downloading = false;
        co_return;
    }
    Log("url:" + url);
    Log("Start GetRequest");
    auto* web = engine::net::WebClient::Current();
    if (!web) {
        Log("Failed to download static data... Web request returned this error: \"no web client\"");
        offline = true;
        downloading = false;
        co_return;
    }
    engine::net::WebRequestSettings settings;
    settings.timeoutSeconds = timeoutSeconds;
    settings.maxBodyBytes = kMaxStaticDataBody;
    settings.followRedirects = false;  // the address was checked, where a redirect leads was not
    request_ = web->Get(url, settings);
    co_await engine::WaitUntil([this] { return request_->IsDone(); });

    if (!request_->Succeeded()) {
        Log("Failed to download static data... Web request returned this error: \"" + request_->Error() + "\"");
        offline = true;
    } else {
        Log("Downloaded \"" + url.substr(url.rfind('/') + 1) + "\"! Attempting to convert it now...");
        StaticData table;
        if (Convert(request_->Body(), table)) {
            Log("Successfully converted the static data.");
            SetTable(std::move(table));
        } else {
            Log("There was an error converting the static data.");
            // With hasTable false, the WriteLocalCopy below only logs and returns, so the stored
            // copy stays as it was and offline keeps its value.
            ClearTable();
        }
        WriteLocalCopy();
        if (hasTable) offline = false;
    }
    // Falls last, after the table and offline are settled, so a caller that sees IsDownloading()
    // false reads the final state.
    downloading = false;
    request_.reset();
    routine_ = {};
}

}  // namespace persistence::static_data
