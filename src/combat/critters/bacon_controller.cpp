/*
 * Draws a direction and a pace once, in Awake, then passes both to Move on every physics step
 * until a collision calls Poof. The LifeBase versions of the overridden methods run first each
 * time.
 */
#include "combat/critters/bacon_controller.h"

#include "combat/critters/critter_motion.h"
#include "engine/physics/collision.h"
#include "engine/runtime/state_hash.h"
#include "engine/time/random.h"

namespace combat::critters {

SPROUT_REGISTER_COMPONENT(BaconController, life::LifeBase)

void BaconController::Awake() {
    LifeBase::Awake();
    // The fallback points right, so a strip never ends up without a direction.
    const engine::Vec2 direction = RandomUnitDirection({1, 0});
    input = {direction.x, direction.y, 0};
    speedMod = engine::Random::Shared().RangeFloat(0.5f, 1);
}

void BaconController::Update() {
    LifeBase::Update();
    if (input.x != 0)
        if (auto* sprite = GetSpriteRenderer()) sprite->flipX = input.x < 0;
}

void BaconController::FixedUpdate() {
    LifeBase::FixedUpdate();
    Move(input.xy(), speedMod);
}

void BaconController::OnCollisionEnter2D(const engine::physics::Collision& collision) {
    // Another strip is ignored; a collision without an object still bursts this one.
    if (const engine::GameObject* other = collision.gameObject())
        if (other->GetComponent<BaconController>()) return;
    Poof();
}

void BaconController::Poof() {
    // Guards against a second poof if Poof is called again before the object is gone.
    if (poofed_) return;
    poofed_ = true;
    // Placed under the strip's parent, not the strip, so it is not destroyed along with it.
    if (disappearPoofPrefab) engine::Instantiate(disappearPoofPrefab, transform().Position(), {}, gameObject()->parent());
    engine::GameObject::Destroy(gameObject());
}

void BaconController::HashState(engine::StateHasher& hasher) const {
    LifeBase::HashState(hasher);
    hasher.AddFloat(input.x);
    hasher.AddFloat(input.y);
    hasher.AddFloat(speedMod);
    hasher.AddInt(poofed_ ? 1 : 0);
}

}  // namespace combat::critters
