#pragma once
// Spawns one pickup when its map starts and remembers for good, under
// "pickup_" + identifier + "_taken", once it is gone.
#include <string>

#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "engine/scene/template.h"
#include "player/character/pickup_controller.h"

namespace player::character {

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
