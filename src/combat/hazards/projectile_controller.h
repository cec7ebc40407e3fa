#pragma once
// ProjectileController: a bullet or thrown thing. Fired along its local x
// axis, it breaks destroyables it passes, hurts living things of other tags
// (never its own side), and dies on touching something solid or after its
// lifetime, leaving its poof.
#include "core/seams/combat_hazards.h"
#include "engine/base/math.h"
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "engine/scene/template.h"

namespace engine::render {
class SpriteRenderer;
}  // namespace engine::render
namespace engine::physics {
class Collider;
class Rigidbody2D;
}  // namespace engine::physics

namespace combat::hazards {

class ProjectileController : public engine::Component, public core::seams::EliteProjectile {
    SPROUT_COMPONENT(ProjectileController)
public:
    float force = 1;
    int damage = 1;
    float knockback = 1;
    float shakeAmount = 0.5f;
    bool destroyOnCollision = true;
    bool fireOnStart = true;
    float lifetime = 16;
    engine::Vec3 playerAimOffset{};
    const engine::Template* poofPrefab = nullptr;
    engine::Ref<engine::render::SpriteRenderer> spriteRenderer;
    bool poisonous = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(engine::physics::Collider& other) override;

    void Fire();
    void Die();
    // Turns the local x axis towards the player (plus playerAimOffset).
    void AimAtPlayer(const engine::GameObject* player);
    void AimAt(engine::Vec3 target);
    static float VectorToAngle(engine::Vec2 vector);
    void SetEliteValues(float damageMultiplier, engine::Color tintColor, float scaleMultiplier,
                        float forceMultiplier, bool poison) override;
    engine::render::SpriteRenderer* GetSpriteRenderer() const { return spriteRenderer.Get(); }
    bool GetFired() const { return fired_; }
    // How much of its lifetime has passed since firing, 0..1 (0 for a lifetime of 0 or less).
    float GetLifeRatio() const;

    void HashState(engine::StateHasher& hasher) const override;
    static void Describe(engine::TypeBuilder<ProjectileController>& t);

private:
    engine::Ref<engine::physics::Rigidbody2D> body_;
    bool fired_ = false;
    bool dying_ = false;
    float age_ = 0;
};

}  // namespace combat::hazards
