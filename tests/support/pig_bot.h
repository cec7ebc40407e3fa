#pragma once
// The king pig's bot: from the meadow's start through the grove into the
// garden and up its northern bunker into the sty, where it beats the pig
// (throwing the sword while it focuses, stepping aside when it charges) and
// picks up the crown. Shared by the pig's golden replay and the chained
// playthrough, which start it from different saves. BOSS_BOT_TRACE=N prints
// its position every N frames.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/host/game_host.h"
#include "bot_host.h"
#include "combat/bosses/pig_enemy_controller.h"
#include "core/seams/core_maps.h"
#include "current_map.h"
#include "engine/base/math.h"
#include "engine/input/keys.h"
#include "engine/object/game_object.h"
#include "engine/scene/asset.h"
#include "garden_route.h"
#include "player/character/player_controller.h"
#include "player/progress/player_manager.h"
#include "scene_search.h"

namespace test_support {

inline constexpr const char* kPigKilledKey = "boss_pig_killed";

inline bool HoldsCrown() {
    auto* progress = player::progress::PlayerManager::Instance();
    const auto* crown = engine::Assets::Get<player::progress::ItemObject>("key_crown");
    return progress && crown && progress->InventoryContainsItem(crown);
}

class BossBot : GardenRouteBot {
    using Key = engine::input::Key;

public:
    explicit BossBot(app::GameHost& host) : GardenRouteBot(0.1f), host_(host) {}

    bool Step() {
        Decide();
        host_.Step();
        ++frame_;
        return !Finished() && frame_ < kMaxFrames;
    }
    bool Finished() const { return waited_ > 60; }
    int frame() const { return frame_; }

private:
    static constexpr int kMaxFrames = 60 * 180;

    void Decide() {
        auto* player = player::character::PlayerController::Connected();
        if (!player || core::seams::IsSceneLoading()) {
            Hold({});
            return;
        }
        const engine::Vec2 at = player->transform().Position().xy();
        const std::string map = CurrentMapIndex();
        if (std::getenv("BOSS_BOT_TRACE") && frame_ % std::atoi(std::getenv("BOSS_BOT_TRACE")) == 0)
            std::printf("frame %d %s (%.2f, %.2f) hp %d\n", frame_, map.c_str(), at.x, at.y, player->CurrentHealth());
        if (WalkToGarden(host_.runtime(), map, at)) return;
        if (map == "demo_garden") {
            // North of the melon spot and south of the chest, then up into the sty's bunker.
            const engine::Vec2 door = Where(host_.runtime(), "garden_pig");
            if (at.x < 1.4f) GoTo(at, {1.5f, at.y});
            else if (at.y < -4.6f && std::abs(at.x - door.x) > 0.2f) GoTo(at, {at.x, -4.5f});
            else if (std::abs(at.x - door.x) > 0.2f) GoTo(at, {door.x, -4.5f});
            else GoTo(at, {door.x, door.y + 1});
            return;
        }
        if (map == "demo_pig_arena") Fight(at);
        else Hold({});
    }

    void Fight(engine::Vec2 at) {
        engine::GameObject* boss = FindNamed(host_.runtime(), "EnemyPigBoss");
        auto* pig = boss ? boss->GetComponent<combat::bosses::PigEnemyController>() : nullptr;
        if (!pig || pig->GetDead()) {
            // The fight is over: pick up the crown once the burst has gone.
            // Along the open row between the pillars, then up to it.
            if (engine::GameObject* crown = FindNamed(host_.runtime(), "RewardCrown")) {
                const engine::Vec2 to = crown->transform().Position().xy();
                if (std::abs(at.x - to.x) > 0.2f && std::abs(at.y + 6.8f) > 0.2f) GoTo(at, {at.x, -6.8f});
                else if (std::abs(at.x - to.x) > 0.2f) GoTo(at, {to.x, -6.8f});
                else GoTo(at, to);
            } else {
                Hold({});
            }
            if (SaveFlag(kPigKilledKey) && HoldsCrown()) ++waited_;
            return;
        }
        const engine::Vec2 d = pig->transform().Position().xy() - at;
        if (std::getenv("BOSS_BOT_TRACE") && frame_ % std::atoi(std::getenv("BOSS_BOT_TRACE")) == 0)
            std::printf("  pig (%.2f, %.2f) hp %d charging %d confused %d\n", pig->transform().Position().x,
                        pig->transform().Position().y, pig->GetCurrentHealth(), pig->GetCharging(), pig->GetConfused());
        const float distance = d.Length();
        if (pig->GetCharging() && distance < 5) {
            // Sideways to the charge, towards the roomier side.
            const engine::Vec2 aim = pig->rageAim;
            engine::Vec2 side{-aim.y, aim.x};
            const engine::Vec2 centre{10, -7};
            if ((centre - at).x * side.x + (centre - at).y * side.y < 0) side = side * -1.0f;
            GoTo(at, at + side);
            return;
        }
        // Stand on the pig's row, close while it is dazed, farther while it focuses,
        // face it and throw.
        const engine::Vec2 body = pig->transform().Position().xy() + engine::Vec2{0, 0.4f};
        const float side = at.x < body.x ? -1.0f : 1.0f;
        const float reach = pig->GetConfused() ? 1.6f : 3.0f;
        engine::Vec2 spot = body + engine::Vec2{side * reach, 0};
        if (spot.x < 1.6f || spot.x > 18.4f) spot = body + engine::Vec2{-side * reach, 0};
        if (!GoTo(at, spot) && std::abs(at.y - spot.y) > 0.3f) return;
        if (++beat_ % 12 == 0) {
            Tap(Key::X);
        } else if (beat_ % 12 > 8) {
            Hold({body.x > at.x ? Key::RightArrow : Key::LeftArrow});
        }
    }

    app::GameHost& host_;
    int frame_ = 0, waited_ = 0, beat_ = 0;
};

}  // namespace test_support
