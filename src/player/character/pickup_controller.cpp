/*
 * Decides at start whether the pickup stays in the world and lets it be taken once. The start
 * checks and outside callers share Pickup, whose taken_ flag turns down a repeated call.
 */
#include "player/character/pickup_controller.h"

#include "engine/render/particle_system.h"
#include "player/progress/dynamic_sprite_controller.h"
#include "player/progress/player_manager.h"

namespace player::character {

SPROUT_REGISTER_COMPONENT(PickupController, engine::Component)

void PickupController::Start() {
    if (sparklesPrefab)
        if (engine::GameObject* sparkles = engine::Instantiate(sparklesPrefab, gameObject()))
            if (auto* ps = sparkles->GetComponentInChildren<engine::render::ParticleSystem>(true)) ps->looping = false;
    if (auto* feedback = gameObject()->GetComponentInChildren<progress::DynamicSpriteController>(true)) feedback->Squash(squashAmount);

    progress::PlayerManager* progress = progress::PlayerManager::Instance();
    // Hearts are unwanted at full health; with no PlayerManager to ask, a heart pickup stays.
    if (heartIncrease > 0 && progress && progress->GetCurrentHealth() >= progress->GetMaxHealth()) {
        Pickup();
        return;
    }
    // A missing PlayerManager counts as not holding the needed item, so the pickup goes.
    if (itemObjectNeededToSpawn && !(progress && progress->InventoryContainsItem(itemObjectNeededToSpawn))) Pickup();
}

bool PickupController::Pickup() {
    if (taken_) return false;
    taken_ = true;
    engine::GameObject::Destroy(gameObject());
    return true;
}

}  // namespace player::character
