/*
 * Makes its choice once, in Start, from the saved flag. The replacements are spawned at this
 * object's position but under its parent, so they do not go with it when it is destroyed.
 */
#include "world/scenery/pickled_gang_escape_controller.h"

#include "engine/object/game_object.h"
#include "core/maps/save_flag.h"

namespace world::scenery {

SPROUT_REGISTER_COMPONENT(PickledGangEscapeController, engine::Component)

void PickledGangEscapeController::Start() {
    if (!core::maps::SaveFlag(identifier)) return;
    const engine::Vec3 at = transform().Position();
    engine::GameObject* parent = gameObject()->parent();
    if (glassPrefab) engine::Instantiate(glassPrefab, at, {}, parent);
    if (rewardPrefab) engine::Instantiate(rewardPrefab, at, {}, parent);
    engine::GameObject::Destroy(gameObject());
}

}  // namespace world::scenery
