#pragma once
// Contact bookkeeping between colliders. Box2D reports begin/end per pair of
// fixtures; the tracker folds those into one pair per two colliders (a
// collider may have several fixtures), turns the changes of each step into
// enter and exit events, and dispatches them after the step, followed by a
// stay for every pair that was already touching before the step.
//
// Rules:
// - A pair is a trigger pair when either collider is a trigger (Box2D 2.4
//   reports sensor–sensor overlaps, so trigger–trigger pairs count too). It
//   needs at least one dynamic body: kinematic or static colliders do not
//   touch one another.
// - Enter fires once per pair, on the first step the two touch; stay on each
//   later step while they touch (a sleeping body's contacts stay too); exit
//   when they part, or when one side's shapes leave the world (disabled,
//   deactivated, destroyed, trigger switched: the last begins a new pair of
//   the new kind on the next step).
// - Callbacks go to every component of the collider's object and then of its
//   body's object when that is another object. Objects that are inactive or
//   being destroyed get none; an event whose collider is gone or being
//   destroyed is skipped. Components receive them whether enabled or not,
//   and before their Start when they were created since the last frame.
// - Contacts lost while a body changes type or a collider moves to another
//   body are settled after the next step, so overlaps that survive the
//   change neither exit nor enter again.
#include <cstdint>
#include <vector>

#include <box2d/box2d.h>

#include "engine/object/handle.h"
#include "engine/physics/collision.h"
#include "engine/physics/pair_index.h"

namespace engine {
class GameObject;
}

namespace engine::physics {

class CollisionMatrix;
class Collider;

class ContactTracker final : public b2ContactListener, public b2ContactFilter {
public:
    explicit ContactTracker(const CollisionMatrix& matrix) : matrix_(matrix) {}

    // Box2D hooks.
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

    void BeginStep(std::uint64_t step) {
        inStep_ = true;
        step_ = step;
    }
    // Turns the pairs touched during the step into enter and exit events.
    void EndStep();
    // Delivers the pending events, then the stays.
    void Dispatch();

    bool IsTouching(const Collider& a, const Collider& b) const;
    int GetContacts(const Collider& self, const Collider& other, ContactPoint2D* out, int capacity) const;
    size_t PairCount() const { return index_.size(); }

    // While one exists, contacts lost outside a step wait for the next step.
    class Defer {
    public:
        explicit Defer(ContactTracker& t) : t_(t) { ++t_.deferDepth_; }
        ~Defer() { --t_.deferDepth_; }
        Defer(const Defer&) = delete;
        Defer& operator=(const Defer&) = delete;

    private:
        ContactTracker& t_;
    };

private:
    enum class Phase { Enter, Stay, Exit };
    struct Pair {
        std::uint64_t key = 0;
        std::uint32_t serial = 0;
        Collider* a = nullptr;  // the lower collider serial; only used after its id resolves
        Collider* b = nullptr;
        ObjectId idA, idB;
        ObjectId bodyObjectA, bodyObjectB;  // the bodies' objects when the pair began
        Vec2 enterRelativeVelocity;        // b's velocity minus a's as they met
        std::uint64_t enterStep = 0;
        int touching = 0;  // Box2D contacts of the pair touching now
        bool trigger = false;
        bool reported = false;  // enter queued, exit not yet
        bool enterDelivered = false;
        bool dirty = false;
        bool removed = false;
    };
    struct Event {
        std::uint32_t pair;
        std::uint32_t serial;
        Phase phase;
    };

    static std::uint64_t Key(const Collider& a, const Collider& b);
    void MarkDirty(std::uint32_t index);
    void Settle(std::uint32_t index);
    void DrainEvents();
    bool Deliver(std::uint32_t index, Phase phase);
    void DeliverTrigger(Collider& self, Collider& other, ObjectId bodyObject, Phase phase);
    void DeliverCollision(Collider& self, Collider& other, ObjectId bodyObject, Vec2 relative, Phase phase);
    template <class Fn>
    void ForRecipients(Collider& self, ObjectId bodyObject, Fn&& fn);
    void Compact();

    const CollisionMatrix& matrix_;
    std::vector<Pair> pairs_;
    PairIndex index_;  // key -> live pair
    std::vector<std::uint32_t> dirty_;
    std::vector<Event> events_;
    size_t cursor_ = 0;
    std::uint32_t nextSerial_ = 0;
    std::uint64_t step_ = 0;
    size_t removed_ = 0;
    int deferDepth_ = 0;
    bool inStep_ = false;
};

}  // namespace engine::physics
