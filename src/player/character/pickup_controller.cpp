#include "player/character/pickup_controller.h"

#include "core/seams/persistence_save.h"
#include "diagnostics/logging/debug_plus.h"
#include "engine/render/particle_system.h"
#include "player/progress/player_manager.h"

namespace player::character {

SPROUT_REGISTER_COMPONENT(PickupController, engine::Component)
SPROUT_REGISTER_COMPONENT(PickupSpawnerController, engine::Component)

void PickupController::Start() {
    if (sparklesPrefab)
        if (engine::GameObject* sparkles = engine::Instantiate(sparklesPrefab, gameObject()))
            if (auto* ps = sparkles->GetComponentInChildren<engine::render::ParticleSystem>(true)) ps->looping = false;
    if (auto* feedback = gameObject()->GetComponentInChildren<progress::DynamicSpriteController>(true)) feedback->Squash(squashAmount);

    progress::PlayerManager* progress = progress::PlayerManager::Instance();
    if (heartIncrease > 0 && progress && progress->GetCurrentHealth() >= progress->GetMaxHealth()) {
        Pickup();
        return;
    }
    if (itemObjectNeededToSpawn && !(progress && progress->InventoryContainsItem(itemObjectNeededToSpawn))) Pickup();
}

bool PickupController::Pickup() {
    if (taken_) return false;
    taken_ = true;
    engine::GameObject::Destroy(gameObject());
    return true;
}

void PickupSpawnerController::Start() {
    takenKey_ = TakenKey();
    core::seams::SaveStore* store = core::base::Seam<core::seams::SaveStore>::Get();
    if (store && store->GetData(takenKey_, false, false)) {
        engine::GameObject::Destroy(gameObject());
        return;
    }
    if (identifier.empty())
        diagnostics::logging::DebugPlus::Log("pickup spawner \"" + gameObject()->Path() + "\" has no identifier; its pickup is remembered under \"" + takenKey_ + "\"",
                                    diagnostics::logging::LogTypeGame::Gameplay);
    if (!pickupPrefab) {
        diagnostics::logging::DebugPlus::Log("pickup spawner \"" + gameObject()->Path() + "\" has no pickup template",
                                    diagnostics::logging::LogTypeGame::Gameplay);
        return;
    }
    pickupObject = engine::Instantiate(pickupPrefab, gameObject());
    pickupSpawned = pickupObject.Get() != nullptr;
    if (pickupSpawned) pickup_ = pickupObject->GetComponent<PickupController>();
}

void PickupSpawnerController::Update() {
    if (!pickupSpawned) return;
    // Gone for whatever reason: taken, or removed by its own start-up checks.
    engine::GameObject* p = pickupObject.Get();
    PickupController* pickup = pickup_.Get();
    if (p && !(pickup && pickup->IsTaken())) return;
    if (core::seams::SaveStore* store = core::base::Seam<core::seams::SaveStore>::Get()) store->SetData(takenKey_, true, false);
    pickupSpawned = false;
    engine::GameObject::Destroy(gameObject());
}

}  // namespace player::character
