/*
 * Each setting lives in a component field, and the setters copy it to the Box2D body when there is
 * one. Simple properties go straight to body_, while type, mass and constraints go through the
 * PhysicsSystem. Velocity and pose are read from body_ while it exists, because stepping changes
 * them there; otherwise the stored velocity or the transform answers. Move targets are only
 * recorded here, for the system to use in its next step.
 */
#include "engine/physics/rigidbody2d.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "engine/base/log.h"
#include "engine/physics/physics_system.h"

namespace engine::physics {

SPROUT_REGISTER_COMPONENT(Rigidbody2D, ::engine::Component)

Rigidbody2D::~Rigidbody2D() {
    if (system_) system_->RemoveBody(*this);
}

void Rigidbody2D::OnEnable() {
    PhysicsSystem* system = PhysicsSystem::Current();
    if (!system) {
        // Shared by all bodies, so a scene without a physics system logs one line, not one per
        // object.
        static bool warned = false;
        if (!warned) {
            warned = true;
            log::Warning("physics: no PhysicsSystem exists; bodies stay out of any physics world");
        }
        return;
    }
    system->AddBody(*this);
}

void Rigidbody2D::OnDisable() {
    if (system_) system_->RemoveBody(*this);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    if (bodyType_ == type) return;
    bodyType_ = type;
    if (type == RigidbodyType2D::Static) {
        velocity_ = {};
        angularVelocity_ = 0;
    }
    if (system_) system_->BodyTypeChanged(*this);
}

Vec2 Rigidbody2D::velocity() const {
    // In the world velocity_ is only the last value set; drag and contacts change the body's own.
    if (!body_) return velocity_;
    b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vec2 v) {
    // Frozen axes lose their component before the value is stored: with FreezePositionX, (3, 4)
    // becomes (0, 4).
    if (HasFlag(constraints_, RigidbodyConstraints2D::FreezePositionX)) v.x = 0;
    if (HasFlag(constraints_, RigidbodyConstraints2D::FreezePositionY)) v.y = 0;
    if (bodyType_ == RigidbodyType2D::Static) v = {};
    velocity_ = v;
    if (body_) body_->SetLinearVelocity({v.x, v.y});
}

float Rigidbody2D::angularVelocity() const { return body_ ? body_->GetAngularVelocity() * kRad2Deg : angularVelocity_; }

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (freezeRotation() || bodyType_ == RigidbodyType2D::Static) degreesPerSecond = 0;
    // Stored in degrees, handed to Box2D in radians.
    angularVelocity_ = degreesPerSecond;
    if (body_) body_->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
}

void Rigidbody2D::SetMass(float mass) {
    // Written as a negation so that NaN is refused too; mass <= 0 would let it through.
    if (!(mass > 0)) {
        log::Warning("Rigidbody2D on \"" + gameObject()->Path() + "\": mass must be above 0; kept " + std::to_string(mass_));
        return;
    }
    mass_ = mass;
    if (system_) system_->ApplyMass(*this);
}

void Rigidbody2D::SetDrag(float drag) {
    // NaN also ends as 0, because std::max returns its first argument when the comparison is
    // false.
    drag_ = std::max(0.0f, drag);
    if (body_) body_->SetLinearDamping(drag_);
}

void Rigidbody2D::SetAngularDrag(float drag) {
    angularDrag_ = std::max(0.0f, drag);
    if (body_) body_->SetAngularDamping(angularDrag_);
}

void Rigidbody2D::SetConstraints(RigidbodyConstraints2D constraints) {
    if (constraints_ == constraints) return;
    constraints_ = constraints;
    if (system_) system_->BodyConstraintsChanged(*this);
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
    const int bits = static_cast<int>(constraints_);
    const int rot = static_cast<int>(RigidbodyConstraints2D::FreezeRotation);
    // Only the rotation bit changes: freezing FreezePositionX (1) gives 5, and unfreezing
    // FreezeAll (7) gives 3.
    SetConstraints(static_cast<RigidbodyConstraints2D>(freeze ? bits | rot : bits & ~rot));
}

void Rigidbody2D::SetCollisionDetectionMode(CollisionDetectionMode2D mode) {
    collisionDetection_ = mode;
    if (body_) body_->SetBullet(mode == CollisionDetectionMode2D::Continuous);
}

Vec2 Rigidbody2D::position() const {
    if (body_) return {body_->GetPosition().x, body_->GetPosition().y};
    Vec3 p = gameObject()->transform().Position();
    return {p.x, p.y};
}

float Rigidbody2D::rotation() const {
    return body_ ? body_->GetAngle() * kRad2Deg : gameObject()->transform().RotationZ();
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
    // Out of the world a force is dropped, not kept for later.
    if (!body_ || bodyType_ != RigidbodyType2D::Dynamic) return;
    if (mode == ForceMode2D::Impulse) body_->ApplyLinearImpulseToCenter({force.x, force.y}, true);
    else body_->ApplyForceToCenter({force.x, force.y}, true);
}

void Rigidbody2D::MovePosition(Vec2 position) {
    if (!body_ || bodyType_ == RigidbodyType2D::Static) return;
    // A second call before the step replaces the first target.
    hasMoveTarget_ = true;
    moveTarget_ = position;
}

void Rigidbody2D::MoveRotation(float degrees) {
    if (!body_ || bodyType_ == RigidbodyType2D::Static) return;
    hasRotationTarget_ = true;
    rotationTarget_ = degrees * kDeg2Rad;
}

// False for a body outside the world, so IsSleeping() is true for it.
bool Rigidbody2D::IsAwake() const { return body_ && body_->IsAwake(); }

void Rigidbody2D::WakeUp() {
    if (body_) body_->SetAwake(true);
}

void Rigidbody2D::Sleep() {
    // Box2D also zeroes the velocities and pending forces of a body put to sleep.
    if (body_) body_->SetAwake(false);
}

void Rigidbody2D::HashState(StateHasher& hasher) const {
    // The body's own pose: the transform is written from it only when it
    // moved past a tolerance, so the two can differ by a little.
    const Vec2 p = position();
    hasher.AddFloat(p.x);
    hasher.AddFloat(p.y);
    hasher.AddFloat(rotation());
    Vec2 v = velocity();
    hasher.AddFloat(v.x);
    hasher.AddFloat(v.y);
    hasher.AddFloat(angularVelocity());
    // Two bodies with equal pose and velocity can still step differently if one sleeps.
    hasher.AddBool(IsAwake());
}

}  // namespace engine::physics
