/*
 * Does all its work in Awake: spawns the strips at one shared point, then destroys its own object,
 * even if nothing was spawned.
 */
#include "combat/critters/bacon_spawner_controller.h"

#include "engine/base/log.h"
#include "engine/object/game_object.h"

namespace combat::critters {

SPROUT_REGISTER_COMPONENT(BaconSpawnerController, engine::Component)

void BaconSpawnerController::Awake() {
    if (!baconPrefab && amountOfBacon > 0) engine::log::Warning("BaconSpawnerController: no bacon template, nothing spawned");
    // Strips go under the spawner's parent, so they outlive it.
    if (baconPrefab)
        for (int i = 0; i < amountOfBacon; ++i)
            engine::Instantiate(baconPrefab, transform().Position() + offset, {}, gameObject()->parent());
    engine::GameObject::Destroy(gameObject());
}

}  // namespace combat::critters
