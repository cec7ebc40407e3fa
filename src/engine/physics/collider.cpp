/*
 * Puts a collider into the physics world when it is enabled, takes it out when it is disabled or
 * destroyed, and passes setting changes on. Setters store the new value first and then notify the
 * system. While system_ is null they only store it.
 */
#include "engine/physics/collider.h"

#include <box2d/box2d.h>

#include "engine/base/log.h"
#include "engine/physics/physics_system.h"

namespace engine::physics {

SPROUT_REGISTER_COMPONENT(Collider, ::engine::Component)

void Collider::Describe(TypeBuilder<Collider>& t) {
    t.Field("isTrigger", &Collider::isTrigger_)
        .Field("offset", &Collider::offset_)
        .Field("friction", &Collider::friction_)
        .Field("bounciness", &Collider::bounciness_);
}

// Covers a collider destroyed while still in the world; once it has been taken out, system_ is
// null and nothing happens here.
Collider::~Collider() {
    if (system_) system_->RemoveCollider(*this);
}

void Collider::OnEnable() {
    PhysicsSystem* system = PhysicsSystem::Current();
    if (!system) {
        static bool warned = false;
        if (!warned) {
            warned = true;
            log::Warning("physics: no PhysicsSystem exists; colliders stay out of any physics world");
        }
        return;
    }
    system->AddCollider(*this);
}

void Collider::OnDisable() {
    if (system_) system_->RemoveCollider(*this);
}

void Collider::SetIsTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    if (system_) system_->ColliderTriggerChanged(*this);
}

void Collider::SetOffset(Vec2 offset) {
    if (offset_ == offset) return;
    offset_ = offset;
    GeometryChanged();
}

void Collider::SetFriction(float friction) {
    friction_ = friction;
    if (system_) system_->ColliderMaterialChanged(*this);
}

void Collider::SetBounciness(float bounciness) {
    bounciness_ = bounciness;
    if (system_) system_->ColliderMaterialChanged(*this);
}

void Collider::GeometryChanged() {
    if (system_) system_->ColliderGeometryChanged(*this);
}

// Colliders outside the world, or in two different systems, never count as touching.
bool Collider::IsTouching(const Collider& other) const {
    return system_ && other.system_ == system_ && system_->contacts().IsTouching(*this, other);
}

// One containing fixture is enough. Box2D line shapes contain no point, so an edge collider
// answers false even on its line.
bool Collider::OverlapPoint(Vec2 worldPoint) const {
    const b2Vec2 p(worldPoint.x, worldPoint.y);
    for (const b2Fixture* f : fixtures_)
        if (f->TestPoint(p)) return true;
    return false;
}

}  // namespace engine::physics
