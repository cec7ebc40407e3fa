#pragma once
// BaconSpawnerController: when created, lets loose a bunch of bacon strips
// beside itself (at its position + offset) and removes itself.
#include "engine/base/math.h"
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/scene/template.h"

namespace combat::critters {

class BaconSpawnerController : public engine::Component {
    SPROUT_COMPONENT(BaconSpawnerController)
public:
    int amountOfBacon = 0;
    engine::Vec3 offset{};
    const engine::Template* baconPrefab = nullptr;

    void Awake() override;

    static void Describe(engine::TypeBuilder<BaconSpawnerController>& t) {
        t.Field("amountOfBacon", &BaconSpawnerController::amountOfBacon)
            .Field("offset", &BaconSpawnerController::offset)
            .Field("baconPrefab", &BaconSpawnerController::baconPrefab);
    }
};

}  // namespace combat::critters
