/*
 * Keeps a Box2D world and the engine's components in step with each other. Colliders become
 * fixtures, either on the nearest rigidbody at or above their object or on one shared static
 * ground body. Before a step, changed layers and transforms are found by comparing stored values
 * and pushed into the world; after it, body poses are written back and the new versions recorded,
 * so the system's own writes do not look like moves. Changes that replace fixtures mostly run
 * under a ContactTracker::Defer, so that contacts can survive the swap. Mass is set again whenever
 * a body's shapes change.
 */
#include "engine/physics/physics_system.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/object/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody2d.h"

namespace engine::physics {

PhysicsSystem* PhysicsSystem::current_ = nullptr;

namespace {

// A body frozen in place keeps taking part in contacts; this much extra mass
// makes whatever pushes it stop as against a wall.
constexpr float kFrozenMassFactor = 1e6f;
// Lower bound applied in ApplyMass. Box2D turns a mass of zero or less on a dynamic body into 1
// kg, so such a value must not reach it.
constexpr float kMinMass = 1e-4f;

b2BodyType ToBox2D(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Dynamic: return b2_dynamicBody;
        case RigidbodyType2D::Kinematic: return b2_kinematicBody;
        case RigidbodyType2D::Static: return b2_staticBody;
    }
    return b2_dynamicBody;
}

b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
Vec2 ToVec(b2Vec2 v) { return {v.x, v.y}; }

// Exact on purpose, with no tolerance: a resting body compares equal and its transform stays
// untouched, while even a tiny real move is carried over.
bool SamePose(const RigidPose& a, const RigidPose& b) { return a.position == b.position && a.angle == b.angle; }

// Writes the shapes' geometry into existing fixtures when every fixture keeps
// its kind (and a chain its length): contacts then carry on untouched.
bool UpdateInPlace(const std::vector<b2Fixture*>& fixtures, const std::vector<BuiltShape>& shapes) {
    // All checks run before the first write, so a false return leaves the fixtures as they were
    // and the caller can still replace them.
    if (fixtures.size() != shapes.size()) return false;
    for (size_t i = 0; i < shapes.size(); ++i) {
        if (fixtures[i]->GetType() != shapes[i].BoxType()) return false;
        if (shapes[i].kind == BuiltShape::Kind::Chain &&
            static_cast<const b2ChainShape*>(fixtures[i]->GetShape())->m_count != static_cast<int>(shapes[i].chain.size()))
            return false;
    }
    for (size_t i = 0; i < shapes.size(); ++i) {
        const BuiltShape& s = shapes[i];
        b2Shape* shape = fixtures[i]->GetShape();
        switch (s.kind) {
            case BuiltShape::Kind::Circle: {
                auto* c = static_cast<b2CircleShape*>(shape);
                c->m_p = s.center;
                c->m_radius = s.radius;
                break;
            }
            case BuiltShape::Kind::Polygon: {
                auto* p = static_cast<b2PolygonShape*>(shape);
                // Set also works out the normals and the centroid, so the points cannot just be
                // copied in as they are for a chain.
                p->Set(s.points, s.count);
                p->m_radius = s.radius;
                break;
            }
            case BuiltShape::Kind::Chain: {
                auto* c = static_cast<b2ChainShape*>(shape);
                // The vertex array was allocated for m_count points when the chain was made; the
                // copy fits only because the lengths were compared above.
                std::copy(s.chain.begin(), s.chain.end(), c->m_vertices);
                c->m_prevVertex = s.prev;
                c->m_nextVertex = s.next;
                break;
            }
        }
    }
    return true;
}

// Re-reads every fixture's bounds and makes the world look for new contacts
// on the next step (Box2D does both on SetTransform).
void ResyncFixtures(b2Body* body) { body->SetTransform(body->GetPosition(), body->GetAngle()); }

}  // namespace

PhysicsSystem::PhysicsSystem(Runtime& runtime, const std::string& layersFile)
    : runtime_(&runtime), tracker_(matrix_), world_(std::make_unique<b2World>(b2Vec2(0, 0))) {
    // An empty layersFile means layers.json in the runtime's data root.
    matrix_.Load(layersFile.empty() ? runtime.options().dataRoot + "/layers.json" : layersFile);
    world_->SetContactListener(&tracker_);
    world_->SetContactFilter(&tracker_);
    b2BodyDef ground;
    // A default b2BodyDef is a static body at the origin with no turn, so fixture coordinates on
    // the ground body are world coordinates.
    ground_ = world_->CreateBody(&ground);
    // Systems can nest: the one that was current is remembered here and becomes current again when
    // this one is destroyed.
    previous_ = current_;
    current_ = this;
    runtime.AddSystem(this, SystemOrder::Physics);
}

PhysicsSystem::~PhysicsSystem() {
    // The components stay behind: cut them loose without callbacks.
    for (const ColliderEntry& e : colliders_) {
        Collider* c = e.collider;
        c->system_ = nullptr;
        c->rigidbody_ = nullptr;
        c->body_ = nullptr;
        c->fixtures_.clear();
    }
    for (Rigidbody2D* rb : bodies_) {
        if (rb->body_) {
            // Handed back to the component in its own units (degrees per second for the turn), so
            // a later AddBody starts from the same motion.
            rb->velocity_ = ToVec(rb->body_->GetLinearVelocity());
            rb->angularVelocity_ = rb->body_->GetAngularVelocity() * kRad2Deg;
        }
        rb->system_ = nullptr;
        rb->body_ = nullptr;
        rb->colliders_.clear();
    }
    // The tracker is unhooked first, so nothing the world does while it is torn down can reach it.
    world_->SetContactListener(nullptr);
    world_->SetContactFilter(nullptr);
    world_.reset();
    // If another runtime is current, or none, runtime_ is only compared and not followed, as it
    // may no longer exist.
    if (Runtime::Current() == runtime_) runtime_->RemoveSystem(this);
    if (current_ == this) current_ = previous_;
}

// ---------------------------------------------------------------- step

void PhysicsSystem::PhysicsStep(float step) {
    // The order matters: moves are pushed in before the world steps, and poses are written back
    // before Dispatch. By then the world is unlocked, so fixtures and bodies may be created or
    // destroyed again, which Box2D forbids during Step.
    ++stepCount_;
    SyncBeforeStep(step);
    tracker_.BeginStep(stepCount_);
    world_->Step(step, kVelocityIterations, kPositionIterations);
    tracker_.EndStep();
    SyncAfterStep();
    tracker_.Dispatch();
}

void PhysicsSystem::SyncBeforeStep(float step) {
    SyncTransforms();
    for (size_t i = 0; i < bodies_.size(); ++i) {
        Rigidbody2D& rb = *bodies_[i];
        b2Body* b = rb.body_;
        // A move target is reached by velocity, not by teleporting, so the body meets contacts on
        // its way. With a step of 0.02 and a target 0.5 units off, the velocity is 25 for this one
        // step. The real velocity is kept aside and put back in SyncAfterStep, which drops
        // whatever the step did to it.
        if (rb.hasMoveTarget_) {
            rb.savedVelocity_ = ToVec(b->GetLinearVelocity());
            b->SetLinearVelocity(ToB2((rb.moveTarget_ - ToVec(b->GetPosition())) * (1.0f / step)));
            b->SetAwake(true);
        }
        if (rb.hasRotationTarget_) {
            rb.savedAngularVelocity_ = b->GetAngularVelocity();
            // Both angles are in radians. The difference is not wrapped, so a target more than
            // half a turn away is reached the long way round.
            b->SetAngularVelocity((rb.rotationTarget_ - b->GetAngle()) / step);
            b->SetAwake(true);
        }
    }
}

void PhysicsSystem::SyncTransforms() {
    // Most colliders are still walls: this loop only compares, two reads per
    // object (its layer, and its transform's version at the transform's end),
    // usually from memory; ask for them a few entries ahead.
    constexpr size_t kAhead = 16;
    // The count holds for the whole loop: Refilter and ColliderMoved may detach and attach a
    // collider, but they add and remove no entries, so the reference e stays valid too.
    const size_t n = colliders_.size();
    for (size_t i = 0; i < n; ++i) {
        if (i + kAhead < n) {
            const auto* t = reinterpret_cast<const char*>(&colliders_[i + kAhead].object->transform());
            // Relies on the layer lying just before the transform in the object. If the layout
            // changes, only speed is lost: a prefetch reads nothing into the program and does not
            // fault on a bad address.
            __builtin_prefetch(t - sizeof(int));
            __builtin_prefetch(t + sizeof(Transform) - sizeof(unsigned));
        }
        ColliderEntry& e = colliders_[i];
        if (e.object->layer() != e.layer) {
            e.layer = e.object->layer();
            Refilter(*e.collider);
        }
        const unsigned version = e.object->transform().Version();
        if (version != e.version) {
            e.version = version;
            ColliderMoved(*e.collider);
        }
    }
    for (size_t i = 0; i < bodies_.size(); ++i) {
        Rigidbody2D& rb = *bodies_[i];
        const unsigned version = rb.gameObject()->transform().Version();
        if (version != rb.syncedVersion_) {
            rb.syncedVersion_ = version;
            BodyMoved(rb);
        }
    }
}

void PhysicsSystem::SyncAfterStep() {
    using C = RigidbodyConstraints2D;
    for (size_t i = 0; i < bodies_.size(); ++i) {
        Rigidbody2D& rb = *bodies_[i];
        b2Body* b = rb.body_;
        // A step does not move static bodies, so there is no pose to write back.
        if (b->GetType() == b2_staticBody) continue;
        if (rb.hasMoveTarget_) {
            b->SetLinearVelocity(ToB2(rb.savedVelocity_));
            rb.hasMoveTarget_ = false;
        }
        if (rb.hasRotationTarget_) {
            b->SetAngularVelocity(rb.savedAngularVelocity_);
            rb.hasRotationTarget_ = false;
        }
        // A frozen axis is held by putting it back after the step. Frozen in x at 3 and pushed to
        // (3.01, 5), the body returns to (3, 5) and loses its x velocity, while y goes on freely.
        const bool freezeX = HasFlag(rb.constraints_, C::FreezePositionX);
        const bool freezeY = HasFlag(rb.constraints_, C::FreezePositionY);
        if (freezeX || freezeY) {
            b2Vec2 p = b->GetPosition(), v = b->GetLinearVelocity();
            b2Vec2 held(freezeX ? rb.frozen_.position.x : p.x, freezeY ? rb.frozen_.position.y : p.y);
            if (held != p) b->SetTransform(held, b->GetAngle());
            b->SetLinearVelocity({freezeX ? 0.0f : v.x, freezeY ? 0.0f : v.y});
        }
        const RigidPose now{ToVec(b->GetPosition()), b->GetAngle()};
        // A body that did not move leaves its transform alone, so the version stays the same and
        // nothing is marked as changed.
        if (SamePose(now, rb.pushed_)) continue;
        GameObject* go = rb.gameObject();
        Transform& t = go->transform();
        if (go->parent()) {
            t.SetPosition({now.position.x, now.position.y, t.Position().z});
        } else {  // a root: world is local, and no matrix needs working out
            t.SetLocalPosition({now.position.x, now.position.y, t.LocalPosition().z});
        }
        if (now.angle != rb.pushed_.angle) {
            // Turning the local z rotation turns the world x axis the other
            // way when the world mirrors this object (a negative scale or a
            // (0, 180, 0) turn somewhere above it).
            const Affine& w = t.World();
            const Vec3 ls = t.LocalScale();
            // The product is negative only when something above the object mirrors it. With an own
            // scale of (-1, 1) and plain parents, the determinant is -1 and ls.x * ls.y is -1,
            // giving +1: the own scale acts before the rotation and must not count. With a parent
            // scaled (-1, 1) and an own scale of (1, 1), the product is -1 and the turn is
            // reversed.
            const float sign = (w.m[0] * w.m[4] - w.m[1] * w.m[3]) * ls.x * ls.y < 0 ? -1.0f : 1.0f;
            Vec3 e = t.LocalEulerAngles();
            // Only the change is added, so the x and y angles and any full turns already in z are
            // kept. A turn of 0.1 radians adds about 5.73 degrees.
            e.z += sign * (now.angle - rb.pushed_.angle) * kRad2Deg;
            t.SetLocalEulerAngles(e);
        }
        // Records what was just written. Without these two lines the next SyncTransforms would
        // take the write-back for a move made from outside.
        rb.pushed_ = now;
        rb.syncedVersion_ = t.Version();
        // The shapes below moved with the body: not a move of their own.
        for (Collider* c : rb.colliders_) colliders_[c->systemIndex_].version = c->gameObject()->transform().Version();
    }
}

// Decides what a transform change means for one collider: nothing, a new owner or new geometry.
// The frame is relative to the body, so a child that merely travelled with its body gets an equal
// frame and costs no rebuild.
void PhysicsSystem::ColliderMoved(Collider& c) {
    const GameObject* go = c.gameObject();
    if (c.rigidbody_ && c.rigidbody_->gameObject() == go) return;  // the body's own move: BodyMoved
    Rigidbody2D* nearest = NearestBody(go);
    if (nearest != c.rigidbody_) {  // re-parented under another body, or out from under one
        ContactTracker::Defer defer(tracker_);
        Detach(c);
        Attach(c);
        return;
    }
    if (!c.rigidbody_) {
        // Static: the shapes are in world space on the ground body.
        Frame2D frame = ShapeFrame(go->transform(), RigidPose{});
        if (!frame.NearlyEquals(c.frame_)) {
            c.frame_ = frame;
            Recreate(c);
        }
        return;
    }
    Frame2D frame = ShapeFrame(go->transform(), RigidPoseOf(c.rigidbody_->gameObject()->transform()));
    // Compared with a tolerance, as the frame is worked out from transforms and rounding alone
    // would otherwise rebuild the shapes.
    if (!frame.NearlyEquals(c.frame_)) {
        c.frame_ = frame;
        Rebuild(c);
    }
}

void PhysicsSystem::BodyMoved(Rigidbody2D& rb) {
    b2Body* b = rb.body_;
    const Transform& t = rb.gameObject()->transform();
    const RigidPose pose = RigidPoseOf(t);
    // A change of scale alone leaves the pose equal: the body is not touched, but the shapes below
    // are still checked.
    if (!SamePose(pose, rb.pushed_)) {
        b->SetTransform(ToB2(pose.position), pose.angle);
        b->SetAwake(true);
        rb.pushed_ = pose;
        // A moved transform also moves the point a frozen axis is held at; otherwise SyncAfterStep
        // would pull the body back to the old place.
        rb.frozen_ = pose;
    }
    // A new scale or mirror changes the shapes on the body's own object.
    for (Collider* c : rb.colliders_) {
        // Colliders on child objects are handled through their own entries, in ColliderMoved.
        if (c->gameObject() != rb.gameObject()) continue;
        Frame2D frame = ShapeFrame(t, pose);
        if (!frame.NearlyEquals(c->frame_)) {
            c->frame_ = frame;
            Rebuild(*c);
        }
    }
}

// ---------------------------------------------------------------- colliders

Rigidbody2D* PhysicsSystem::NearestBody(const GameObject* go) {
    for (const GameObject* g = go; g; g = g->parent()) {
        auto* rb = g->GetComponent<Rigidbody2D>();
        // A rigidbody without a Box2D body is not in the world and is passed over. RemoveBody
        // counts on this when it re-attaches colliders.
        if (rb && rb->body_) return rb;
    }
    return nullptr;
}

// Asks the whole chain of parents, since a collider must also leave when an object above it is
// being destroyed.
bool PhysicsSystem::ShouldBeInWorld(const Collider& c) {
    if (!c.enabled() || c.IsDestroying()) return false;
    for (const GameObject* g = c.gameObject(); g; g = g->parent())
        if (!g->activeInHierarchy() || g->IsDestroying()) return false;
    return true;
}

void PhysicsSystem::AddCollider(Collider& c) {
    if (c.system_) return;
    c.system_ = this;
    // Serials only grow, so they keep the order of entry, which the order of colliders_ does not:
    // RemoveCollider moves entries around.
    c.serial_ = ++nextColliderSerial_;
    c.systemIndex_ = colliders_.size();
    colliders_.push_back({&c, c.gameObject(), c.gameObject()->transform().Version(), c.gameObject()->layer()});
    Attach(c);
}

void PhysicsSystem::RemoveCollider(Collider& c) {
    if (c.system_ != this) return;
    Detach(c);
    // The last entry fills the gap and learns its new index. Removing entry 2 of 5 puts entry 4 in
    // slot 2; removing the last one just assigns it to itself.
    colliders_[c.systemIndex_] = colliders_.back();
    colliders_[c.systemIndex_].collider->systemIndex_ = c.systemIndex_;
    colliders_.pop_back();
    c.system_ = nullptr;
}

// The collider must have an entry in colliders_ and be detached. The body, frame and layer are set
// before CreateFixtures, which reads all three; the stored layer and version keep the next
// SyncTransforms from doing the work again.
void PhysicsSystem::Attach(Collider& c) {
    const GameObject* go = c.gameObject();
    const Transform& t = go->transform();
    if (Rigidbody2D* rb = NearestBody(go)) {
        c.rigidbody_ = rb;
        c.body_ = rb->body_;
        rb->colliders_.push_back(&c);
        c.frame_ = ShapeFrame(t, RigidPoseOf(rb->gameObject()->transform()));
    } else {
        c.body_ = ground_;
        c.frame_ = ShapeFrame(t, RigidPose{});
    }
    c.appliedLayer_ = go->layer();
    colliders_[c.systemIndex_].layer = c.appliedLayer_;
    colliders_[c.systemIndex_].version = t.Version();
    CreateFixtures(c);
    if (c.rigidbody_) ApplyMass(*c.rigidbody_);
}

void PhysicsSystem::Detach(Collider& c) {
    // Comes first, because destroying the fixtures needs body_. The mass is set last, from the
    // shapes that remain.
    DestroyFixtures(c);
    if (Rigidbody2D* rb = c.rigidbody_) {
        std::erase(rb->colliders_, &c);
        c.rigidbody_ = nullptr;
        ApplyMass(*rb);
    }
    c.body_ = nullptr;
}

void PhysicsSystem::CreateFixtures(Collider& c) {
    // shapes_ is a scratch buffer shared by all colliders: its contents last only until the next
    // build.
    shapes_.clear();
    ShapeSink sink(c.frame_, shapes_);
    c.BuildShapes(sink);
    // Warns once per collider, however often its shapes are built again.
    if (sink.rejected() > 0 && !c.warnedShape_) {
        c.warnedShape_ = true;
        log::Warning(c.Type().name + " on \"" + c.gameObject()->Path() + "\": " + std::to_string(sink.rejected()) +
                     " shape(s) too small or flat to collide; left out");
    }
    b2FixtureDef def;
    def.density = 1;  // only shapes the mass distribution: ApplyMass sets the mass itself
    def.friction = c.friction_;
    def.restitution = c.bounciness_;
    def.isSensor = c.isTrigger_;
    // Leads from a fixture back to its collider, so the fixtures must be gone before the collider
    // is.
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    // Our contact filter replaces Box2D's bit masks (16 bits, too few for 32
    // layers) and reads the layer from here, next to the fixture.
    def.filter.categoryBits = static_cast<uint16>(c.appliedLayer_);
    for (const BuiltShape& s : shapes_) {
        switch (s.kind) {
            case BuiltShape::Kind::Circle: {
                // A shape on the stack is enough here and below: CreateFixture clones it.
                b2CircleShape shape;
                shape.m_p = s.center;
                shape.m_radius = s.radius;
                def.shape = &shape;
                c.fixtures_.push_back(c.body_->CreateFixture(&def));
                break;
            }
            case BuiltShape::Kind::Polygon: {
                b2PolygonShape shape;
                shape.Set(s.points, s.count);
                shape.m_radius = s.radius;
                def.shape = &shape;
                c.fixtures_.push_back(c.body_->CreateFixture(&def));
                break;
            }
            case BuiltShape::Kind::Chain: {
                b2ChainShape shape;
                // The extra points before and after the chain let Box2D smooth collisions at its
                // ends, so shapes sliding over a join do not catch.
                shape.CreateChain(s.chain.data(), static_cast<int32>(s.chain.size()), s.prev, s.next);
                def.shape = &shape;
                c.fixtures_.push_back(c.body_->CreateFixture(&def));
                break;
            }
        }
    }
    // Whatever already overlaps gets its enter on the next step, even a
    // sleeping body (Box2D does not update contacts between resting bodies).
    WakeAround(c);
}

void PhysicsSystem::DestroyFixtures(Collider& c) {
    for (b2Fixture* f : c.fixtures_) c.body_->DestroyFixture(f);
    c.fixtures_.clear();
}

void PhysicsSystem::WakeAround(const Collider& c) {
    struct Waker final : b2QueryCallback {
        bool ReportFixture(b2Fixture* f) override {
            f->GetBody()->SetAwake(true);
            return true;
        }
    } waker;
    // Wakes the collider's own body and every body whose bounds meet one of its fixtures. A chain
    // has a child, with bounds of its own, for each edge. Bounds are coarse, so a body that is
    // merely near may wake as well.
    if (c.body_) c.body_->SetAwake(true);
    for (b2Fixture* f : c.fixtures_)
        for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) world_->QueryAABB(&waker, f->GetAABB(i));
}

void PhysicsSystem::Rebuild(Collider& c) {
    if (c.body_ == ground_) {  // re-reading bounds in place would touch every static fixture
        Recreate(c);
        return;
    }
    // Expects c.frame_ to be up to date. Writing into the existing fixtures keeps their contacts;
    // only a change in the number or kind of shapes, or in a chain's length, forces new ones.
    shapes_.clear();
    ShapeSink sink(c.frame_, shapes_);
    c.BuildShapes(sink);
    if (UpdateInPlace(c.fixtures_, shapes_)) {
        // Must come before WakeAround, which looks for neighbours by the fixtures' bounds.
        ResyncFixtures(c.body_);
        WakeAround(c);
    } else {
        Recreate(c);
    }
    if (c.rigidbody_) ApplyMass(*c.rigidbody_);
}

void PhysicsSystem::Recreate(Collider& c) {
    ContactTracker::Defer defer(tracker_);
    DestroyFixtures(c);
    CreateFixtures(c);
    if (c.rigidbody_) ApplyMass(*c.rigidbody_);
}

void PhysicsSystem::Refilter(Collider& c) {
    c.appliedLayer_ = c.gameObject()->layer();
    if (c.body_ == ground_) {
        // New fixtures pass the new filter; pairs it now refuses exit after the next step.
        Recreate(c);
        return;
    }
    b2Filter filter;
    // Holds the layer's index, not a bit, just as CreateFixtures stores it.
    filter.categoryBits = static_cast<uint16>(c.appliedLayer_);
    for (b2Fixture* f : c.fixtures_) f->SetFilterData(filter);
    // Re-filtering alone finds new pairs only after a further step.
    ResyncFixtures(c.body_);
    WakeAround(c);
}

void PhysicsSystem::ColliderGeometryChanged(Collider& c) {
    // A collider outside this system has no fixtures to change; Attach builds them from its
    // current values when it enters.
    if (c.system_ != this) return;
    Rebuild(c);
}

void PhysicsSystem::ColliderTriggerChanged(Collider& c) {
    // Not deferred, unlike Recreate: here the old contact is meant to end.
    if (c.system_ != this) return;
    // New fixtures, so that the old contact ends and one of the new kind begins.
    DestroyFixtures(c);
    CreateFixtures(c);
    if (c.rigidbody_) ApplyMass(*c.rigidbody_);
}

void PhysicsSystem::ColliderMaterialChanged(Collider& c) {
    if (c.system_ != this) return;
    for (b2Fixture* f : c.fixtures_) {
        f->SetFriction(c.friction_);
        f->SetRestitution(c.bounciness_);
    }
}

// ---------------------------------------------------------------- bodies

void PhysicsSystem::AddBody(Rigidbody2D& rb) {
    if (rb.system_) return;
    GameObject* go = rb.gameObject();
    const RigidPose pose = RigidPoseOf(go->transform());
    b2BodyDef def;
    def.type = ToBox2D(rb.bodyType_);
    def.position = ToB2(pose.position);
    def.angle = pose.angle;
    def.linearVelocity = ToB2(rb.velocity_);
    // The component keeps degrees per second, Box2D radians.
    def.angularVelocity = rb.angularVelocity_ * kDeg2Rad;
    def.linearDamping = rb.drag_;
    def.angularDamping = rb.angularDrag_;
    def.fixedRotation = rb.freezeRotation();
    // A bullet is also checked along its path against moving bodies, at a higher cost; other
    // dynamic bodies get this only against those that are not dynamic.
    def.bullet = rb.collisionDetection_ == CollisionDetectionMode2D::Continuous;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
    rb.system_ = this;
    rb.body_ = world_->CreateBody(&def);
    rb.systemIndex_ = bodies_.size();
    bodies_.push_back(&rb);
    rb.pushed_ = pose;
    rb.frozen_ = pose;
    rb.syncedVersion_ = go->transform().Version();
    rb.hasMoveTarget_ = rb.hasRotationTarget_ = false;
    // Colliders on this object and below now hang on this body.
    std::vector<Component*> below;
    go->GetComponentsInChildren(Collider::StaticType(), below);
    {
        ContactTracker::Defer defer(tracker_);
        for (Component* comp : below) {
            auto* c = static_cast<Collider*>(comp);
            // Leaves out colliders not in this system, those already on this body, and those with
            // a nearer body between. NearestBody can find rb only because body_ is set above.
            if (c->system_ != this || c->rigidbody_ == &rb || NearestBody(c->gameObject()) != &rb) continue;
            Detach(*c);
            Attach(*c);
        }
    }
    ApplyMass(rb);
}

void PhysicsSystem::RemoveBody(Rigidbody2D& rb) {
    if (rb.system_ != this) return;
    b2Body* b = rb.body_;
    rb.velocity_ = ToVec(b->GetLinearVelocity());
    rb.angularVelocity_ = b->GetAngularVelocity() * kRad2Deg;
    // Colliders that stay in the world move to the next body up (or become
    // static); the others simply leave.
    std::vector<Collider*> staying;
    // A copy, because Detach erases from rb.colliders_ during the loop.
    std::vector<Collider*> attached = rb.colliders_;
    for (Collider* c : attached) {
        if (ShouldBeInWorld(*c)) {
            ContactTracker::Defer defer(tracker_);
            Detach(*c);
            staying.push_back(c);
        } else {
            Detach(*c);
        }
    }
    // By now every collider is detached, so none still points at a fixture destroyed with the
    // body.
    world_->DestroyBody(b);
    // Must be cleared before the Attach calls below, or NearestBody would pick this body again.
    rb.body_ = nullptr;
    rb.colliders_.clear();
    {
        ContactTracker::Defer defer(tracker_);
        for (Collider* c : staying) Attach(*c);
    }
    Rigidbody2D* last = bodies_.back();
    // The last body takes the freed slot, as in RemoveCollider.
    bodies_[rb.systemIndex_] = last;
    last->systemIndex_ = rb.systemIndex_;
    bodies_.pop_back();
    rb.system_ = nullptr;
}

void PhysicsSystem::BodyTypeChanged(Rigidbody2D& rb) {
    if (rb.system_ != this) return;
    {
        // Box2D drops the body's contacts and finds them again on the next step.
        ContactTracker::Defer defer(tracker_);
        rb.body_->SetType(ToBox2D(rb.bodyType_));
    }
    ResyncFixtures(rb.body_);  // so the surviving contacts are found again on the very next step
    // A frozen axis is held from where the body is now, not from where it was last frozen.
    rb.frozen_ = {ToVec(rb.body_->GetPosition()), rb.body_->GetAngle()};
    ApplyMass(rb);
    for (Collider* c : rb.colliders_) WakeAround(*c);
}

void PhysicsSystem::BodyConstraintsChanged(Rigidbody2D& rb) {
    if (rb.system_ != this) return;
    b2Body* b = rb.body_;
    b->SetFixedRotation(rb.freezeRotation());
    // Newly frozen axes hold the present position; the old hold point may be far behind if the
    // body has moved since.
    rb.frozen_ = {ToVec(b->GetPosition()), b->GetAngle()};
    const bool freezeX = HasFlag(rb.constraints_, RigidbodyConstraints2D::FreezePositionX);
    const bool freezeY = HasFlag(rb.constraints_, RigidbodyConstraints2D::FreezePositionY);
    b2Vec2 v = b->GetLinearVelocity();
    b->SetLinearVelocity({freezeX ? 0.0f : v.x, freezeY ? 0.0f : v.y});
    b->SetAwake(true);
    ApplyMass(rb);
}

// Gives the body the component's mass but the shapes' centre and spread. It starts from the shapes
// each time, so calling it twice changes nothing. It is needed after fixtures are added or
// removed, as Box2D then resets the mass from their density.
void PhysicsSystem::ApplyMass(Rigidbody2D& rb) {
    b2Body* b = rb.body_;
    if (!b || b->GetType() != b2_dynamicBody) return;
    b->ResetMassData();  // centre and inertia from the shapes
    b2MassData md;
    b->GetMassData(&md);
    float mass = std::max(rb.mass_, kMinMass);
    if (HasFlag(rb.constraints_, RigidbodyConstraints2D::FreezePosition)) mass *= kFrozenMassFactor;
    // Inertia grows in line with mass. Shapes of area 4 weigh 4 at density 1; for a component mass
    // of 2 the inertia is halved. Without any area there is nothing to scale, and the test avoids
    // dividing by zero.
    if (md.mass > 0) md.I *= mass / md.mass;
    md.mass = mass;
    b->SetMassData(&md);
}

void PhysicsSystem::SetLayersCollide(int a, int b, bool collide) {
    matrix_.SetCollides(a, b, collide);
    // Any collider may be on either layer, so all are filtered again; those on the ground body get
    // new fixtures, which makes this costly in a large scene.
    for (ColliderEntry& e : colliders_) Refilter(*e.collider);
}

void PhysicsSystem::HashState(StateHasher& hasher) const {
    // Covers only the number of steps and of tracked pairs; poses and velocities are not hashed
    // here.
    hasher.AddU64(stepCount_);
    hasher.AddU64(tracker_.PairCount());
}

}  // namespace engine::physics
