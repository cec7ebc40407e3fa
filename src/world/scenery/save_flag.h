#pragma once
// The boolean save keys every piece of scenery reads: an empty key or a
// missing store reads false. The store's lookup is indexed, so reading a key
// every frame costs no search and no allocation.
#include <string_view>

#include "persistence/save/read_write_save_manager.h"

namespace world::scenery {

inline bool GetSavedFlag(std::string_view key) {
    auto* save = persistence::save::ReadWriteSaveManager::Instance();
    return !key.empty() && save && save->GetData(key, false, false);
}

inline void SetSavedFlag(std::string_view key, bool value) {
    if (key.empty()) return;
    if (auto* save = persistence::save::ReadWriteSaveManager::Instance()) save->SetData(key, value, false);
}

}  // namespace world::scenery
