#pragma once
// Seams provided by persistence/save.
//   SaveStore  implemented by ReadWriteSaveManager; called by the modules
//              before it in the module order (core/hub, player/progress, the
//              seams' own records). Later modules may use
//              ReadWriteSaveManager::Instance() directly.
// Without a connected store, reads return the fallback and writes do nothing.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/base/seam.h"

namespace core::seams {

// The typed operations of the save store.
class SaveStore {
public:
    virtual ~SaveStore() = default;

    // The value of the record of that kind and name. When there is none:
    // with `saveFallback`, SetData(name, fallback, true) first; then `fallback`.
    virtual bool GetData(std::string_view name, bool fallback, bool saveFallback) = 0;
    virtual std::int32_t GetData(std::string_view name, std::int32_t fallback, bool saveFallback) = 0;
    virtual float GetData(std::string_view name, float fallback, bool saveFallback) = 0;
    virtual std::string GetData(std::string_view name, const std::string& fallback, bool saveFallback) = 0;
    // A string literal fallback is a string, not a boolean.
    std::string GetData(std::string_view name, const char* fallback, bool saveFallback) {
        return GetData(name, std::string(fallback), saveFallback);
    }

    // Updates the record of that kind and name, or appends one; with `save`, Write(false).
    virtual void SetData(std::string_view name, bool value, bool save) = 0;
    virtual void SetData(std::string_view name, std::int32_t value, bool save) = 0;
    virtual void SetData(std::string_view name, float value, bool save) = 0;
    virtual void SetData(std::string_view name, const std::string& value, bool save) = 0;
    void SetData(std::string_view name, const char* value, bool save) { SetData(name, std::string(value), save); }

    // Stores the working set in the save file; `autosave` writes are held to one per 30 s.
    virtual void Write(bool autosave) = 0;
    // Waits until the last write has landed (writes finish off the frame);
    // quitting calls it. True when it landed.
    virtual bool Flush() { return true; }
};

}  // namespace core::seams

SPROUT_SEAM(SaveStore, "persistence/save", "ReadWriteSaveManager")
