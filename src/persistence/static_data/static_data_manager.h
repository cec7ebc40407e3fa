#pragma once
// StaticDataManager: a small remote table of string keys and values, fetched
// once per start of the game from rootUrl + numVersionForDownload + ".json",
// with the last good copy kept in the device preferences and answered by key.
//
// Before its first frame the manager loads the cached copy (a copy of another
// data version is wiped), then starts the download as a routine that waits,
// frame by frame, for the web client's answer. A good answer replaces the
// table and the cache; a failed one (transport, server error, a body over
// kMaxStaticDataBody, the timeout) keeps the cached table and leaves the game
// offline; an unreadable one leaves no table at all for the run.
//
// Addresses from outside pass IsAllowedRemoteAddress (remote_address.h); an
// empty or refused root means offline without any request. The host may
// override the scene's rootUrl (`--static-data-root`) through SetRootOverride.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/base/singleton.h"
#include "engine/object/field_traits.h"
#include "engine/time/routine.h"
#include "persistence/static_data/remote_address.h"

namespace engine::net {
class WebRequest;
}

namespace persistence::static_data {

class StaticDataManager : public core::base::Singleton<StaticDataManager> {
    SPROUT_COMPONENT(StaticDataManager)
public:
    struct Data {
        std::string Key;
        std::string Value;
    };
    struct StaticData {
        std::vector<StaticDataManager::Data> Data;  // the rows, in order
    };

    // --- settings ---
    std::string numVersionForDownload = "1.1.2";  // names the remote file and marks the cached copy
    std::string rootUrl;                          // folder of the versioned files, ending in "/"; "" = offline
    double timeoutSeconds = kRemoteTimeoutSeconds;

    // --- state ---
    StaticData staticData;  // the table in use (meaningful while hasTable)
    bool hasTable = false;  // false after an unreadable download: every lookup falls back
    bool offline = true;
    bool downloading = true;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The value of the first row whose key is `key`; `fallback` without one.
    std::string GetStaticData(std::string_view key, std::string_view fallback) const;
    bool IsOffline() const { return offline; }
    bool IsDownloading() const { return downloading; }
    const std::string& GetProcessedVersion() const { return numVersionForDownload; }

    // Tests: set the table and the state without a download (one under way is dropped).
    void SetTableForTesting(std::vector<std::pair<std::string, std::string>> rows, bool offline);

    // The root the next manager uses instead of its scene's rootUrl (the
    // host's --static-data-root); nullopt = the scene's.
    static void SetRootOverride(std::optional<std::string> root) { rootOverride_ = std::move(root); }
    // The address the download fetches ("" without a root).
    std::string DownloadAddress() const;

    // The cached copy in the preferences.
    void LoadLocalCopy();
    void WipeLocalCopy();
    void WriteLocalCopy();

    static void Describe(engine::TypeBuilder<StaticDataManager>& t);

private:
    engine::Routine Download();
    // Reads the body into a table; false when it is not the expected form.
    bool Convert(std::string_view body, StaticData& out);
    void SetTable(StaticData table);
    void ClearTable();
    void Log(std::string_view text) const;

    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    // Key -> index of its first row, so lookups need no search.
    std::unordered_map<std::string, std::size_t, KeyHash, std::equal_to<>> firstRow_;
    std::shared_ptr<engine::net::WebRequest> request_;
    engine::RoutineHandle routine_;
    static inline std::optional<std::string> rootOverride_;
};

}  // namespace persistence::static_data
