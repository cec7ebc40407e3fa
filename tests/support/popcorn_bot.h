#pragma once
// The popcorn's bot: from the meadow's start along the orchard route (the can
// in hand) and up the orchard's north-west bunker into the pen, where it takes
// the sword out and beats the popcorn by throwing along its row or column
// while keeping out of its way. Shared by the popcorn's golden replay and the
// chained playthrough, which start it from different saves.
// POPCORN_BOT_TRACE=N prints its position every N frames.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/host/game_host.h"
#include "bot_host.h"
#include "combat/bosses/popcorn_enemy_controller.h"
#include "core/seams/core_maps.h"
#include "current_map.h"
#include "engine/base/math.h"
#include "engine/input/keys.h"
#include "engine/object/game_object.h"
#include "orchard_route.h"
#include "player/character/player_controller.h"
#include "scene_search.h"

namespace test_support {

inline constexpr const char* kPopcornKilledKey = "boss_popcorn_killed";

class PopcornBot : OrchardRouteBot {
    using Key = engine::input::Key;

public:
    explicit PopcornBot(app::GameHost& host) : OrchardRouteBot(0.1f), host_(host) {}

    bool Step() {
        Decide();
        host_.Step();
        ++frame_;
        return !Finished() && frame_ < kMaxFrames;
    }
    bool Finished() const { return waited_ > 60; }
    int frame() const { return frame_; }
    std::string where() const { return map_ + " leg " + std::to_string(LegIndex()); }

private:
    static constexpr int kMaxFrames = 60 * 240;

    void Decide() {
        auto* player = player::character::PlayerController::Connected();
        if (!player || core::seams::IsSceneLoading()) {
            Hold({});
            return;
        }
        const engine::Vec2 at = player->transform().Position().xy();
        const std::string map = CurrentMapIndex();
        if (map != map_) {
            map_ = map;
            RestartLegs();
            legs_ = LegsToOrchard(host_.runtime(), map);
            if (map == "demo_orchard") {
                // Into the north-west bunker.
                const engine::Vec2 door = Where(host_.runtime(), "orchard_popcorn");
                legs_ = {{{at.x, -3.5f}}, {{door.x, -3.5f}}, {{door.x, door.y + 1}}};
            }
        }
        if (std::getenv("POPCORN_BOT_TRACE") && frame_ % std::atoi(std::getenv("POPCORN_BOT_TRACE")) == 0)
            std::printf("frame %d %s (%.2f, %.2f) leg %zu hp %d\n", frame_, map.c_str(), at.x, at.y, LegIndex(),
                        player->CurrentHealth());
        if (map == "demo_popcorn_arena") {
            Fight(*player, at);
            return;
        }
        if (Defend(host_.runtime(), at)) return;
        if (!WalkLegs(at, legs_)) Hold({});
    }

    void Fight(player::character::PlayerController& player, engine::Vec2 at) {
        ++beat_;
        engine::GameObject* boss = FindNamed(host_.runtime(), "EnemyPopcorn");
        auto* popcorn = boss ? boss->GetComponent<combat::bosses::PopcornEnemyController>() : nullptr;
        if (!popcorn || popcorn->GetDead()) {
            Hold({});
            if (SaveFlag(kPopcornKilledKey)) ++waited_;
            return;
        }
        const auto* item = player.GetActiveItemObject();
        if (!item || item->Name() != "active_sword") {
            Hold({});
            if (beat_ % 10 == 0) Tap(Key::S);
            return;
        }
        const engine::Vec2 body = popcorn->transform().Position().xy() + engine::Vec2{0, 0.6f};
        const engine::Vec2 d = body - at;
        if (std::getenv("POPCORN_BOT_TRACE") && frame_ % std::atoi(std::getenv("POPCORN_BOT_TRACE")) == 0)
            std::printf("  popcorn (%.2f, %.2f) hp %d\n", body.x, body.y, popcorn->GetCurrentHealth());
        if (d.Length() < 2.8f) {
            // Out of its way: away from it, along the side it is not coming from.
            engine::Vec2 away = d * (-1.0f / std::max(d.Length(), 0.01f));
            const engine::Vec2 dir{popcorn->spinDirection.x, popcorn->spinDirection.y};
            if (away.x * dir.x + away.y * dir.y > 0) away = engine::Vec2{-dir.y, dir.x} * (away.x * -dir.y + away.y * dir.x > 0 ? 1.0f : -1.0f);
            engine::Vec2 to = at + away * 2;
            to.x = std::clamp(to.x, 1.6f, 18.4f);
            to.y = std::clamp(to.y, -12.4f, -1.6f);
            GoTo(at, to);
            return;
        }
        // Face it along whichever line it is closer to and throw.
        std::vector<Key> face;
        if (std::fabs(d.y) < 0.8f) face.push_back(d.x < 0 ? Key::LeftArrow : Key::RightArrow);
        else if (std::fabs(d.x) < 0.8f) face.push_back(d.y < 0 ? Key::DownArrow : Key::UpArrow);
        if (!face.empty()) {
            Hold(face);
            if (beat_ % 8 == 0) Tap(Key::X);
            return;
        }
        // Onto its row or its column, whichever is nearer, keeping inside the pen.
        engine::Vec2 to = std::fabs(d.y) < std::fabs(d.x) ? engine::Vec2{at.x, body.y} : engine::Vec2{body.x, at.y};
        to.x = std::clamp(to.x, 1.6f, 18.4f);
        to.y = std::clamp(to.y, -12.4f, -1.6f);
        GoTo(at, to);
        if (beat_ % 30 == 0) Tap(Key::X);  // also moves a cutscene along
    }

    app::GameHost& host_;
    std::string map_;
    std::vector<Leg> legs_;
    int frame_ = 0, waited_ = 0, beat_ = 0;
};

}  // namespace test_support
