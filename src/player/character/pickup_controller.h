#pragma once
// PickupController: a heart or key pickup (tagged "Pickup"); the player
// decides what a touch does. PickupSpawnerController: spawns one pickup and
// remembers for good, under "pickup_" + identifier + "_taken", once it is gone.
#include <string>

#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "engine/scene/template.h"
#include "player/progress/dynamic_sprite_controller.h"
#include "player/progress/item_object.h"

namespace player::character {

class PickupController : public engine::Component {
    SPROUT_COMPONENT(PickupController)
public:
    static constexpr float squashAmount = 0.25f;

    int heartIncrease = 0;  // hearts
    int keyIncrease = 0;    // keys
    const progress::ItemObject* itemObjectNeededToSpawn = nullptr;
    const engine::Template* sparklesPrefab = nullptr;

    void Start() override;

    int GetPickupHeartIncrease() const { return heartIncrease; }
    int GetPickupKeyIncrease() const { return keyIncrease; }
    // Removes the object; a second call in the same frame does nothing and answers false.
    bool Pickup();
    bool IsTaken() const { return taken_; }

    static void Describe(engine::TypeBuilder<PickupController>& t) {
        t.Field("heartIncrease", &PickupController::heartIncrease)
            .Field("keyIncrease", &PickupController::keyIncrease)
            .Field("itemObjectNeededToSpawn", &PickupController::itemObjectNeededToSpawn)
            .Field("sparklesPrefab", &PickupController::sparklesPrefab);
    }

private:
    bool taken_ = false;
};

class PickupSpawnerController : public engine::Component {
    SPROUT_COMPONENT(PickupSpawnerController)
public:
    std::string identifier;
    const engine::Template* pickupPrefab = nullptr;
    engine::Ref<engine::GameObject> pickupObject;
    bool pickupSpawned = false;

    void Start() override;
    void Update() override;

    std::string TakenKey() const { return "pickup_" + identifier + "_taken"; }

    static void Describe(engine::TypeBuilder<PickupSpawnerController>& t) {
        t.Field("identifier", &PickupSpawnerController::identifier)
            .Field("pickupPrefab", &PickupSpawnerController::pickupPrefab);
    }

private:
    std::string takenKey_;  // built once, read every frame
    engine::Ref<PickupController> pickup_;  // the spawned pickup's controller, looked up once
};

}  // namespace player::character
