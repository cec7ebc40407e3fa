#pragma once
// Queries over the physics world: circle and box casts and overlap tests.
//
// Triggers: queries see trigger colliders unless told otherwise, through
// Physics2D::queriesHitTriggers (true by default) or a ContactFilter2D's
// useTriggers (also true by default).
//
// - A cast with a zero direction or a distance of 0 is an overlap test at the
//   origin; every hit then has distance 0.
// - A shape that starts out overlapping a collider hits it at distance 0.
// - Shapes that only touch (no overlap) do not hit.
// - Each collider is reported once (its nearest piece); lists are ordered by
//   distance, ties in the order the colliders entered the world.
// - The layer is the collider's object's layer; depth is its world z.
// - Without a mask, every layer but "Ignore Raycast" is seen.
// - The list forms fill a caller-owned vector (cleared first) and return the
//   count, so a caller that keeps its vector does not allocate per query.
// - Queries see the world as the last physics step left it, plus colliders
//   added, removed or reshaped since; transforms moved since then count after
//   SyncTransforms() (or the next step).
#include <limits>
#include <vector>

#include "engine/base/math.h"
#include "engine/object/field_traits.h"
#include "engine/physics/layer_mask.h"

namespace engine::physics {

class Collider;
class Rigidbody2D;

// Which colliders a query (or a scene-set filter) accepts. In data:
//   {"useTriggers": true, "useLayerMask": true, "layerMask": ["Enemy", "Wall"],
//    "useDepth": false, "minDepth": 0, "maxDepth": 0}
struct ContactFilter2D {
    SPROUT_RECORD(ContactFilter2D)
public:
    bool useTriggers = true;
    bool useLayerMask = false;
    LayerMask layerMask = LayerMask::Everything();
    bool useDepth = false;
    float minDepth = 0;
    float maxDepth = 0;

    static ContactFilter2D NoFilter() { return {}; }
    ContactFilter2D& SetLayerMask(LayerMask mask) {
        layerMask = mask;
        useLayerMask = true;
        return *this;
    }
    ContactFilter2D& SetDepth(float min, float max) {
        minDepth = min;
        maxDepth = max;
        useDepth = true;
        return *this;
    }
    static void Describe(TypeBuilder<ContactFilter2D>& t) {
        t.Field("useTriggers", &ContactFilter2D::useTriggers)
            .Field("useLayerMask", &ContactFilter2D::useLayerMask)
            .Field("layerMask", &ContactFilter2D::layerMask)
            .Field("useDepth", &ContactFilter2D::useDepth)
            .Field("minDepth", &ContactFilter2D::minDepth)
            .Field("maxDepth", &ContactFilter2D::maxDepth);
    }
};

struct RaycastHit2D {
    Collider* collider = nullptr;
    Rigidbody2D* rigidbody = nullptr;  // the collider's body (null: static)
    Vec2 point;     // where the shapes meet (for an overlap: a point of the overlap)
    Vec2 normal;    // the hit surface's normal, facing the cast shape
    Vec2 centroid;  // the cast shape's centre at the hit
    float distance = 0;
    float fraction = 0;  // distance / the cast's distance

    explicit operator bool() const { return collider != nullptr; }
    GameObject* gameObject() const;  // the collider's object
    Transform* transform() const;
};

class Physics2D {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // Casts further than this are cut short.
    static constexpr float kMaxCastDistance = 10000;

    static inline bool queriesHitTriggers = true;

    // The nearest hit, or an empty hit.
    static RaycastHit2D CircleCast(Vec2 origin, float radius, Vec2 direction, float distance = kInfinity,
                                   LayerMask layerMask = kDefaultQueryLayers, float minDepth = -kInfinity,
                                   float maxDepth = kInfinity);
    static int CircleCast(Vec2 origin, float radius, Vec2 direction, const ContactFilter2D& filter,
                          std::vector<RaycastHit2D>& results, float distance = kInfinity);
    static int CircleCastAll(Vec2 origin, float radius, Vec2 direction, std::vector<RaycastHit2D>& results,
                             float distance = kInfinity, LayerMask layerMask = kDefaultQueryLayers,
                             float minDepth = -kInfinity, float maxDepth = kInfinity);

    // `angle` in degrees.
    static RaycastHit2D BoxCast(Vec2 origin, Vec2 size, float angle, Vec2 direction, float distance = kInfinity,
                                LayerMask layerMask = kDefaultQueryLayers, float minDepth = -kInfinity,
                                float maxDepth = kInfinity);
    static int BoxCast(Vec2 origin, Vec2 size, float angle, Vec2 direction, const ContactFilter2D& filter,
                       std::vector<RaycastHit2D>& results, float distance = kInfinity);
    static int BoxCastAll(Vec2 origin, Vec2 size, float angle, Vec2 direction, std::vector<RaycastHit2D>& results,
                          float distance = kInfinity, LayerMask layerMask = kDefaultQueryLayers,
                          float minDepth = -kInfinity, float maxDepth = kInfinity);

    // One collider overlapping the shape (the first to enter the world), or null.
    static Collider* OverlapCircle(Vec2 point, float radius, LayerMask layerMask = kDefaultQueryLayers,
                                   float minDepth = -kInfinity, float maxDepth = kInfinity);
    static int OverlapCircle(Vec2 point, float radius, const ContactFilter2D& filter, std::vector<Collider*>& results);
    static Collider* OverlapBox(Vec2 point, Vec2 size, float angle, LayerMask layerMask = kDefaultQueryLayers,
                                float minDepth = -kInfinity, float maxDepth = kInfinity);
    static int OverlapBox(Vec2 point, Vec2 size, float angle, const ContactFilter2D& filter,
                          std::vector<Collider*>& results);
    static Collider* OverlapPoint(Vec2 point, LayerMask layerMask = kDefaultQueryLayers, float minDepth = -kInfinity,
                                  float maxDepth = kInfinity);
    static int OverlapPoint(Vec2 point, const ContactFilter2D& filter, std::vector<Collider*>& results);

    // Pushes moved transforms and changed layers into the world now.
    static void SyncTransforms();

    // The collision matrix of the current physics system.
    static bool GetIgnoreLayerCollision(int a, int b);
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
};

}  // namespace engine::physics
