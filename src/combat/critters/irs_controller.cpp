/*
 * Polls two save flags each frame and destroys its own object as soon as the rule in ShouldStay
 * fails.
 */
#include "combat/critters/irs_controller.h"

#include "core/base/seam.h"
#include "core/seams/persistence_save.h"
#include "engine/object/game_object.h"

namespace combat::critters {

SPROUT_REGISTER_COMPONENT(IRSController, engine::Component)

bool IRSController::ShouldStay() const {
    core::seams::SaveStore* store = core::base::Seam<core::seams::SaveStore>::Get();
    const bool gone = !identifier.empty() && store && store->GetData(identifier, false, false);
    // With no save store a named identifierToSpawn counts as unset and the object goes, while a
    // named identifier alone lets it stay.
    const bool spawned = identifierToSpawn.empty() || (store && store->GetData(identifierToSpawn, false, false));
    return !gone && spawned;
}

void IRSController::Update() {
    if (!ShouldStay()) engine::GameObject::Destroy(gameObject());
}

}  // namespace combat::critters
