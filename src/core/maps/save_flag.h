#pragma once
// The save flags that open doors, unlock secret entrances and remove or show
// map objects: a flag is set when the save store holds true under its key.
#include <string>

#include "core/base/seam.h"
#include "core/seams/persistence_save.h"

namespace core::maps {

// False for an empty key and without a save store.
inline bool SaveFlag(const std::string& key) {
    if (key.empty()) return false;
    seams::SaveStore* store = core::base::Seam<core::seams::SaveStore>::Get();
    return store && store->GetData(key, false, false);
}

}  // namespace core::maps
