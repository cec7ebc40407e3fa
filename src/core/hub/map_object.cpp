/*
 * Reads a map's hostility from the save store on each call and translates its display name.
 */
#include "core/hub/map_object.h"

#include "core/seams/persistence_save.h"
#include "engine/i18n/localization.h"

namespace core::hub {

SPROUT_REGISTER_ASSET(MapObject, engine::Asset)

bool MapObject::GetHostile() const {
    if (hostileIdentifier.empty()) return true;
    seams::SaveStore* store = core::base::Seam<core::seams::SaveStore>::Get();
    // Without a registered store the flag counts as unset, so the map stays hostile.
    return !(store && store->GetData(hostileIdentifier, false, false));
}

std::string MapObject::GetName() const { return engine::i18n::Localization::Main().Translate(NameTerm()); }

}  // namespace core::hub
