#pragma once
// The wilds bot: from the meadow's start along the orchard route (the can
// burns the garden's bramble, the teleporter crops carry it over the river)
// into the wilds, where it swaps to the sword and beats the worm, the bunnies,
// the chicken and the cupcake, and picks up the cupcake's cherry. Shared by
// the wilds' golden replay and the chained playthrough, which start it from
// different saves. WILDS_BOT_TRACE=N prints its position every N frames.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "app/host/game_host.h"
#include "bot_host.h"
#include "core/seams/core_maps.h"
#include "current_map.h"
#include "engine/base/math.h"
#include "engine/input/keys.h"
#include "engine/object/game_object.h"
#include "orchard_route.h"
#include "player/character/player_controller.h"
#include "scene_search.h"

namespace test_support {

inline constexpr const char *kWildsCherryKey = "item_key_cherry_picked_up";
// The wilds' enemies the bot beats, in order (object names in the map).
inline constexpr const char *kWildsTargets[] = {"Worm", "BunnyA", "BunnyB",
                                                "Chicken", "Cupcake"};

class WildsBot : OrchardRouteBot {
  using Key = engine::input::Key;

public:
  explicit WildsBot(app::GameHost &host) : OrchardRouteBot(0.1f), host_(host) {}

  bool Step() {
    Decide();
    host_.Step();
    ++frame_;
    return !Finished() && frame_ < kMaxFrames;
  }
  bool Finished() const { return done_ && waited_ > 120; }
  int frame() const { return frame_; }
  std::string where() const {
    return map_ + " leg " + std::to_string(LegIndex()) + " target " +
           std::to_string(target_);
  }

private:
  static constexpr int kMaxFrames = 60 * 150;

  void Decide() {
    auto *player = player::character::PlayerController::Connected();
    if (!player || core::seams::IsSceneLoading()) {
      Hold({});
      return;
    }
    const engine::Vec2 at = player->transform().Position().xy();
    const std::string map = CurrentMapIndex();
    if (map != map_) {
      map_ = map;
      RestartLegs();
      timer_ = 0;
      legs_ = LegsOf(map);
    }
    if (std::getenv("WILDS_BOT_TRACE") &&
        frame_ % std::atoi(std::getenv("WILDS_BOT_TRACE")) == 0)
      std::printf("frame %d %s (%.2f, %.2f) leg %zu target %zu hp %d item %s\n",
                  frame_, map.c_str(), at.x, at.y, LegIndex(), target_,
                  player->CurrentHealth(),
                  player->GetActiveItemObject()
                      ? player->GetActiveItemObject()->Name().c_str()
                      : "-");
    if (map != "demo_wilds" && Defend(host_.runtime(), at))
      return;
    if (WalkLegs(at, legs_))
      return;
    if (map == "demo_wilds")
      Fight(at);
    else
      Hold({});
  }

  // The way through each map, in world positions (tile (c, r) is at (c + 0.5,
  // -(r + 0.5))).
  std::vector<Leg> LegsOf(const std::string &map) {
    if (std::vector<Leg> legs = LegsToOrchard(host_.runtime(), map);
        !legs.empty())
      return legs;
    if (map == "demo_orchard")
      return {{{6.5f, -5.0f}}, {{6.5f, 1.0f}}}; // straight north to the wilds
    if (map == "demo_wilds")
      return {{{15.5f, -17.0f}, Key::S, 20}}; // in, and the sword out
    return {};
  }

  // Close in on the next target, face it and swing; then pick up what it
  // dropped.
  void Fight(engine::Vec2 at) {
    while (target_ < std::size(kWildsTargets) &&
           !FindNamed(host_.runtime(), kWildsTargets[target_]))
      ++target_;
    if (target_ >= std::size(kWildsTargets)) {
      // The cherry: walk over it, then wait.
      engine::GameObject *cherry = FindNamed(host_.runtime(), "CupcakeCherry");
      if (cherry && !SaveFlag(kWildsCherryKey)) {
        GoTo(at, cherry->transform().Position().xy() + engine::Vec2{0, 0.3f});
        return;
      }
      Hold({});
      done_ = true;
      ++waited_;
      return;
    }
    engine::GameObject *enemy =
        FindNamed(host_.runtime(), kWildsTargets[target_]);
    const engine::Vec2 to =
        enemy->transform().Position().xy() + engine::Vec2{0, 0.3f};
    const engine::Vec2 delta = to - at;
    ++timer_;
    if (delta.Length() > 1.4f) {
      GoTo(at, to);
      return;
    }
    // Face it: the arrows towards it for a frame or two, then swing.
    std::vector<Key> face;
    if (std::fabs(delta.x) >= std::fabs(delta.y))
      face.push_back(delta.x < 0 ? Key::LeftArrow : Key::RightArrow);
    else
      face.push_back(delta.y < 0 ? Key::DownArrow : Key::UpArrow);
    Hold(face);
    if (timer_ % 12 == 0)
      Tap(Key::X);
  }

  app::GameHost &host_;
  std::string map_;
  std::vector<Leg> legs_;
  size_t target_ = 0;
  int frame_ = 0, timer_ = 0, waited_ = 0;
  bool done_ = false;
};

} // namespace test_support
