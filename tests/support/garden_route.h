#pragma once
// The way the recording bots walk from the meadow's start to the crop garden:
// up above the chests on the start's row and across to the meadow's north
// doorway, then in the grove along the bottom, up the east side and into the
// upper east doorway.
#include <cmath>
#include <string>
#include <string_view>

#include "engine/base/math.h"
#include "engine/runtime/runtime.h"
#include "key_bot.h"
#include "scene_search.h"

namespace test_support {

class GardenRouteBot : protected KeyBot {
protected:
    using KeyBot::KeyBot;

    // Steers this frame when `map` is on the way; false in any other map.
    bool WalkToGarden(engine::Runtime& rt, const std::string& map, engine::Vec2 at) {
        if (map == "demo_meadow") {
            const engine::Vec2 door = Where(rt, "meadow_grove");
            if (std::abs(at.x - door.x) > 0.2f && at.y < door.y - 2.5f) GoTo(at, {at.x, door.y - 2});
            else if (std::abs(at.x - door.x) > 0.2f) GoTo(at, {door.x, at.y});
            else GoTo(at, {door.x, door.y + 1});
            return true;
        }
        if (map == "demo_grove") {
            const engine::Vec2 door = Where(rt, "grove_garden");
            if (at.y < door.y - 0.2f && at.x < door.x - 1.2f) GoTo(at, {door.x - 1, at.y});
            else if (at.y < door.y - 0.2f) GoTo(at, {door.x - 1, door.y});
            else GoTo(at, {door.x + 1, door.y});
            return true;
        }
        return false;
    }

    // Where the object of that name is; zero when there is none.
    static engine::Vec2 Where(engine::Runtime& rt, std::string_view name) {
        engine::GameObject* g = FindNamed(rt, name);
        return g ? g->transform().Position().xy() : engine::Vec2{};
    }
};

}  // namespace test_support
