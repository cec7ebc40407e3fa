/*
 * Moves an enemy along a diagonal and turns it back at walls. SpinStep, meant for derived classes,
 * turns the picture, probes one side on each axis, flips the matching sign of spinDirection and
 * copies the result into input. FixedUpdate hands input to Move on the physics step, scaled by how
 * hurt the body is. Nothing here clears input, so the last direction stays in force until a
 * derived class changes it.
 */
#include "combat/bosses/bouncing_enemy_base.h"

#include <algorithm>
#include <string>

#include "combat/hazards/destroyable_controller.h"
#include "combat/hazards/hazard_hits.h"
#include "engine/base/log.h"
#include "engine/object/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics2d.h"
#include "engine/runtime/state_hash.h"
#include "engine/time/random.h"
#include "engine/time/time.h"

namespace combat::bosses {

using engine::Vec3;

SPROUT_REGISTER_COMPONENT(BouncingEnemyBase, life::EnemyBase)

void BouncingEnemyBase::Describe(engine::TypeBuilder<BouncingEnemyBase>& t) {
    t.Field("spinSpeed", &BouncingEnemyBase::spinSpeed)
        .Field("wallLayer", &BouncingEnemyBase::wallLayer)
        .Field("circlecastRadius", &BouncingEnemyBase::circlecastRadius)
        .Field("horizontalRange", &BouncingEnemyBase::horizontalRange)
        .Field("verticalRange", &BouncingEnemyBase::verticalRange)
        .Field("circlecastOffset", &BouncingEnemyBase::circlecastOffset)
        .Field("bounceScreenshake", &BouncingEnemyBase::bounceScreenshake)
        .Field("thudAudio", &BouncingEnemyBase::thudAudio)
        .Field("spinDirection", &BouncingEnemyBase::spinDirection);
}

Vec3 BouncingEnemyBase::RandomSpinDirection() {
    engine::Random& random = engine::Random::Shared();
    const float x = random.RangeInt(0, 2) == 1 ? 1.0f : -1.0f;
    const float y = random.RangeInt(0, 2) == 1 ? 1.0f : -1.0f;
    return {x, y, 0};
}

// health is the maximum here, so 25 points left of 100 give 2 - 0.25 = 1.75. The clamp holds the
// result between 1 and 2 even if the current value lies outside the maximum. A maximum of zero
// returns early because it would be a divisor, and the flag limits the warning to one, since
// FixedUpdate asks on each physics step.
float BouncingEnemyBase::SpeedMultiplier() {
    if (health <= 0) {
        if (!warnedNoHealth_) {
            engine::log::Warning(gameObject()->name() + ": maximum health is 0; it keeps its base speed");
            warnedNoHealth_ = true;
        }
        return 1;
    }
    const float ratio = static_cast<float>(GetCurrentHealth()) / static_cast<float>(health);
    return 2 - std::clamp(ratio, 0.0f, 1.0f);
}

engine::Transform* BouncingEnemyBase::Picture() const {
    engine::render::SpriteRenderer* sprite = GetSpriteRenderer();
    if (!sprite || sprite->gameObject() == gameObject()) return nullptr;  // never turn the body itself
    return &sprite->transform();
}

void BouncingEnemyBase::ResetPicture(bool offsetToo) {
    engine::Transform* picture = Picture();
    if (!picture) return;
    picture->SetLocalEulerAngles({});
    if (offsetToo) picture->SetLocalPosition({});
}

bool BouncingEnemyBase::Probe(Vec3 centre) {
    engine::physics::ContactFilter2D filter;
    filter.SetLayerMask(wallLayer);
    filter.useTriggers = false;  // zones and pick-ups are no walls
    hits_.clear();
    engine::physics::Physics2D::OverlapCircle(centre.xy(), circlecastRadius, filter, hits_);
    for (engine::physics::Collider* hit : hits_) {
        engine::GameObject* other = hit ? hit->gameObject() : nullptr;
        // The probe circle can overlap the enemy's own collider or the player; skipping them lets
        // the loop go on to a real wall behind them.
        if (!other || other == gameObject() || other->CompareTag("Player")) continue;
        hazards::ShakeCamera(bounceScreenshake);
        auto* destroyable = hit->GetComponent<hazards::DestroyableController>();
        if (!destroyable) destroyable = other->GetComponent<hazards::DestroyableController>();
        if (destroyable && !destroyable->onlyExplosionDamage && !destroyable->GetDestroyed()) destroyable->Destroy();
        thudAudio.Play();
        // Leaving at the first wall means one probe gives one shake, one thud and at most one
        // smashed object, however many colliders it overlaps.
        return true;
    }
    return false;
}

void BouncingEnemyBase::SpinStep(float turnSign) {
    stunResistant = true;
    if (engine::Transform* picture = Picture()) {
        Vec3 euler = picture->LocalEulerAngles();
        euler.z += spinSpeed * engine::Time::deltaTime() * turnSign;
        picture->SetLocalEulerAngles(euler);
    }
    const Vec3 at = transform().Position();
    const float scale = transform().LocalScale().x;
    const float sx = spinDirection.x >= 0 ? 1.0f : -1.0f;
    // Range and offset grow with the body, but circlecastRadius does not. With range 2, no offset,
    // scale 1.5 and x at -1, the probe sits 3 units to the left.
    horizontalCircleCastPosition = at + (circlecastOffset + Vec3{horizontalRange * sx, 0, 0}) * scale;
    // After the flip the next probe sits on the opposite side, so the wall just touched does not
    // reverse the body again.
    if (Probe(horizontalCircleCastPosition)) spinDirection.x = -sx;
    const float sy = spinDirection.y >= 0 ? 1.0f : -1.0f;
    verticalCircleCastPosition = at + (circlecastOffset + Vec3{0, verticalRange * sy, 0}) * scale;
    if (Probe(verticalCircleCastPosition)) spinDirection.y = -sy;
    input = spinDirection;
}

void BouncingEnemyBase::FixedUpdate() {
    LifeBase::FixedUpdate();
    Move(input.xy(), SpeedMultiplier());
}

void BouncingEnemyBase::HashState(engine::StateHasher& hasher) const {
    EnemyBase::HashState(hasher);
    hasher.AddFloat(spinDirection.x);
    hasher.AddFloat(spinDirection.y);
}

}  // namespace combat::bosses
