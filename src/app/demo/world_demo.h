#pragma once
// Components of the world demo scene (data/scenes/WorldDemo.json): a body
// pushed by a steady force, a trigger that logs who enters and leaves, and a
// looping tween.
#include <string>

#include "engine/object/field_traits.h"
#include "engine/render/particle_system.h"
#include "engine/tween/ease.h"

namespace engine::physics {
class Rigidbody2D;
}

namespace app {

// Pushes its body with a constant force every physics step.
class WorldDemoPusher : public engine::Component {
    SPROUT_COMPONENT(WorldDemoPusher)
public:
    engine::Vec2 force{1, 0};
    void Start() override;
    void FixedUpdate() override;
    static void Describe(engine::TypeBuilder<WorldDemoPusher>& t) { t.Field("force", &WorldDemoPusher::force); }

private:
    engine::physics::Rigidbody2D* body_ = nullptr;
};

// Logs "LABEL: enter NAME" and "LABEL: exit NAME" for what passes through its
// trigger, and plays `burst` (if set) on every entry.
class WorldDemoTriggerLog : public engine::Component {
    SPROUT_COMPONENT(WorldDemoTriggerLog)
public:
    std::string label = "trigger";
    engine::Ref<engine::render::ParticleSystem> burst;
    int enters = 0, exits = 0;
    void OnTriggerEnter2D(engine::physics::Collider& other) override;
    void OnTriggerExit2D(engine::physics::Collider& other) override;
    void HashState(engine::StateHasher& h) const override;
    static void Describe(engine::TypeBuilder<WorldDemoTriggerLog>& t) {
        t.Field("label", &WorldDemoTriggerLog::label).Field("burst", &WorldDemoTriggerLog::burst);
    }
};

// Moves its object by `offset` and back, for ever.
class WorldDemoTween : public engine::Component {
    SPROUT_COMPONENT(WorldDemoTween)
public:
    engine::Vec2 offset{0, 0.5f};
    float duration = 0.5f;
    engine::tween::Ease ease = engine::tween::Ease::InOutSine;
    void Start() override;
    static void Describe(engine::TypeBuilder<WorldDemoTween>& t) {
        t.Field("offset", &WorldDemoTween::offset).Field("duration", &WorldDemoTween::duration).Field("ease", &WorldDemoTween::ease);
    }
};

}  // namespace app
