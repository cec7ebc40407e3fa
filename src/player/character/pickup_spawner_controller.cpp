/*
 * Start looks up the pickup's key in the save store and removes the spawner if it is set,
 * otherwise it makes the pickup. Update then watches that pickup and, once it is taken or gone,
 * stores the key and removes the spawner. takenKey_ has to be built first, since both steps use
 * it.
 */
#include "player/character/pickup_spawner_controller.h"

#include "core/seams/persistence_save.h"
#include "diagnostics/logging/debug_plus.h"

namespace player::character {

SPROUT_REGISTER_COMPONENT(PickupSpawnerController, engine::Component)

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
    // Stays false when nothing was made, so Update never records a pickup that did not exist.
    pickupSpawned = pickupObject.Get() != nullptr;
    if (pickupSpawned) pickup_ = pickupObject->GetComponent<PickupController>();
}

void PickupSpawnerController::Update() {
    if (!pickupSpawned) return;
    // Gone for whatever reason: taken, or removed by its own start-up checks.
    engine::GameObject* p = pickupObject.Get();
    PickupController* pickup = pickup_.Get();
    // Waits while the object exists and is not marked taken; without a PickupController the object
    // alone decides.
    if (p && !(pickup && pickup->IsTaken())) return;
    if (core::seams::SaveStore* store = core::base::Seam<core::seams::SaveStore>::Get()) store->SetData(takenKey_, true, false);
    pickupSpawned = false;
    engine::GameObject::Destroy(gameObject());
}

}  // namespace player::character
