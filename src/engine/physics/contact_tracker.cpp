/*
 * Turns Box2D's fixture contacts into enter, stay and exit callbacks for pairs of colliders.
 * BeginContact and EndContact count the touching fixtures of each pair; Settle turns the count
 * into at most one queued event, and Dispatch later delivers the queue and the stays. Changes made
 * during a step wait in dirty_ until EndStep, so Dispatch has to follow it. Events and dirty_
 * refer to pairs by index, which is why ended pairs stay in place as holes until Compact runs with
 * both lists empty.
 */
#include "engine/physics/contact_tracker.h"

#include <algorithm>
#include <utility>

#include "engine/object/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/rigidbody2d.h"

namespace engine::physics {

namespace {

// Relies on each fixture's user data holding its Collider's address; the cast checks nothing.
Collider* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider*>(f->GetUserData().pointer); }

// The downcast is unchecked, so pass only ids taken from a Collider.
Collider* Resolve(ObjectId id) { return static_cast<Collider*>(HandleTable::Resolve(id)); }

// Being destroyed, or below something that is.
bool Dying(const GameObject* go) {
    for (const GameObject* g = go; g; g = g->parent())
        if (g->IsDestroying()) return true;
    return false;
}

bool CanReceive(const GameObject* go) { return go && go->activeInHierarchy() && !Dying(go); }

bool ColliderDying(const Collider& c) { return c.IsDestroying() || Dying(c.gameObject()); }

// A collider without a rigidbody counts as standing still.
Vec2 VelocityOf(const Collider& c) {
    const Rigidbody2D* rb = c.attachedRigidbody();
    return rb ? rb->velocity() : Vec2{};
}

Vec2 ToVec(b2Vec2 v) { return {v.x, v.y}; }

}  // namespace

// ---------------------------------------------------------------- Collision

GameObject* Collision::gameObject() const {
    if (rigidbody) return rigidbody->gameObject();
    return collider ? collider->gameObject() : nullptr;
}

Transform& Collision::transform() const { return gameObject()->transform(); }

// The buffer limits the answer to 16 points, here and in the two methods below. The receiving
// collider is passed as self, so normals point towards it.
int Collision::contactCount() const {
    ContactPoint2D buf[16];
    return tracker_ && collider && otherCollider ? tracker_->GetContacts(*otherCollider, *collider, buf, 16) : 0;
}

// Queries afresh on each call, so an index may stop being valid between calls; one out of range
// gives a zeroed point.
ContactPoint2D Collision::GetContact(int index) const {
    ContactPoint2D buf[16];
    int n = tracker_ && collider && otherCollider ? tracker_->GetContacts(*otherCollider, *collider, buf, 16) : 0;
    return index >= 0 && index < n ? buf[index] : ContactPoint2D{};
}

int Collision::GetContacts(std::vector<ContactPoint2D>& out) const {
    ContactPoint2D buf[16];
    int n = tracker_ && collider && otherCollider ? tracker_->GetContacts(*otherCollider, *collider, buf, 16) : 0;
    out.assign(buf, buf + n);
    return n;
}

// ---------------------------------------------------------------- Box2D hooks

std::uint64_t ContactTracker::Key(const Collider& a, const Collider& b) {
    // The smaller serial goes into the upper half, so both argument orders give one key: serials 7
    // and 3 make (3 << 32) | 7 either way.
    std::uint64_t lo = std::min(a.serial_, b.serial_), hi = std::max(a.serial_, b.serial_);
    return (lo << 32) | hi;
}

bool ContactTracker::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
    // Each fixture carries its layer in its filter data (see PhysicsSystem::CreateFixtures).
    return matrix_.Collides(fa->GetFilterData().categoryBits, fb->GetFilterData().categoryBits);
}

void ContactTracker::BeginContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Collider* a = ColliderOf(fa);
    Collider* b = ColliderOf(fb);
    // Fixtures are swapped along with the colliders so that fa still belongs to a; the velocity
    // difference below depends on it.
    if (a->serial_ > b->serial_) {
        std::swap(a, b);
        std::swap(fa, fb);
    }
    const std::uint64_t key = Key(*a, *b);
    std::uint32_t index = index_.Find(key);
    if (index == PairIndex::kNone) {
        index = static_cast<std::uint32_t>(pairs_.size());
        Pair p;
        p.key = key;
        // Queued events carry this serial too, so an event can be told apart from a later pair in
        // the same slot.
        p.serial = ++nextSerial_;
        p.a = a;
        p.b = b;
        p.idA = a->Id();
        p.idB = b->Id();
        // The body's object is remembered now, so stay and exit reach the same object as enter
        // even if the collider's body changes meanwhile.
        if (Rigidbody2D* rb = a->attachedRigidbody()) p.bodyObjectA = rb->gameObject()->Id();
        if (Rigidbody2D* rb = b->attachedRigidbody()) p.bodyObjectB = rb->gameObject()->Id();
        p.trigger = fa->IsSensor() || fb->IsSensor();
        pairs_.push_back(p);
        index_.Insert(key, index);
    }
    Pair& p = pairs_[index];
    // Only the first touch of an unreported pair sets this. With a moving at (1, 0) and b at (-2,
    // 0) it is (-3, 0); further fixtures joining the contact leave it alone.
    if (p.touching == 0 && !p.reported)
        p.enterRelativeVelocity = ToVec(fb->GetBody()->GetLinearVelocity() - fa->GetBody()->GetLinearVelocity());
    ++p.touching;
    MarkDirty(index);
}

void ContactTracker::EndContact(b2Contact* contact) {
    const Collider* a = ColliderOf(contact->GetFixtureA());
    const Collider* b = ColliderOf(contact->GetFixtureB());
    std::uint32_t index = index_.Find(Key(*a, *b));
    if (index == PairIndex::kNone) return;
    Pair& p = pairs_[index];
    if (p.touching > 0) --p.touching;
    // Inside a step the pair's other contacts may begin later in the same
    // pass (a body sliding from one piece of a shape to the next): settle
    // once the step is over.
    if (inStep_ || deferDepth_ > 0) MarkDirty(index);
    else Settle(index);
}

void ContactTracker::MarkDirty(std::uint32_t index) {
    Pair& p = pairs_[index];
    if (p.dirty) return;
    p.dirty = true;
    dirty_.push_back(index);
}

// Compares the count with what was last reported. Touching and unreported queues Enter, touching
// and reported queues nothing, so a count going 1, 0, 1 within a step stays silent. At zero the
// pair ends, with an Exit only if its Enter was queued.
void ContactTracker::Settle(std::uint32_t index) {
    Pair& p = pairs_[index];
    p.dirty = false;
    if (p.removed) return;
    if (p.touching > 0) {
        if (!p.reported) {
            p.reported = true;
            p.enterStep = step_;
            events_.push_back({index, p.serial, Phase::Enter});
        }
        return;
    }
    if (p.reported) events_.push_back({index, p.serial, Phase::Exit});
    p.reported = false;
    p.removed = true;
    // With the key gone, a new contact between the same two colliders starts a fresh pair while
    // this slot waits for Compact.
    index_.Erase(p.key);
    ++removed_;
}

void ContactTracker::EndStep() {
    inStep_ = false;
    // A pair may have been settled directly by EndContact since it was listed; its cleared flag
    // skips it here.
    for (size_t i = 0; i < dirty_.size(); ++i)
        if (pairs_[dirty_[i]].dirty) Settle(dirty_[i]);
    dirty_.clear();
}

// Answers from the settled state: a contact begun in the running step counts only after EndStep,
// and an ended one stops counting once its Exit is queued, before the callback runs.
bool ContactTracker::IsTouching(const Collider& a, const Collider& b) const {
    std::uint32_t index = index_.Find(Key(a, b));
    return index != PairIndex::kNone && pairs_[index].reported;
}

int ContactTracker::GetContacts(const Collider& self, const Collider& other, ContactPoint2D* out, int capacity) const {
    if (!self.body_ || !other.body_) return 0;
    // Walk the moving side's contacts: the static ground body has them all.
    b2Body* body = self.body_->GetType() == b2_staticBody ? other.body_ : self.body_;
    int n = 0;
    for (b2ContactEdge* e = body->GetContactList(); e && n < capacity; e = e->next) {
        b2Contact* c = e->contact;
        // Box2D also lists contacts whose bounding boxes merely overlap.
        if (!c->IsTouching()) continue;
        const Collider* ca = ColliderOf(c->GetFixtureA());
        const Collider* cb = ColliderOf(c->GetFixtureB());
        bool selfIsA;
        if (ca == &self && cb == &other) selfIsA = true;
        else if (ca == &other && cb == &self) selfIsA = false;
        else continue;
        b2WorldManifold wm;
        c->GetWorldManifold(&wm);
        const int count = c->GetManifold()->pointCount;
        // Box2D's normal points from fixture A to B; ours towards the receiver.
        const Vec2 normal = selfIsA ? ToVec(-wm.normal) : ToVec(wm.normal);
        for (int k = 0; k < count && n < capacity; ++k) out[n++] = {ToVec(wm.points[k]), normal, wm.separations[k]};
    }
    return n;
}

// ---------------------------------------------------------------- dispatch

void ContactTracker::Dispatch() {
    DrainEvents();
    // Stays: pairs entered on an earlier step. No pair is added while
    // callbacks run (pairs begin only inside a step), so indices hold.
    const size_t n = pairs_.size();
    for (size_t i = 0; i < n; ++i) {
        const Pair& p = pairs_[i];
        // A pair entered on step 10 gets its first stay on step 11, and one whose enter was never
        // delivered gets none.
        if (p.removed || !p.enterDelivered || p.enterStep == step_) continue;
        Deliver(static_cast<std::uint32_t>(i), Phase::Stay);
    }
    DrainEvents();  // exits caused by the stays' callbacks
    events_.clear();
    cursor_ = 0;
    Compact();
}

// Callbacks can end contacts and append events, so the loop rereads the size and copies each event
// before delivering it.
void ContactTracker::DrainEvents() {
    while (cursor_ < events_.size()) {
        const Event e = events_[cursor_++];
        Pair& p = pairs_[e.pair];
        if (p.serial != e.serial) continue;
        if (e.phase == Phase::Enter) {
            if (p.removed) continue;  // parted again before its turn came
            if (Deliver(e.pair, Phase::Enter)) pairs_[e.pair].enterDelivered = true;
        } else if (p.enterDelivered) {
            Deliver(e.pair, Phase::Exit);
        }
    }
}

// False means a collider is gone or being destroyed and nobody was called. For an enter that
// leaves enterDelivered unset, which also silences the pair's stay and exit.
bool ContactTracker::Deliver(std::uint32_t index, Phase phase) {
    const Pair p = pairs_[index];  // a copy: callbacks may settle this pair
    Collider* a = Resolve(p.idA);
    Collider* b = Resolve(p.idB);
    if (!a || !b || a != p.a || b != p.b) return false;
    if (ColliderDying(*a) || ColliderDying(*b)) return false;
    if (p.trigger) {
        DeliverTrigger(*a, *b, p.bodyObjectA, phase);
        DeliverTrigger(*b, *a, p.bodyObjectB, phase);
    } else {
        // The value is b's velocity minus a's, as a sees it; b gets the negative. With a at (1, 0)
        // and b at (3, 0), a receives (2, 0) and b (-2, 0).
        Vec2 relative = phase == Phase::Enter ? p.enterRelativeVelocity : VelocityOf(*b) - VelocityOf(*a);
        DeliverCollision(*a, *b, p.bodyObjectA, relative, phase);
        DeliverCollision(*b, *a, p.bodyObjectB, -relative, phase);
    }
    return true;
}

template <class Fn>
void ContactTracker::ForRecipients(Collider& self, ObjectId bodyObject, Fn&& fn) {
    GameObject* first = self.gameObject();
    auto* second = static_cast<GameObject*>(HandleTable::Resolve(bodyObject));
    // A collider on its body's own object would otherwise be called twice.
    if (second == first) second = nullptr;
    for (GameObject* go : {first, second}) {
        if (!CanReceive(go)) continue;
        // By index (a callback may add components and move the list); the
        // ones it adds receive from the next event on.
        const size_t count = go->components().size();
        // The second bound guards against a callback that shortens the list.
        for (size_t i = 0; i < count && i < go->components().size(); ++i) {
            Component* c = go->components()[i].get();
            if (c->IsDestroying()) continue;
            fn(*c);
            // A callback may deactivate or destroy its own object; its remaining components are
            // then skipped, but the other recipient still gets its turn.
            if (!go->activeInHierarchy() || go->IsDestroying()) break;
        }
    }
}

void ContactTracker::DeliverTrigger(Collider& self, Collider& other, ObjectId bodyObject, Phase phase) {
    ForRecipients(self, bodyObject, [&](Component& c) {
        switch (phase) {
            case Phase::Enter: c.OnTriggerEnter2D(other); break;
            case Phase::Stay: c.OnTriggerStay2D(other); break;
            case Phase::Exit: c.OnTriggerExit2D(other); break;
        }
    });
}

void ContactTracker::DeliverCollision(Collider& self, Collider& other, ObjectId bodyObject, Vec2 relative, Phase phase) {
    Collision col;
    col.collider = &other;
    col.otherCollider = &self;
    col.rigidbody = other.attachedRigidbody();
    col.otherRigidbody = self.attachedRigidbody();
    col.relativeVelocity = relative;
    // Lets the receiver fetch contact points on demand.
    col.tracker_ = this;
    ForRecipients(self, bodyObject, [&](Component& c) {
        switch (phase) {
            case Phase::Enter: c.OnCollisionEnter2D(col); break;
            case Phase::Stay: c.OnCollisionStay2D(col); break;
            case Phase::Exit: c.OnCollisionExit2D(col); break;
        }
    });
}

// Closes the holes while keeping the order. From [A, removed, C], C moves from slot 2 to 1 and its
// key is pointed at the new slot.
void ContactTracker::Compact() {
    // Pending dirty pairs hold indices: leave the holes until they settle.
    if (removed_ == 0 || !dirty_.empty() || !events_.empty()) return;
    size_t w = 0;
    for (size_t r = 0; r < pairs_.size(); ++r) {
        if (pairs_[r].removed) continue;
        if (w != r) {
            pairs_[w] = pairs_[r];
            index_.Assign(pairs_[w].key, static_cast<std::uint32_t>(w));
        }
        ++w;
    }
    pairs_.resize(w);
    removed_ = 0;
}

}  // namespace engine::physics
