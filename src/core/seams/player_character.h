#pragma once
// Seams provided by player/character.
//   PlayerCharacter   implemented by PlayerController, which connects itself
//                     through PlayerManager::ConnectPlayer; called by PlayerManager.
//   PlayerArrival     object seam of PlayerController; called by PlayerSpawnerController
//                     on the player it created (knocked out, the entry walk).
//   InteractionPoint  object seam of InteractionController; called by the
//                     secret entrance to join the bubble's interact event.
//   ThrownTool        object seam of ToolController; called by LifeBase::UseTool
//                     on the tool it created.
//   Poisonable        object seam of PlayerController; called by LifeBase when an
//                     elite's touch poisons.
//   TrinketEffect     object seam of TrinketEffectController; called by LifeBase
//                     on the rising trinket picture it spawned.
#include <functional>
#include <string>

#include "core/base/seam.h"
#include "engine/base/math.h"

namespace engine {
class GameObject;
class Object;
}  // namespace engine

namespace player::progress {
struct ToolProperties;
class TrinketObject;
}  // namespace player::progress

namespace core::seams {

// The player character as the progress sees it.
class PlayerCharacter {
public:
    virtual ~PlayerCharacter() = default;
    virtual bool IsDead() const = 0;
    virtual bool IsStunned() const = 0;
    // A heart container was taken: the new maximum, with a full heal.
    virtual void SetMaxHealthAndHeal(int maxHealth) = 0;
};

// The player character as the spawner that creates it sees it. Without it
// the player just appears.
class PlayerArrival {
public:
    virtual ~PlayerArrival() = default;
    // The player arrives lying down.
    virtual void SetKnockedOut() = 0;
    // One frame of the entry walk: walk in `direction` and reset the horizontal flip.
    virtual void EntryWalk(engine::Vec2 direction) = 0;
};

// The interaction point (the bubble the player presses to interact).
class InteractionPoint {
public:
    virtual ~InteractionPoint() = default;
    // Calls `fn` on every interaction until `owner` is destroyed.
    virtual void AddInteractListener(std::function<void()> fn, const engine::Object* owner) = 0;
};

// The tool a thrower throws (LifeBase::UseTool creates the thrower's
// `toolPrefab` and hands the first component implementing this what it needs to fly).
class ThrownTool {
public:
    virtual ~ThrownTool() = default;
    // Called once, right after the tool object was created and placed (its
    // position, rotation about z and scale (s, s, 1) are already set, and its
    // sprite already flipped when it flies leftwards). `impulse` is the push
    // for its body, `tag` the thrower's tag (the tool takes it), `thrower` the
    // object that threw it.
    virtual void Setup(const player::progress::ToolProperties& properties, engine::Vec2 impulse,
                       const std::string& tag, engine::GameObject* thrower) = 0;
    // Elite throwers: damage multiplier, the thrower's tint and the poison
    // flag. The scale multiplier is informational: the tool's size already
    // follows the thrower's scale.
    virtual void SetEliteValues(float damageMultiplier, engine::Color tint, float scaleMultiplier, bool poison) = 0;
    // Removes the tool (its object) at once.
    virtual void Die() = 0;
};

// The player character's poison (an elite's touch poisons it).
class Poisonable {
public:
    virtual ~Poisonable() = default;
    virtual void Poison() = 0;
};

// The rising trinket picture on a spawned effect object.
class TrinketEffect {
public:
    virtual ~TrinketEffect() = default;
    virtual void Setup(const player::progress::TrinketObject* trinket) = 0;
};

}  // namespace core::seams

SPROUT_SEAM(PlayerCharacter, "player/character", "PlayerController")
SPROUT_OBJECT_SEAM(PlayerArrival, "player/character", "PlayerController")
SPROUT_OBJECT_SEAM(InteractionPoint, "player/character", "InteractionController")
SPROUT_OBJECT_SEAM(ThrownTool, "player/character", "ToolController")
SPROUT_OBJECT_SEAM(Poisonable, "player/character", "PlayerController")
SPROUT_OBJECT_SEAM(TrinketEffect, "player/character", "TrinketEffectController")
