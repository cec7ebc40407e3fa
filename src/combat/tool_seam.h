#pragma once
// The seam between a thrower (LifeBase::UseTool) and the tool it throws. The
// tool's component (ToolController) implements ThrownTool; UseTool creates the
// thrower's `toolPrefab`, finds the first component on the new object's root
// that implements ThrownTool and hands it what it needs to fly.
#include <string>

#include "engine/base/math.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace player {
struct ToolProperties;
}  // namespace player

namespace combat {

class ThrownTool {
public:
    virtual ~ThrownTool() = default;
    // Called once, right after the tool object was created and placed (its
    // position, rotation about z and scale (s, s, 1) are already set, and its
    // sprite already flipped when it flies leftwards). `impulse` is the push
    // for its body, `tag` the thrower's tag (the tool takes it), `thrower` the
    // object that threw it.
    virtual void Setup(const player::ToolProperties& properties, engine::Vec2 impulse, const std::string& tag,
                       engine::GameObject* thrower) = 0;
    // Elite throwers: damage multiplier, the thrower's tint and the poison
    // flag. The scale multiplier is informational: the tool's size already
    // follows the thrower's scale.
    virtual void SetEliteValues(float damageMultiplier, engine::Color tint, float scaleMultiplier, bool poison) = 0;
    // Removes the tool (its object) at once.
    virtual void Die() = 0;
};

}  // namespace combat
