#pragma once
// A heart or key pickup (tagged "Pickup"); the player decides what a touch
// does. Checks at its start whether it is wanted at all.
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/scene/template.h"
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

}  // namespace player::character
