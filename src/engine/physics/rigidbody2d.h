#pragma once
// Rigidbody2D: puts its object (and the colliders on it and below it) under
// the physics world's control. The world is top-down: no gravity.
//
// Every physics step (h = 0.02 s): forces added since the last step act for
// the step, Δv = F·h/m, and are then cleared; impulses act at once, Δv = J/m;
// then drag: v ← v / (1 + h·drag). Mass is exactly `mass` whatever the
// shapes. Moving the transform teleports the body (velocity kept); after the
// step the body's position and z rotation are written back to the transform
// (its depth z is kept).
//
// Settings in data: "bodyType" ("Dynamic" | "Kinematic" | "Static"),
// "mass" (1), "drag" (0), "angularDrag" (0.05), "constraints" ("None",
// "FreezePositionX", "FreezePositionY", "FreezePosition", "FreezeRotation",
// "FreezeAll", ...), "collisionDetection" ("Discrete" | "Continuous").
#include <vector>

#include "engine/object/field_traits.h"
#include "engine/physics/shape_geometry.h"

class b2Body;

namespace engine::physics {

class Collider;
class PhysicsSystem;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };
enum class CollisionDetectionMode2D { Discrete, Continuous };
// Bit flags.
enum class RigidbodyConstraints2D {
    None = 0,
    FreezePositionX = 1,
    FreezePositionY = 2,
    FreezePosition = 3,
    FreezeRotation = 4,
    FreezeAll = 7,
};
constexpr RigidbodyConstraints2D operator|(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
    return static_cast<RigidbodyConstraints2D>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints2D operator&(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
    return static_cast<RigidbodyConstraints2D>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr bool HasFlag(RigidbodyConstraints2D set, RigidbodyConstraints2D flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

}  // namespace engine::physics

namespace engine {
template <>
struct EnumNames<physics::RigidbodyType2D> {
    static constexpr std::array names{"Dynamic", "Kinematic", "Static"};
};
template <>
struct EnumNames<physics::CollisionDetectionMode2D> {
    static constexpr std::array names{"Discrete", "Continuous"};
};
template <>
struct EnumNames<physics::RigidbodyConstraints2D> {
    static constexpr std::array names{"None",           "FreezePositionX",
                                      "FreezePositionY", "FreezePosition",
                                      "FreezeRotation",  "FreezeRotationAndPositionX",
                                      "FreezeRotationAndPositionY", "FreezeAll"};
};
}  // namespace engine

namespace engine::physics {

class Rigidbody2D final : public Component {
    SPROUT_COMPONENT(Rigidbody2D)
public:
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return bodyType_; }
    void SetBodyType(RigidbodyType2D type);
    bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }

    Vec2 velocity() const;
    void SetVelocity(Vec2 velocity);
    float angularVelocity() const;  // degrees per second
    void SetAngularVelocity(float degreesPerSecond);

    float mass() const { return mass_; }
    void SetMass(float mass);
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);

    RigidbodyConstraints2D constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints2D constraints);
    bool freezeRotation() const { return HasFlag(constraints_, RigidbodyConstraints2D::FreezeRotation); }
    void SetFreezeRotation(bool freeze);
    CollisionDetectionMode2D collisionDetectionMode() const { return collisionDetection_; }
    void SetCollisionDetectionMode(CollisionDetectionMode2D mode);

    // The body's pose (the transform's while the body is not in the world).
    Vec2 position() const;
    float rotation() const;  // degrees

    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    // Kinematic (or dynamic) bodies: move there during the next step, pushing
    // what is in the way; the velocity is as before afterwards.
    void MovePosition(Vec2 position);
    void MoveRotation(float degrees);

    bool IsAwake() const;
    bool IsSleeping() const { return !IsAwake(); }
    void WakeUp();
    void Sleep();

    // The body is in the physics world (enabled, active, a physics system exists).
    bool IsInWorld() const { return body_ != nullptr; }
    int attachedColliderCount() const { return static_cast<int>(colliders_.size()); }

    void OnEnable() override;
    void OnDisable() override;
    void HashState(StateHasher& hasher) const override;

    static void Describe(TypeBuilder<Rigidbody2D>& t) {
        t.Field("bodyType", &Rigidbody2D::bodyType_)
            .Field("mass", &Rigidbody2D::mass_)
            .Field("drag", &Rigidbody2D::drag_)
            .Field("angularDrag", &Rigidbody2D::angularDrag_)
            .Field("constraints", &Rigidbody2D::constraints_)
            .Field("collisionDetection", &Rigidbody2D::collisionDetection_);
    }

private:
    friend class PhysicsSystem;

    RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    RigidbodyConstraints2D constraints_ = RigidbodyConstraints2D::None;
    CollisionDetectionMode2D collisionDetection_ = CollisionDetectionMode2D::Discrete;
    Vec2 velocity_{};  // kept while the body is out of the world
    float angularVelocity_ = 0;  // degrees per second, likewise

    // Kept by the physics system while the body is in the world.
    PhysicsSystem* system_ = nullptr;
    b2Body* body_ = nullptr;
    size_t systemIndex_ = 0;
    std::vector<Collider*> colliders_;
    unsigned syncedVersion_ = 0;
    RigidPose pushed_;   // the pose last exchanged with the transform
    RigidPose frozen_;   // where FreezePosition holds it
    bool hasMoveTarget_ = false, hasRotationTarget_ = false;
    Vec2 moveTarget_{};
    float rotationTarget_ = 0;  // radians
    Vec2 savedVelocity_{};
    float savedAngularVelocity_ = 0;
};

}  // namespace engine::physics
