#pragma once
// The way the recording bots walk from the meadow's start into the orchard,
// from a save with the watering can, the sword, the garden's hole filled and
// its bomb door open: through the grove into the garden, where the can burns
// the bramble and the teleporter crops carry the player over the river, then
// north through the open bomb door. An enemy in the player's path on the way
// is faced and struck (sword out first) until it is gone.
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math.h"
#include "engine/object/game_object.h"
#include "engine/runtime/runtime.h"
#include "key_bot.h"
#include "player/character/player_controller.h"
#include "scene_search.h"

namespace test_support {

class OrchardRouteBot : protected KeyBot {
protected:
    using KeyBot::KeyBot;

    // One leg of the way: walk to a point, then maybe press a key and wait.
    struct Leg {
        engine::Vec2 to;
        engine::input::Key press = engine::input::Key::None;
        int wait = 0;
        float doneAboveY = 1e9f;  // a teleport: done once the player is north of this
    };

    // The legs through `map` on the way to the orchard; empty off the way.
    // World positions: tile (c, r) is at (c + 0.5, -(r + 0.5)).
    static std::vector<Leg> LegsToOrchard(engine::Runtime& rt, const std::string& map) {
        using engine::input::Key;
        if (map == "demo_meadow") {
            // Up above the chests of the start's row, across, and into the north doorway.
            const engine::Vec2 door = Where(rt, "meadow_grove");
            return {{{5.5f, door.y - 2}}, {{door.x, door.y - 2}}, {{door.x, door.y + 1}}};
        }
        if (map == "demo_grove") {
            // Along the bottom, up the east side, into the upper doorway.
            const engine::Vec2 door = Where(rt, "grove_garden");
            const engine::Vec2 at = player::character::PlayerController::Connected()->transform().Position().xy();
            return {{{door.x - 1, at.y}}, {{door.x - 1, door.y}}, {{door.x + 1, door.y}}};
        }
        if (map == "demo_garden")
            return {
                {{15.3f, -7.5f}, Key::X, 300},  // across the filled hole; water the flame spot: the bramble burns
                {{18.5f, -7.7f}},
                {{19.5f, -9.1f}, Key::X, 20},  // the southern teleporter spot, from above
                {{20.5f, -8.6f}},
                {{20.5f, -7.65f}, Key::X, 90},            // the northern one, across the river
                {{19.5f, -10.6f}, Key::None, 30, -6.5f},  // into the southern crop: over the river
                {{19.2f, -4.4f}},
                {{19.2f, -2.0f}},
                {{20.5f, -2.0f}},
                {{20.5f, 1.0f}},  // the open bomb door to the orchard
            };
        return {};
    }

    // Steps along `legs`; false once they are walked.
    bool WalkLegs(engine::Vec2 at, const std::vector<Leg>& legs) {
        if (leg_ >= legs.size()) return false;
        const Leg& leg = legs[leg_];
        if (phase_ == 0) {
            if (at.y > leg.doneAboveY || GoTo(at, leg.to)) {
                Hold({});
                phase_ = 1;
                timer_ = 0;
            }
            return true;
        }
        Hold({});
        if (++timer_ == 8 && leg.press != engine::input::Key::None) Tap(leg.press);
        if (timer_ > 8 + leg.wait) {
            ++leg_;
            phase_ = 0;
            timer_ = 0;
        }
        return true;
    }
    // A new map: its legs start from the first.
    void RestartLegs() {
        leg_ = 0;
        phase_ = 0;
        timer_ = 0;
    }
    size_t LegIndex() const { return leg_; }

    // True while an enemy close by is being fought; the can is put back in
    // hand afterwards (a swap waits for the tool to come back).
    bool Defend(engine::Runtime& rt, engine::Vec2 at) {
        using engine::input::Key;
        engine::GameObject* enemy = nullptr;
        for (engine::Scene* scene : rt.Scenes())
            for (engine::GameObject* root : scene->roots())
                if (!enemy) enemy = NearEnemy(root, at);
        if (!enemy) {
            if (!swordOut_) return false;
            auto* player = player::character::PlayerController::Connected();
            const auto* item = player ? player->GetActiveItemObject() : nullptr;
            if (item && item->Name() == "active_watering") {
                swordOut_ = false;
                return false;
            }
            Hold({});
            if (++timer_ % 10 == 0) Tap(Key::S);
            return true;
        }
        if (!swordOut_) {
            Tap(Key::S);
            swordOut_ = true;
            return true;
        }
        const engine::Vec2 delta = enemy->transform().Position().xy() - at;
        std::vector<Key> face;
        if (std::fabs(delta.x) >= std::fabs(delta.y)) face.push_back(delta.x < 0 ? Key::LeftArrow : Key::RightArrow);
        else face.push_back(delta.y < 0 ? Key::DownArrow : Key::UpArrow);
        Hold(face);
        if (++timer_ % 12 == 0) Tap(Key::X);
        return true;
    }

    // Where the object of that name is; zero when there is none.
    static engine::Vec2 Where(engine::Runtime& rt, std::string_view name) {
        engine::GameObject* g = FindNamed(rt, name);
        return g ? g->transform().Position().xy() : engine::Vec2{};
    }

private:
    static engine::GameObject* NearEnemy(engine::GameObject* g, engine::Vec2 at) {
        if (!g->activeInHierarchy()) return nullptr;
        if (g->tag() == "Enemy" && (g->transform().Position().xy() - at).Length() < 1.3f) return g;
        for (engine::GameObject* child : g->children())
            if (engine::GameObject* hit = NearEnemy(child, at)) return hit;
        return nullptr;
    }

    size_t leg_ = 0;
    int phase_ = 0, timer_ = 0;  // walking and defending share the timer
    bool swordOut_ = false;
};

}  // namespace test_support
