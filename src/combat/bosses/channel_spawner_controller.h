#pragma once
// ChannelSpawnerController: creates one object when its channel is called
// (a boss's roar, a scripted room), if the dice say so and its box is free;
// the channel + "_kill" removes what it made. It keeps at most one alive.
#include <string>

#include "engine/base/math.h"
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "engine/physics/layer_mask.h"
#include "engine/scene/template.h"

namespace combat::bosses {

class ChannelSpawnerController : public engine::Component {
    SPROUT_COMPONENT(ChannelSpawnerController)
public:
    std::string channel;
    int percentageOfSpawning = 50;
    bool spawnOnAwake = false;
    engine::Vec2 size{1, 1};
    engine::physics::LayerMask layerMask;
    const engine::Template* prefab = nullptr;
    const engine::Template* spawnEffectPrefab = nullptr;
    engine::Ref<engine::GameObject> myObject;

    void Awake() override;
    void Start() override;

    // Creates the prefab unless the last one lives or the box is blocked.
    void Spawn(bool effects);
    // Rolls percentageOfSpawning in a hundred, then spawns with effects.
    void AttemptSpawn();
    // Kills what it made (a living thing only).
    void Kill();
    engine::GameObject* GetSpawned() const { return myObject.Get(); }

    void HashState(engine::StateHasher& hasher) const override;
    static void Describe(engine::TypeBuilder<ChannelSpawnerController>& t);
};

}  // namespace combat::bosses
