/*
 * Answers shape casts and overlap tests against the current Box2D world. Each public call packs
 * its arguments into a query shape and a Filter and ends in QueryRunner::Run, which gathers
 * fixtures by bounding box, drops those the filter refuses, measures the others exactly and
 * returns one hit per collider, nearest first. An overlap test is a cast of zero length. The
 * candidate list and the scratch hits are static buffers shared by the queries, so one query must
 * finish before another begins.
 */
#include "engine/physics/physics2d.h"

#include <algorithm>
#include <cmath>

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include "engine/object/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"

namespace engine::physics {

SPROUT_REGISTER_RECORD(ContactFilter2D)

GameObject* RaycastHit2D::gameObject() const { return collider ? collider->gameObject() : nullptr; }
Transform* RaycastHit2D::transform() const { return collider ? &collider->gameObject()->transform() : nullptr; }

namespace {

// Query shapes are made this much smaller, so that shapes that merely touch
// (tiles side by side, a box the size of its cell) do not count as a hit.
constexpr float kQuerySkin = 1e-4f;
// Test compares with a strict less-than, and a box query against a polygon has both radii at 0 and
// a distance of 0 when they overlap. Without this slack such an overlap would be missed. It stays
// well under kQuerySkin, so shapes that merely touch, now 0.0001 apart, are still no hit.
constexpr float kOverlapTolerance = 1e-6f;

struct Filter {
    LayerMask mask = kDefaultQueryLayers;
    bool hitTriggers = true;
    bool useDepth = false;
    float minDepth = 0, maxDepth = 0;

    static Filter From(LayerMask mask, float minDepth, float maxDepth) {
        Filter f;
        f.mask = mask;
        f.hitTriggers = Physics2D::queriesHitTriggers;
        // One finite bound is enough to turn the depth test on; with both infinite, Accepts need
        // not ask for the position.
        f.useDepth = minDepth > -Physics2D::kInfinity || maxDepth < Physics2D::kInfinity;
        f.minDepth = minDepth;
        f.maxDepth = maxDepth;
        return f;
    }
    static Filter From(const ContactFilter2D& c) {
        Filter f;
        // Without a layer mask this filter takes every layer, the "Ignore Raycast" one included,
        // unlike kDefaultQueryLayers. Its trigger setting also comes from the caller and not from
        // queriesHitTriggers.
        f.mask = c.useLayerMask ? c.layerMask : LayerMask::Everything();
        f.hitTriggers = c.useTriggers;
        f.useDepth = c.useDepth;
        f.minDepth = c.minDepth;
        f.maxDepth = c.maxDepth;
        return f;
    }
};

}  // namespace

// Runs one query against the current world (a friend of Collider).
class QueryRunner {
public:
    struct QueryShape {
        bool box = false;
        float radius = 0;  // circle
        Vec2 size;         // box
        float angle = 0;   // box, radians
    };

    // Fills out with the hits and returns their number. out is emptied first, so it holds nothing
    // old even when there is no physics system. A zero direction or a distance of 0 or less makes
    // this an overlap test at origin, and longer casts are cut to kMaxCastDistance.
    static int Run(const QueryShape& q, Vec2 origin, Vec2 direction, float distance, const Filter& filter,
                   std::vector<RaycastHit2D>& out) {
        out.clear();
        PhysicsSystem* system = PhysicsSystem::Current();
        if (!system) return 0;
        const Vec2 dir = direction.Normalized();
        const bool cast = dir.SqrLength() > 0 && distance > 0;
        const float dist = cast ? std::min(distance, Physics2D::kMaxCastDistance) : 0.0f;

        b2CircleShape circle;
        b2PolygonShape box;
        b2Shape* shape;
        if (q.box) {
            // A box 1 wide gets a half extent of 0.4999. The clamp keeps a size below the skin
            // from turning negative, and fabs makes the sign of the size irrelevant.
            box.SetAsBox(std::max(0.0f, std::fabs(q.size.x) * 0.5f - kQuerySkin),
                         std::max(0.0f, std::fabs(q.size.y) * 0.5f - kQuerySkin));
            // Box2D gives each polygon a rounding radius of its own, which would undo the
            // shrinking above.
            box.m_radius = 0;
            shape = &box;
        } else {
            circle.m_radius = std::max(0.0f, std::fabs(q.radius) - kQuerySkin);
            shape = &circle;
        }
        const b2Transform xfB(b2Vec2(origin.x, origin.y), b2Rot(q.box ? q.angle : 0.0f));
        b2AABB aabb;
        shape->ComputeAABB(&aabb, xfB, 0);
        // The searched box spans the start and end positions, so it covers the whole path. On a
        // diagonal cast it also takes in fixtures far from the path, which Test rejects later.
        if (cast) {
            b2AABB end = aabb;
            const b2Vec2 t(dir.x * dist, dir.y * dist);
            end.lowerBound += t;
            end.upperBound += t;
            aabb.Combine(end);
        }
        // Wider than kOverlapTolerance, so the coarse search does not lose a fixture that Test
        // would accept.
        aabb.lowerBound -= b2Vec2(kQuerySkin, kQuerySkin);
        aabb.upperBound += b2Vec2(kQuerySkin, kQuerySkin);

        struct Collect final : b2QueryCallback {
            std::vector<b2Fixture*>* found;
            // Returning true keeps the search going. A chain fixture has one proxy per edge and
            // may be reported several times; the repeated hits are merged after the loop.
            bool ReportFixture(b2Fixture* f) override {
                found->push_back(f);
                return true;
            }
        } collect;
        candidates().clear();
        collect.found = &candidates();
        system->world().QueryAABB(&collect, aabb);

        b2DistanceProxy proxyB;
        proxyB.Set(shape, 0);
        for (b2Fixture* f : candidates()) {
            // Fixtures must carry their Collider as user data, since the pointer is used without a
            // check.
            auto* c = reinterpret_cast<Collider*>(f->GetUserData().pointer);
            if (!Accepts(*c, filter)) continue;
            const b2Shape* s = f->GetShape();
            const b2Transform& xfA = f->GetBody()->GetTransform();
            // A chain has one child per edge, the other shapes have one, so a single fixture can
            // yield several hits.
            for (int32 child = 0; child < s->GetChildCount(); ++child) {
                b2DistanceProxy proxyA;
                proxyA.Set(s, child);
                // Polygons and edges carry Box2D's collision skin: leave it out.
                if (s->GetType() != b2Shape::e_circle) proxyA.m_radius = std::max(0.0f, proxyA.m_radius - b2_polygonRadius);
                RaycastHit2D hit;
                if (Test(proxyA, xfA, proxyB, xfB, dir, cast ? dist : 0.0f, hit)) {
                    hit.collider = c;
                    hit.rigidbody = c->attachedRigidbody();
                    // The fraction is relative to the shortened length: a hit at 5 on a cast of 20
                    // gives 0.25.
                    hit.fraction = cast ? hit.distance / dist : 0.0f;
                    hit.centroid = origin + dir * hit.distance;
                    out.push_back(hit);
                }
            }
        }
        // One hit per collider (its nearest piece), then by distance.
        std::sort(out.begin(), out.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
            return a.collider->serial_ != b.collider->serial_ ? a.collider->serial_ < b.collider->serial_
                                                              : a.distance < b.distance;
        });
        // unique only drops neighbours, so the sort above must first put the hits of a collider
        // together with the nearest in front.
        out.erase(std::unique(out.begin(), out.end(),
                              [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.collider == b.collider; }),
                  out.end());
        // Stability keeps equal distances in order of collider serial, which makes the result
        // repeatable. Hits of serial 3 at 2.0 and 0.5 and of serial 7 at 0.5 end as 3, then 7.
        std::stable_sort(out.begin(), out.end(),
                         [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.distance < b.distance; });
        return static_cast<int>(out.size());
    }

    // Reused so that single-result queries need not allocate each time. The contents last only
    // until the next query that uses it, so callers copy out what they need.
    static std::vector<RaycastHit2D>& scratch() {
        static std::vector<RaycastHit2D> v;
        return v;
    }

private:
    static std::vector<b2Fixture*>& candidates() {
        static std::vector<b2Fixture*> v;
        return v;
    }

    // The layer is that of the collider's own object, which may differ from its body's object.
    // Both depth bounds are inclusive.
    static bool Accepts(const Collider& c, const Filter& f) {
        if (c.isTrigger() && !f.hitTriggers) return false;
        const GameObject* go = c.gameObject();
        if (!f.mask.Contains(go->layer())) return false;
        if (f.useDepth) {
            const float z = go->transform().Position().z;
            if (z < f.minDepth || z > f.maxDepth) return false;
        }
        return true;
    }

    // Tests one query shape b against one collider piece a, first for overlap at the start and
    // then, if dist is above 0, along the path. Distances are measured between the cores without
    // radii, which are added by hand: cores 0.3 apart with radii 0.5 and 0 overlap.
    static bool Test(const b2DistanceProxy& a, const b2Transform& xfA, const b2DistanceProxy& b, const b2Transform& xfB,
                     Vec2 dir, float dist, RaycastHit2D& hit) {
        b2DistanceInput in;
        in.proxyA = a;
        in.proxyB = b;
        in.transformA = xfA;
        in.transformB = xfB;
        in.useRadii = false;
        b2SimplexCache cache;
        // A count of 0 tells b2Distance that there is no earlier simplex to start from; the cache
        // is otherwise uninitialised.
        cache.count = 0;
        b2DistanceOutput d;
        b2Distance(&d, &cache, &in);
        if (d.distance < a.m_radius + b.m_radius + kOverlapTolerance) {
            hit.distance = 0;
            hit.point = {d.pointA.x, d.pointA.y};
            // A cast that starts inside reports the reversed direction as its normal. An overlap
            // test uses the line from a to b, and when the cores meet that line has no length, so
            // the normal keeps its default.
            b2Vec2 n = d.pointB - d.pointA;
            if (dist > 0) hit.normal = -dir;
            else if (n.Normalize() > 0) hit.normal = {n.x, n.y};
            return true;
        }
        if (dist <= 0) return false;
        b2ShapeCastInput sc;
        sc.proxyA = a;
        sc.proxyB = b;
        sc.transformA = xfA;
        sc.transformB = xfB;
        sc.translationB = b2Vec2(dir.x * dist, dir.y * dist);
        b2ShapeCastOutput o;
        if (!b2ShapeCast(&o, &sc) || o.lambda > 1) return false;
        // Box2D stops the cast within a skin (0.01) of the contact, before or
        // past it depending on the shapes; one correction along the normal
        // from the true separation there lands on the surface.
        float travel = o.lambda * dist;
        b2Vec2 normal = o.normal;
        // Box b is placed where the cast stopped and measured again; the old simplex is dropped
        // because the transform changed.
        in.transformB.p = xfB.p + b2Vec2(dir.x * travel, dir.y * travel);
        cache.count = 0;
        b2Distance(&d, &cache, &in);
        // Approach is the cosine between the motion and the inward normal: 1 head on, near 0 when
        // grazing.
        const float approach = -(dir.x * normal.x + dir.y * normal.y);
        // Dividing by a tiny approach would turn a small gap into a huge step, so grazing hits
        // keep the cast's own result. So do meeting cores, which give no direction.
        if (d.distance > 0 && approach > 0.05f) {
            b2Vec2 n = d.pointB - d.pointA;
            n.Normalize();
            normal = n;
            // A gap of 0.01 met at an approach of 0.5 needs 0.02 more travel; a negative gap moves
            // the shape back. The clamp keeps the result on the path.
            travel = std::clamp(travel + (d.distance - a.m_radius - b.m_radius) / approach, 0.0f, dist);
        }
        hit.distance = travel;
        hit.normal = {normal.x, normal.y};
        // pointA lies on the core, so the radius is added to reach the surface.
        const b2Vec2 onA = d.pointA + a.m_radius * normal;
        hit.point = {onA.x, onA.y};
        return true;
    }
};

namespace {

using Shape = QueryRunner::QueryShape;

Shape Circle(float radius) {
    Shape s;
    s.radius = radius;
    return s;
}
Shape Box(Vec2 size, float angleDegrees) {
    Shape s;
    s.box = true;
    s.size = size;
    s.angle = angleDegrees * kDeg2Rad;
    return s;
}

// Run sorts by distance, so the front is the nearest hit. It is returned by value because the next
// query overwrites scratch; no hit gives a default RaycastHit2D.
RaycastHit2D First(const Shape& shape, Vec2 origin, Vec2 direction, float distance, const Filter& filter) {
    auto& hits = QueryRunner::scratch();
    QueryRunner::Run(shape, origin, direction, distance, filter, hits);
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

Collider* FirstOverlap(const Shape& shape, Vec2 point, const Filter& filter) {
    auto& hits = QueryRunner::scratch();
    QueryRunner::Run(shape, point, {}, 0, filter, hits);
    // All at distance 0: the stable order leaves the first to enter the world first.
    return hits.empty() ? nullptr : hits.front().collider;
}

// The caller's results are replaced, not extended, and come in order of collider serial because
// overlaps share distance 0.
int Overlaps(const Shape& shape, Vec2 point, const Filter& filter, std::vector<Collider*>& results) {
    auto& hits = QueryRunner::scratch();
    QueryRunner::Run(shape, point, {}, 0, filter, hits);
    results.clear();
    for (const RaycastHit2D& h : hits) results.push_back(h.collider);
    return static_cast<int>(results.size());
}

}  // namespace

RaycastHit2D Physics2D::CircleCast(Vec2 origin, float radius, Vec2 direction, float distance, LayerMask layerMask,
                                   float minDepth, float maxDepth) {
    return First(Circle(radius), origin, direction, distance, Filter::From(layerMask, minDepth, maxDepth));
}

int Physics2D::CircleCast(Vec2 origin, float radius, Vec2 direction, const ContactFilter2D& filter,
                          std::vector<RaycastHit2D>& results, float distance) {
    return QueryRunner::Run(Circle(radius), origin, direction, distance, Filter::From(filter), results);
}

int Physics2D::CircleCastAll(Vec2 origin, float radius, Vec2 direction, std::vector<RaycastHit2D>& results,
                             float distance, LayerMask layerMask, float minDepth, float maxDepth) {
    return QueryRunner::Run(Circle(radius), origin, direction, distance, Filter::From(layerMask, minDepth, maxDepth),
                            results);
}

RaycastHit2D Physics2D::BoxCast(Vec2 origin, Vec2 size, float angle, Vec2 direction, float distance,
                                LayerMask layerMask, float minDepth, float maxDepth) {
    return First(Box(size, angle), origin, direction, distance, Filter::From(layerMask, minDepth, maxDepth));
}

int Physics2D::BoxCast(Vec2 origin, Vec2 size, float angle, Vec2 direction, const ContactFilter2D& filter,
                       std::vector<RaycastHit2D>& results, float distance) {
    return QueryRunner::Run(Box(size, angle), origin, direction, distance, Filter::From(filter), results);
}

int Physics2D::BoxCastAll(Vec2 origin, Vec2 size, float angle, Vec2 direction, std::vector<RaycastHit2D>& results,
                          float distance, LayerMask layerMask, float minDepth, float maxDepth) {
    return QueryRunner::Run(Box(size, angle), origin, direction, distance, Filter::From(layerMask, minDepth, maxDepth),
                            results);
}

Collider* Physics2D::OverlapCircle(Vec2 point, float radius, LayerMask layerMask, float minDepth, float maxDepth) {
    return FirstOverlap(Circle(radius), point, Filter::From(layerMask, minDepth, maxDepth));
}

int Physics2D::OverlapCircle(Vec2 point, float radius, const ContactFilter2D& filter, std::vector<Collider*>& results) {
    return Overlaps(Circle(radius), point, Filter::From(filter), results);
}

Collider* Physics2D::OverlapBox(Vec2 point, Vec2 size, float angle, LayerMask layerMask, float minDepth,
                                float maxDepth) {
    return FirstOverlap(Box(size, angle), point, Filter::From(layerMask, minDepth, maxDepth));
}

int Physics2D::OverlapBox(Vec2 point, Vec2 size, float angle, const ContactFilter2D& filter,
                          std::vector<Collider*>& results) {
    return Overlaps(Box(size, angle), point, Filter::From(filter), results);
}

Collider* Physics2D::OverlapPoint(Vec2 point, LayerMask layerMask, float minDepth, float maxDepth) {
    // A point is a circle of radius 0, which the clamp in Run keeps at 0. Having no skin to lose,
    // it also hits a shape when it lies exactly on its border.
    return FirstOverlap(Circle(0), point, Filter::From(layerMask, minDepth, maxDepth));
}

int Physics2D::OverlapPoint(Vec2 point, const ContactFilter2D& filter, std::vector<Collider*>& results) {
    return Overlaps(Circle(0), point, Filter::From(filter), results);
}

// The queries do not call this themselves: they read positions from the Box2D bodies as they
// stand.
void Physics2D::SyncTransforms() {
    if (PhysicsSystem* s = PhysicsSystem::Current()) s->SyncTransforms();
}

// Without a physics system nothing counts as ignored.
bool Physics2D::GetIgnoreLayerCollision(int a, int b) {
    PhysicsSystem* s = PhysicsSystem::Current();
    return s && !s->collisionMatrix().Collides(a, b);
}

void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
    // The flag is flipped, as the system stores which layers collide; without a system the call is
    // dropped.
    if (PhysicsSystem* s = PhysicsSystem::Current()) s->SetLayersCollide(a, b, !ignore);
}

}  // namespace engine::physics
