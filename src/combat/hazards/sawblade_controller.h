#pragma once
// SawbladeController: the train trinket's saw blade, circling the player.
// The blade's hurt zone calls Cooldown() when it hits, which switches its
// collider off and tints it for cooldownTime.
#include "core/seams/combat_hazards.h"
#include "engine/base/math.h"
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"

namespace engine::physics {
class Collider;
}  // namespace engine::physics
namespace engine::render {
class SpriteRenderer;
}  // namespace engine::render

namespace combat::hazards {

class SawbladeController : public engine::Component, public core::seams::PlayerCompanion {
    SPROUT_COMPONENT(SawbladeController)
public:
    engine::Vec3 offset{};
    float speed = 128;  // degrees per second around the player
    float bladeSpeedMultipler = -4;
    float cooldownTime = 0.5f;
    engine::Color cooldownTint = engine::Color::White();
    engine::Ref<engine::GameObject> bladeTransform;
    engine::Ref<engine::physics::Collider> col2D;
    engine::Ref<engine::render::SpriteRenderer> bladeSpriteRenderer;
    engine::Ref<engine::GameObject> playerTransform;
    float cooldownTimer = 0;

    void Awake() override;
    void Update() override;
    void Setup(engine::GameObject* player) { playerTransform = player; }
    void SetFollowTarget(engine::GameObject* player) override { Setup(player); }
    void Cooldown();

    static void Describe(engine::TypeBuilder<SawbladeController>& t);
};

}  // namespace combat::hazards
