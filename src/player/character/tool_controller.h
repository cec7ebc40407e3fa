#pragma once
// ToolController: the thrown tool of an active item. A short-lived circular
// hit area with a picture, flung by an impulse; it carries its thrower's tag
// and hurts each living thing of another tag once, on first touch.
#include <string>

#include "core/seams/player_character.h"
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "player/progress/active_item_object.h"

namespace engine {
namespace physics {
class Rigidbody2D;
class CircleCollider2D;
}  // namespace physics
namespace render {
class SpriteRenderer;
}  // namespace render
}  // namespace engine

namespace player::character {

class ToolController : public engine::Component, public core::seams::ThrownTool {
    SPROUT_COMPONENT(ToolController)
public:
    // --- settings and state ---
    const progress::ToolProperties* toolProperties = nullptr;  // the thrower's item's, set by Setup
    float damageMultiplier = 1;
    bool poisonous = false;

    void Awake() override;
    void OnTriggerEnter2D(engine::physics::Collider& other) override;

    void Setup(const progress::ToolProperties& properties, engine::Vec2 impulse, const std::string& tag,
               engine::GameObject* thrower) override;
    void SetEliteValues(float multiplier, engine::Color tint, float scaleMultiplier, bool poison) override;
    void Die() override;

    bool GetPries() const { return toolProperties && toolProperties->Pries; }
    const progress::ToolProperties* GetToolProperties() const { return toolProperties; }
    // A player's tool: Damage × the options' damage modifier; otherwise ceiling(multiplier × Damage).
    int GetDamage() const;
    engine::GameObject* GetThrower() const { return thrower_.Get(); }

    void HashState(engine::StateHasher& hasher) const override;
    static void Describe(engine::TypeBuilder<ToolController>& t) {
        t.Field("damageMultiplier", &ToolController::damageMultiplier).Field("poisonous", &ToolController::poisonous);
    }

private:
    engine::Ref<engine::render::SpriteRenderer> sprite_;
    engine::Ref<engine::physics::Rigidbody2D> body_;
    engine::Ref<engine::physics::CircleCollider2D> collider_;
    engine::Ref<engine::GameObject> thrower_;
};

}  // namespace player::character
