#pragma once
// BaconController: a strip of bacon that scurries off in a random direction
// at a random pace and goes up in a poof at the first thing it bumps into.
// Strips leave each other alone, so a spawner's bunch does not burst at once.
#include "combat/life/life_base.h"
#include "engine/scene/template.h"

namespace combat::critters {

class BaconController : public life::LifeBase {
    SPROUT_COMPONENT(BaconController)
public:
    const engine::Template* disappearPoofPrefab = nullptr;
    engine::Vec3 input{};
    float speedMod = 1;

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionEnter2D(const engine::physics::Collision& collision) override;
    // The poof, then gone (once).
    void Poof();

    void HashState(engine::StateHasher& hasher) const override;
    static void Describe(engine::TypeBuilder<BaconController>& t) {
        t.Field("disappearPoofPrefab", &BaconController::disappearPoofPrefab).Method("Poof", &BaconController::Poof);
    }

private:
    bool poofed_ = false;
};

}  // namespace combat::critters
