// The player character's frame, in two settings:
// - walking with X tapped (so a tool is thrown whenever the last one is gone)
//   next to a chest's interaction bubble, a world item and a pickup: the
//   per-frame input, prompt, toast and sleep checks, the physics step and the
//   tool's contacts;
// - walking back and forth through 100 living things that take a hit with
//   knockback whenever their stun allows, and the player every other second
//   (goal: under 0.3 ms a frame, "frame_ms"; each frame holds one 50 Hz
//   physics step).
// The store holds 2,000 records, as late in a game. Both report the heap
// allocations of a warm frame ("allocs/frame"): thrown tools are new objects,
// and the headless audio backend logs every sound it plays.
#include <benchmark/benchmark.h>

#include "allocation_counter.h"
#include "frame_profile_report.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "bare_gameplay_runtime.h"
#include "combat/life/life_base.h"
#include "core/hub/game_manager.h"
#include "diagnostics/logging/debug_plus.h"
#include "engine/anim/animator_system.h"
#include "engine/audio/audio_system.h"
#include "engine/base/log.h"
#include "engine/input/input_system.h"
#include "engine/input/raw_event.h"
#include "engine/input/replay_format.h"
#include "engine/object/game_object.h"
#include "engine/object/type_info.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/asset.h"
#include "engine/scene/template.h"
#include "engine/time/time.h"
#include "engine/tween/tween_system.h"
#include "headless_devices.h"
#include "input/devices/device_manager.h"
#include "input/devices/device_manager2.h"
#include "persistence/save/read_write_save_manager.h"
#include "player/character/player_controller.h"
#include "player/progress/dynamic_sprite_controller.h"
#include "player/progress/player_manager.h"
#include "ui/options/options_manager.h"


namespace {

using engine::input::Key;
using engine::input::RawEvent;

struct Game : test_support::BareGameplayRuntime {
    player::character::PlayerController* player = nullptr;

    Game() {
        rt->SetActiveScene(rt->CreateScene("Managers"));
        auto* go = engine::GameObject::Create("Managers");
        auto* store = go->AddComponent<persistence::save::ReadWriteSaveManager>();
        go->AddComponent<core::hub::GameManager>();
        go->AddComponent<ui::options::OptionsManager>();
        go->AddComponent<input::devices::DeviceManager2>();
        auto* dm = go->AddComponent<input::devices::DeviceManager>();
        auto* progress = engine::GameObject::Create("PlayerManager")->AddComponent<player::progress::PlayerManager>();
        rt->Frame(1.0 / 60);
        dm->SetViewTouchStick(true);
        for (int i = 0; i < 2000; ++i) store->SetData("npc_villager_" + std::to_string(i) + "_interacted", true, false);
        progress->InventoryAddItem(engine::Assets::Get<player::progress::ItemObject>("active_pie"));
        progress->InventoryAddItem(engine::Assets::Get<player::progress::ItemObject>("key_gloves"));

        engine::Scene* main = rt->CreateScene("Main");
        rt->SetActiveScene(main);
        engine::json objects = engine::json::parse(R"([
          {"template": "Player", "name": "Player"},
          {"template": "Chest", "name": "Chest", "position": [1.2, 0, 0]},
          {"template": "Item", "name": "Item", "position": [-3, 3, 0],
           "components": [{"type": "ItemController", "itemObject": "active_sword"}]},
          {"template": "PickupKey", "name": "Key", "position": [3, -3, 0]}])");
        engine::LoadContext ctx;
        rt->BuildObjects(objects, main, nullptr, ctx);
        rt->Frame(1.0 / 60);
        player = player::character::PlayerController::Connected();
        // Walk into the chest and throw over and over.
        devices.input.PlayScript(engine::input::ParseReplay(
            std::to_string(rt->frameCount() + 1) + " key down RightArrow\n", "bench"));
        rt->Frames(30, 1.0 / 60);
    }
    ~Game() {
        rt.reset();
        physics.reset();
        engine::Assets::Clear();
        engine::Templates::Clear();
    }
};

// A living thing of the kind the combat module builds: body, collider, and
// a child picture with its sprite controller.
combat::life::LifeBase* MakeTarget(engine::Vec2 at) {
    auto* go = engine::GameObject::Create("Target");
    go->SetTag("Enemy");
    go->transform().SetPosition({at.x, at.y, 0});
    go->AddComponent<engine::physics::Rigidbody2D>()->SetDrag(2);
    go->AddComponent<engine::physics::CircleCollider2D>()->SetRadius(0.3f);
    auto* body = engine::GameObject::Create("Body", go);
    body->AddComponent<engine::render::SpriteRenderer>();
    body->AddComponent<player::progress::DynamicSpriteController>();
    auto* life = go->AddComponent<combat::life::LifeBase>();
    life->SetMaxHealth(1000000);
    life->SetCurrentHealth(1000000);
    return life;
}

void BM_PlayerCharacterFrame(benchmark::State& state) {
    Game game;
    if (!game.player) {
        state.SkipWithError("no player character");
        return;
    }
    // X taps (a throw whenever the tool is gone); a tap queued before a frame
    // reads as pressed in it.
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            if (i % 2 == 0) {
                game.devices.input.QueueEvent(RawEvent::KeyDownEvent(Key::X));
                game.devices.input.QueueEvent(RawEvent::KeyUpEvent(Key::X));
            }
            game.rt->Frame(1.0 / 60);
        }
    };
    frames(120);
    test_support::FrameProfileReport profile(__func__);
    profile.Begin(*game.rt);
    const long before = test_support::Allocations();
    for (auto _ : state) frames(2);
    const long after = test_support::Allocations();
    profile.End(*game.rt);
    state.SetItemsProcessed(state.iterations() * 2);
    state.counters["frames_per_iteration"] = 2;
    state.counters["allocs/frame"] = static_cast<double>(after - before) / std::max<double>(1, state.iterations() * 2.0);
}
BENCHMARK(BM_PlayerCharacterFrame)->Unit(benchmark::kMicrosecond);

// The real player walking left and right (turning every 90 frames) through a
// field of 100 living things; each frame every unstunned one takes a hit with
// knockback, and every 100th frame the player is hit too.
void BM_PlayerAmongHundredHitFrame(benchmark::State& state) {
    Game game;
    if (!game.player) {
        state.SkipWithError("no player character");
        return;
    }
    std::vector<combat::life::LifeBase*> targets;
    // West of the start, clear of the chest east of it.
    for (int i = 0; i < 100; ++i) targets.push_back(MakeTarget({-3.0f - (i % 10) * 1.2f, -6.0f + (i / 10) * 1.2f}));
    const std::string playerTag = "Player", enemyTag = "Enemy";
    auto& input = game.devices.input;
    input.QueueEvent(RawEvent::KeyUpEvent(Key::RightArrow));
    long frame = 0;
    float side = 1;
    auto step = [&] {
        if (frame % 90 == 0) {
            const bool right = (frame / 90) % 2 == 1;
            input.QueueEvent(RawEvent::KeyUpEvent(right ? Key::LeftArrow : Key::RightArrow));
            input.QueueEvent(RawEvent::KeyDownEvent(right ? Key::RightArrow : Key::LeftArrow));
        }
        ++frame;
        side = -side;
        for (combat::life::LifeBase* life : targets)
            if (!life->GetStunned()) life->TakeDamage(playerTag, 1, {side * 2, 0}, true, false);
        // The player's stun holds its walk, so it is hit every other second.
        if (frame % 100 == 0) game.player->TakeDamage(enemyTag, 1, {0, side * 2}, true, false);
        game.rt->Frame(engine::Time::kFixedDeltaTime);
    };
    float minX = 0, maxX = 0;
    for (int i = 0; i < 360; ++i) {  // warm: both ways walked, every stun run out
        step();
        const float x = game.player->transform().Position().x;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
    }
    test_support::FrameProfileReport profile(__func__);
    profile.Begin(*game.rt);
    const auto start = std::chrono::steady_clock::now();
    const long before = test_support::Allocations();
    for (auto _ : state) step();
    const long after = test_support::Allocations();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    profile.End(*game.rt);
    state.counters["allocs/frame"] = static_cast<double>(after - before) / std::max<double>(1, state.iterations());
    state.counters["frame_ms"] = ms / std::max<double>(1, static_cast<double>(state.iterations()));
    state.counters["goal_ms"] = 0.3;
    state.counters["walk_span"] = maxX - minX;  // how far the player got among them
}
BENCHMARK(BM_PlayerAmongHundredHitFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
