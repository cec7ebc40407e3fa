// A busy combat frame: 100 living things taking a hit with knockback whenever
// their stun allows, plus a walking player-like one, through one 50 Hz
// physics step. Goal: under 0.3 ms a frame.
#include <benchmark/benchmark.h>

#include "frame_profile_report.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "combat/life/life_base.h"
#include "core/hub/game_manager.h"
#include "diagnostics/logging/debug_plus.h"
#include "engine/base/log.h"
#include "engine/object/game_object.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/runtime/runtime.h"
#include "engine/time/time.h"
#include "persistence/save/read_write_save_manager.h"
#include "player/progress/dynamic_sprite_controller.h"
#include "ui/options/options_manager.h"

namespace {

// Walks in a circle every physics step, as the player controller does with its input.
class BenchWalker : public combat::life::LifeBase {
    SPROUT_COMPONENT(BenchWalker)
public:
    float angle = 0;
    void FixedUpdate() override {
        // The base step runs first, so the life's own physics work still happens although this
        // override replaces it.
        LifeBase::FixedUpdate();
        // In radians per physics step: at 50 steps a second a full circle takes about 126 steps,
        // or 2.5 s.
        angle += 0.05f;
        Move({std::cos(angle), std::sin(angle)}, 1);
    }
};
SPROUT_REGISTER_COMPONENT(BenchWalker, combat::life::LifeBase)

template <class T>
T* MakeLiving(const char* name, const char* tag, engine::Vec2 at) {
    // Builds the physics parts on the object itself and the sprite on a child named "Body". The
    // life component goes on last, when all of these exist.
    auto* go = engine::GameObject::Create(name);
    go->SetTag(tag);
    go->transform().SetPosition({at.x, at.y, 0});
    go->AddComponent<engine::physics::Rigidbody2D>()->SetDrag(2);
    go->AddComponent<engine::physics::CircleCollider2D>()->SetRadius(0.3f);
    auto* body = engine::GameObject::Create("Body", go);
    body->AddComponent<engine::render::SpriteRenderer>();
    body->AddComponent<player::progress::DynamicSpriteController>();
    T* life = go->AddComponent<T>();
    // Timed hits deal 1 damage, so a million health keeps all targets alive and the load constant.
    life->SetMaxHealth(1000000);
    life->SetCurrentHealth(1000000);
    return life;
}

// physics is built on *rt and declared after it, so it is destroyed first; keep that order. The
// plain pointers in targets and walker refer to objects living in rt's scenes.
struct Arena {
    std::unique_ptr<engine::Runtime> rt;
    std::unique_ptr<engine::physics::PhysicsSystem> physics;
    std::vector<combat::life::LifeBase*> targets;
    BenchWalker* walker = nullptr;

    Arena() {
        engine::log::SetStderrEnabled(false);
        diagnostics::logging::DebugPlus::SetLogType(diagnostics::logging::LogTypeGame::Error);
        rt = std::make_unique<engine::Runtime>();
        physics = std::make_unique<engine::physics::PhysicsSystem>(*rt);
        rt->SetActiveScene(rt->CreateScene("Managers"));
        auto* go = engine::GameObject::Create("Managers");
        go->AddComponent<persistence::save::ReadWriteSaveManager>();
        go->AddComponent<core::hub::GameManager>();
        go->AddComponent<ui::options::OptionsManager>();
        // The managers are already in their own scene; from here on the fighters are created in
        // Main.
        rt->SetActiveScene(rt->CreateScene("Main"));
        // A 10 by 10 grid, 3 units apart: number 37 stands at (21, 9). Colliders of radius 0.3
        // start well clear of each other, and the walker starts off the grid.
        for (int i = 0; i < 100; ++i)
            targets.push_back(MakeLiving<combat::life::LifeBase>("Enemy", "Enemy", {(i % 10) * 3.0f, (i / 10) * 3.0f}));
        walker = MakeLiving<BenchWalker>("Player", "Player", {-10, -10});
        // One untimed frame, so that first-frame work stays out of the measurement.
        rt->Frame(engine::Time::kFixedDeltaTime);
    }
};

void BM_CombatFrame(benchmark::State& state) {
    Arena arena;
    // Built once, so the loop does not make strings from literals on each of its 101 calls.
    const std::string tag = "Player", enemyTag = "Enemy";
    float side = 1;
    test_support::FrameProfileReport profile(__func__);
    profile.Begin(*arena.rt);
    for (auto _ : state) {
        // Flips every frame, hit or not, so knockback alternates between left and right. Targets
        // still stunned sit the frame out.
        side = -side;
        for (combat::life::LifeBase* life : arena.targets)
            if (!life->GetStunned()) life->TakeDamage(tag, 1, {side * 2, 0}, true, false);
        arena.walker->TakeDamage(enemyTag, 0, {}, true, true);  // refused: the common case
        // Advancing by exactly the fixed step gives one physics step per frame.
        arena.rt->Frame(engine::Time::kFixedDeltaTime);
    }
    profile.End(*arena.rt);
}
BENCHMARK(BM_CombatFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
