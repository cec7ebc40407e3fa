/*
 * Gives physics tests a live runtime, short builders for test objects and a text record of contact
 * callbacks. Ball and Wall attach a ContactLog, Step runs frames, and the callbacks raised
 * meanwhile append to one static list, which TakeLog copies out and empties. That list outlives
 * any single world, so PhysicsWorld clears it both when built and when destroyed.
 */
#pragma once
// Shared set-up for the physics tests: a runtime with a physics system, an
// object builder, and a component that records every contact callback.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/object/field_traits.h"
#include "engine/physics/collision.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/runtime/runtime.h"

namespace physics_test {

using namespace engine;
using namespace engine::physics;

// Records "receiver:Event:other" for every callback; `react` runs after recording.
class ContactLog : public Component {
    SPROUT_COMPONENT(ContactLog)
public:
    // One list for all logs keeps the order of callbacks across objects.
    static std::vector<std::string>& Entries() {
        static std::vector<std::string> e;
        return e;
    }
    std::function<void(ContactLog& self, const std::string& event, Collider& other)> react;
    Collision lastCollision;

    void OnTriggerEnter2D(Collider& o) override { Record("TriggerEnter", o); }
    void OnTriggerStay2D(Collider& o) override { Record("TriggerStay", o); }
    void OnTriggerExit2D(Collider& o) override { Record("TriggerExit", o); }
    void OnCollisionEnter2D(const Collision& c) override { Collide("CollisionEnter", c); }
    void OnCollisionStay2D(const Collision& c) override { Collide("CollisionStay", c); }
    void OnCollisionExit2D(const Collision& c) override { Collide("CollisionExit", c); }

private:
    void Collide(const char* event, const Collision& c) {
        // Stored before Record runs, so a reaction can read the contact from its self argument.
        lastCollision = c;
        Record(event, *c.collider);
    }
    void Record(const std::string& event, Collider& other) {
        // B entering A's trigger gives "A:TriggerEnter:B" from A's log. Pushing first means that
        // callbacks caused by the reaction are listed after their cause.
        Entries().push_back(gameObject()->name() + ":" + event + ":" + other.gameObject()->name());
        // Calling an empty std::function throws, so a log without a reaction must skip this.
        if (react) react(*this, event, other);
    }
};

using Log = std::vector<std::string>;

// Returns what was recorded since the last call; a second call straight after gives an empty list.
inline Log TakeLog() {
    Log l = ContactLog::Entries();
    ContactLog::Entries().clear();
    return l;
}

// A runtime and its physics system, with builders for test objects.
struct PhysicsWorld {
    Runtime rt;
    // Declared after rt because it is built from it; members are destroyed in reverse, so it also
    // goes first.
    PhysicsSystem physics{rt};
    PhysicsWorld() {
        // Find uses the active scene without a null check, so a scene must exist before any
        // lookup.
        rt.CreateScene("Test");
        ContactLog::Entries().clear();
    }
    ~PhysicsWorld() { ContactLog::Entries().clear(); }

    // Looks at root objects only and returns the first match, so children are not found and
    // duplicate names hide later ones.
    GameObject* Find(const std::string& name) const {
        for (GameObject* g : rt.ActiveScene()->roots())
            if (g->name() == name) return g;
        return nullptr;
    }
    template <class T>
    T* Get(const std::string& name) const {
        GameObject* g = Find(name);
        // Null means either no such object or no such component.
        return g ? g->GetComponent<T>() : nullptr;
    }

    // One frame of exactly one physics step.
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) rt.Frame(Time::kFixedDeltaTime);
    }

    GameObject* Object(const std::string& name, Vec2 at, GameObject* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent);
        go->transform().SetPosition({at.x, at.y, 0});
        return go;
    }
    // An object with a circle collider (and a body unless `body` is false) and a log.
    GameObject* Ball(const std::string& name, Vec2 at, float radius = 0.5f, bool trigger = false, bool body = true) {
        GameObject* go = Object(name, at);
        if (body) go->AddComponent<Rigidbody2D>();
        auto* c = go->AddComponent<CircleCollider2D>();
        c->SetRadius(radius);
        c->SetIsTrigger(trigger);
        go->AddComponent<ContactLog>();
        return go;
    }
    // Unlike Ball, this never adds a Rigidbody2D.
    GameObject* Wall(const std::string& name, Vec2 at, Vec2 size, bool trigger = false) {
        GameObject* go = Object(name, at);
        auto* c = go->AddComponent<BoxCollider2D>();
        c->SetSize(size);
        c->SetIsTrigger(trigger);
        go->AddComponent<ContactLog>();
        return go;
    }
};

// GoogleTest constructs the fixture anew for each test, so no runtime or physics state carries
// over.
struct PhysicsFixture : ::testing::Test, PhysicsWorld {};

}  // namespace physics_test
