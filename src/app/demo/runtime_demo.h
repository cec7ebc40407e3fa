#pragma once
// Components of the runtime's proof scene: things that move, spawn, destroy
// themselves and log, so a headless run shows the frame loop at work.
#include "engine/object/field_traits.h"
#include "engine/time/routine.h"

namespace app {

// Circles around its start point.
class DemoOrbiter : public engine::Component {
    SPROUT_COMPONENT(DemoOrbiter)
public:
    float radius = 1;
    float speed = 90;  // degrees per second
    void Start() override;
    void Update() override;
    void HashState(engine::StateHasher& h) const override;
    static void Describe(engine::TypeBuilder<DemoOrbiter>& t) {
        t.Field("radius", &DemoOrbiter::radius).Field("speed", &DemoOrbiter::speed);
    }

private:
    engine::Vec3 centre_{};
    float angle_ = 0;
};

// Spawns a template at random places on a timer, through a routine.
class DemoSpawner : public engine::Component {
    SPROUT_COMPONENT(DemoSpawner)
public:
    const engine::Template* mote = nullptr;
    float interval = 0.5f;
    float area = 4;
    int maxCount = 20;
    void Start() override;
    void HashState(engine::StateHasher& h) const override;
    static void Describe(engine::TypeBuilder<DemoSpawner>& t) {
        t.Field("mote", &DemoSpawner::mote)
            .Field("interval", &DemoSpawner::interval)
            .Field("area", &DemoSpawner::area)
            .Field("maxCount", &DemoSpawner::maxCount);
    }

private:
    engine::Routine SpawnLoop();
    int spawned_ = 0;
};

// Drifts, then destroys itself after its lifetime (a delayed call).
class DemoMote : public engine::Component {
    SPROUT_COMPONENT(DemoMote)
public:
    float lifetime = 1.5f;
    engine::Vec2 velocity{0, 1};
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Expire();
    static void Describe(engine::TypeBuilder<DemoMote>& t) {
        t.Field("lifetime", &DemoMote::lifetime).Field("velocity", &DemoMote::velocity).Method("Expire", &DemoMote::Expire);
    }
};

}  // namespace app

namespace app {
// Walks with the arrow keys (or WASD), so replays visibly change the state.
class DemoWalker : public engine::Component {
    SPROUT_COMPONENT(DemoWalker)
public:
    float speed = 3;
    void Update() override;
    static void Describe(engine::TypeBuilder<DemoWalker>& t) { t.Field("speed", &DemoWalker::speed); }
};
}  // namespace app
