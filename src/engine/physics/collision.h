#pragma once
// What a solid contact callback receives (OnCollisionEnter2D/Stay/Exit):
// the other side's collider and body, the receiving side's own, their
// relative velocity and, on demand, the contact points.
#include <vector>

#include "engine/base/math.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace engine::physics {

class Collider;
class Rigidbody2D;
class ContactTracker;

struct ContactPoint2D {
    Vec2 point;        // world position
    Vec2 normal;       // unit, from the other collider towards the receiving one
    float separation;  // negative while the shapes overlap
};

struct Collision {
    Collider* collider = nullptr;           // the other collider
    Collider* otherCollider = nullptr;      // the receiving side's collider
    Rigidbody2D* rigidbody = nullptr;       // the other collider's body (null: static)
    Rigidbody2D* otherRigidbody = nullptr;  // the receiving side's body
    // The other side's velocity minus the receiving side's: on enter as the
    // two met (before the step resolved the contact), later as they are now.
    Vec2 relativeVelocity;

    // The other side's object: its body's object, else its collider's.
    GameObject* gameObject() const;
    Transform& transform() const;

    // Contact points as they are now (none once the two have separated).
    int contactCount() const;
    ContactPoint2D GetContact(int index) const;
    int GetContacts(std::vector<ContactPoint2D>& out) const;

private:
    friend class ContactTracker;
    const ContactTracker* tracker_ = nullptr;
};

}  // namespace engine::physics
