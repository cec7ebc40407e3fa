#pragma once
// Collider: the base of the 2D shape components. A collider's shapes hang on
// the body of the nearest Rigidbody2D on its own object or above it; with no
// body anywhere above, it is static (its shapes hang, in world space, on the
// world's one static body). Its object's
// position, rotation and scale (and those of every object between it and the
// body) apply to the shapes. Enabling, disabling, (de)activating or
// destroying the collider adds or removes its shapes at once; moves,
// re-parenting and layer changes are picked up before the next physics step.
//
// Settings in data: "isTrigger" (bool), "offset" ([x, y]), "friction"
// (default 0.4), "bounciness" (0..1, default 0), plus the shape's own.
#include <cstdint>
#include <vector>

#include "engine/object/field_traits.h"
#include "engine/physics/shape_geometry.h"

class b2Body;
class b2Fixture;

namespace engine::physics {

class PhysicsSystem;
class Rigidbody2D;
class ContactTracker;
class QueryRunner;

class Collider : public Component {
    SPROUT_COMPONENT(Collider)
public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    // Switching while something overlaps ends that contact (exit of the old
    // kind) and begins a new one on the next step (enter of the new kind).
    void SetIsTrigger(bool trigger);
    Vec2 offset() const { return offset_; }
    void SetOffset(Vec2 offset);
    float friction() const { return friction_; }
    void SetFriction(float friction);
    float bounciness() const { return bounciness_; }
    void SetBounciness(float bounciness);

    // The body the shapes hang on; null for a static collider.
    Rigidbody2D* attachedRigidbody() const { return rigidbody_; }
    // The collider has shapes in the physics world.
    bool IsInWorld() const { return system_ != nullptr; }
    // The two are in contact (entered and not yet exited).
    bool IsTouching(const Collider& other) const;
    bool OverlapPoint(Vec2 worldPoint) const;

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<Collider>& t);

protected:
    // The shapes, in this object's own space.
    virtual void BuildShapes(ShapeSink& sink) const = 0;
    // A shape setting changed at run time: the shapes follow before this returns.
    void GeometryChanged();

private:
    friend class PhysicsSystem;
    friend class ContactTracker;
    friend class QueryRunner;

    bool isTrigger_ = false;
    Vec2 offset_{};
    float friction_ = 0.4f;
    float bounciness_ = 0;

    // Kept by the physics system while the collider is in the world.
    PhysicsSystem* system_ = nullptr;
    Rigidbody2D* rigidbody_ = nullptr;
    b2Body* body_ = nullptr;  // the body the fixtures hang on (the static ground without a rigidbody)
    std::vector<b2Fixture*> fixtures_;
    Frame2D frame_;  // this object's space -> body space (world space when static)
    std::uint32_t serial_ = 0;
    size_t systemIndex_ = 0;
    int appliedLayer_ = 0;  // the layer its fixtures filter with
    bool warnedShape_ = false;
};

}  // namespace engine::physics
