#pragma once
// The save flags that open doors, unlock secret entrances and remove or show
// map objects: a flag is set when the save store holds true under its key.
#include <string_view>

#include "core/base/seam.h"
#include "core/seams/persistence_save.h"

namespace core::maps {

// False for an empty key and without a save store. The store's lookup is
// indexed, so reading a flag every frame costs no search and no allocation.
inline bool SaveFlag(std::string_view key) {
    if (key.empty()) return false;
    seams::SaveStore* store = core::base::Seam<core::seams::SaveStore>::Get();
    return store && store->GetData(key, false, false);
}

// Sets the flag in the store (written with the next save); nothing for an empty key.
inline void SetSaveFlag(std::string_view key, bool value) {
    if (key.empty()) return;
    if (seams::SaveStore* store = core::base::Seam<core::seams::SaveStore>::Get()) store->SetData(key, value, false);
}

}  // namespace core::maps
