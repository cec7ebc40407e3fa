#pragma once
// Following the real game from map to map in "Main", for benchmarks and tests
// that boot the whole game: change the map, wait for it to be built, and pick
// the busiest of the demo world's first maps.
#include <span>
#include <string>

#include "app/host/game_host.h"
#include "core/base/loading_screen_type.h"
#include "core/hub/map_object.h"
#include "core/maps/change_map.h"
#include "core/maps/map_loader_controller.h"
#include "core/seams/core_maps.h"
#include "current_map.h"
#include "engine/object/game_object.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/asset.h"
#include "player/character/player_controller.h"

namespace test_support {

// A map and the spawner index to arrive by.
struct DemoMap {
    const char* index;
    const char* spawner;
};
inline constexpr DemoMap kFirstDemoMaps[] = {
    {"demo_meadow", "start"}, {"demo_grove", "meadow_grove"}, {"demo_barn", "grove_barn"}};

// No scene change under way, no loading scene, and the player is there.
inline bool MainSettled(engine::Runtime& rt) {
    return !core::seams::IsSceneLoading() && !rt.FindScene("Loading") &&
           player::character::PlayerController::Connected();
}

inline core::maps::MapLoaderController* MainMapLoader(engine::Runtime& rt) {
    engine::Scene* main = rt.FindScene("Main");
    if (!main) return nullptr;
    for (engine::GameObject* r : main->roots())
        if (auto* l = r->GetComponent<core::maps::MapLoaderController>()) return l;
    return nullptr;
}

inline int CountObjects(const engine::GameObject* go) {
    int n = 1;
    for (const engine::GameObject* child : go->children()) n += CountObjects(child);
    return n;
}

// Changes to the map (nothing when already there) and steps until it has
// settled; false when it did not come.
inline bool TravelTo(app::GameHost& host, const DemoMap& to) {
    engine::Runtime& rt = host.runtime();
    if (CurrentMapIndex() != to.index) {
        const auto* map = engine::Assets::Get<core::hub::MapObject>(to.index);
        if (!map || !core::maps::ChangeMap(map, to.spawner, core::base::LoadingScreenType::Fade, rt.FindScene("Main")))
            return false;
        host.Step();
    }
    for (int i = 0; i < 600 && !MainSettled(rt); ++i) host.Step();
    return CurrentMapIndex() == to.index && MainSettled(rt);
}

// Visits each map and ends on the one with the most objects; its root, or
// null when none could be reached. `objects` gets its object count.
inline engine::GameObject* TravelToBusiest(app::GameHost& host, std::span<const DemoMap> maps,
                                           int* objects = nullptr) {
    engine::Runtime& rt = host.runtime();
    const DemoMap* busiest = nullptr;
    int most = -1;
    for (const DemoMap& m : maps) {
        auto* loader = TravelTo(host, m) ? MainMapLoader(rt) : nullptr;
        engine::GameObject* root = loader ? loader->GetMapRoot() : nullptr;
        if (root && CountObjects(root) > most) {
            most = CountObjects(root);
            busiest = &m;
        }
    }
    if (!busiest || !TravelTo(host, *busiest)) return nullptr;
    if (objects) *objects = most;
    auto* loader = MainMapLoader(rt);
    return loader ? loader->GetMapRoot() : nullptr;
}

}  // namespace test_support
