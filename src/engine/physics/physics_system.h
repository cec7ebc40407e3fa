#pragma once
// The physics system: one Box2D world (zero gravity) stepped at the runtime's
// fixed step. Each physics step:
//   1. changes made since the last step are pushed into the world: moved
//      transforms teleport bodies and static colliders, layer changes
//      re-filter shapes, re-parented colliders move to their new body,
//      kinematic MovePosition targets become velocities;
//   2. the world steps;
//   3. bodies' positions and z rotations are written back to their transforms;
//   4. contacts are dispatched (see contact_tracker.h).
// With no steps (time scale 0) nothing moves and no contact is reported.
//
// Create it after the Runtime and before building scenes; destroy it before
// the Runtime (or let the Runtime go first: either way is safe for
// components). Queries are in physics2d.h.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "engine/physics/contact_tracker.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/shape_geometry.h"
#include "engine/runtime/runtime.h"

namespace engine::physics {

class Collider;
class Rigidbody2D;

class PhysicsSystem final : public System {
public:
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 3;

    // Reads the collision matrix from `layersFile` (default: the runtime's
    // data root + "/layers.json") and joins `runtime`'s frame loop.
    explicit PhysicsSystem(Runtime& runtime = Runtime::Get(), const std::string& layersFile = {});
    ~PhysicsSystem() override;
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    // The latest created that still exists.
    static PhysicsSystem* Current() { return current_; }

    void PhysicsStep(float step) override;
    void HashState(StateHasher& hasher) const override;
    // Step 1 alone: queries made before the next step then see transforms
    // moved and layers changed since the last one.
    void SyncTransforms();

    const CollisionMatrix& collisionMatrix() const { return matrix_; }
    // Changes the matrix; every shape is re-filtered.
    void SetLayersCollide(int a, int b, bool collide);

    std::uint64_t stepCount() const { return stepCount_; }
    size_t bodyCount() const { return bodies_.size(); }
    size_t colliderCount() const { return colliders_.size(); }
    size_t contactPairCount() const { return tracker_.PairCount(); }
    b2World& world() { return *world_; }
    const b2World& world() const { return *world_; }
    const ContactTracker& contacts() const { return tracker_; }

private:
    friend class Collider;
    friend class Rigidbody2D;

    // Called by the components.
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void ColliderGeometryChanged(Collider& c);
    void ColliderTriggerChanged(Collider& c);
    void ColliderMaterialChanged(Collider& c);
    void AddBody(Rigidbody2D& rb);
    void RemoveBody(Rigidbody2D& rb);
    void BodyTypeChanged(Rigidbody2D& rb);
    void BodyConstraintsChanged(Rigidbody2D& rb);
    void ApplyMass(Rigidbody2D& rb);

    void Attach(Collider& c);
    void Detach(Collider& c);
    void CreateFixtures(Collider& c);
    void DestroyFixtures(Collider& c);
    void Rebuild(Collider& c);  // new shapes, in place when they keep their kinds
    void Recreate(Collider& c);  // new fixtures; overlaps that survive neither exit nor enter
    void Refilter(Collider& c);
    void WakeAround(const Collider& c);
    void ColliderMoved(Collider& c);
    void BodyMoved(Rigidbody2D& rb);
    static Rigidbody2D* NearestBody(const GameObject* go);
    static bool ShouldBeInWorld(const Collider& c);

    void SyncBeforeStep(float step);
    void SyncAfterStep();

    static PhysicsSystem* current_;
    PhysicsSystem* previous_ = nullptr;
    Runtime* runtime_;
    CollisionMatrix matrix_;
    ContactTracker tracker_;
    std::unique_ptr<b2World> world_;
    // Every static collider's shapes hang on this one body at the origin: a
    // map's thousands of wall tiles then cost Box2D one body, not thousands.
    b2Body* ground_ = nullptr;
    // Every collider in the world, with what the per-step check compares, kept
    // side by side so that the check walks one array and touches each
    // object's transform and layer only.
    struct ColliderEntry {
        Collider* collider;
        const GameObject* object;
        unsigned version;  // the object's transform version last seen
        int layer;         // the layer its fixtures filter with
    };
    std::vector<ColliderEntry> colliders_;
    std::vector<Rigidbody2D*> bodies_;  // every Rigidbody2D in the world
    std::vector<BuiltShape> shapes_;    // scratch for building fixtures
    std::uint32_t nextColliderSerial_ = 0;
    std::uint64_t stepCount_ = 0;
};

}  // namespace engine::physics
