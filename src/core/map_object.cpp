#include "core/map_object.h"

#include "engine/i18n/localization.h"

namespace core {

SPROUT_REGISTER_ASSET(MapObject, engine::Asset)

std::string MapObject::GetName() const { return engine::i18n::Localization::Main().Translate(NameTerm()); }

}  // namespace core
