/*
 * Reads a map's hostility from the current save store and translates its display name; with no
 * store, a map that names a flag still counts as hostile.
 */
#include "core/map_object.h"

#include "core/save_store.h"
#include "engine/i18n/localization.h"

namespace core {

SPROUT_REGISTER_ASSET(MapObject, engine::Asset)

bool MapObject::GetHostile() const {
    if (hostileIdentifier.empty()) return true;
    SaveStore* store = SaveStore::Current();
    return !(store && store->GetData(hostileIdentifier, false, false));
}

std::string MapObject::GetName() const { return engine::i18n::Localization::Main().Translate(NameTerm()); }

}  // namespace core
