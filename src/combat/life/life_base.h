#pragma once
// LifeBase: the base of every living thing (the player character, enemies and
// bosses). It owns health, the one damage rule of the game, hit-stun with
// knockback, death, contact damage, movement by physics force with the
// slow-downs of sludge, ponds and fire, being pulled, and throwing the active
// item's tool.
//
// Subclasses override the engine callbacks for the creation step (Awake), the
// per-frame step (Update), the physics step (FixedUpdate) and the stay
// handlers, and call the base version first; the damage, death and movement
// steps are virtual too (see docs/combat.md).
#include <string>

#include "audio/fmod/fmod_audio.h"
#include "combat/life/flammable_controller.h"
#include "combat/life/radioactive_aura_controller.h"
#include "core/seams/player_character.h"
#include "engine/anim/animator.h"
#include "engine/base/math.h"
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/game_object.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/template.h"
#include "player/progress/active_item_object.h"
#include "player/progress/dynamic_sprite_controller.h"

namespace player::progress {
class TrinketObject;
}  // namespace player::progress

namespace combat::life {

// Where a thrown tool starts relative to its thrower, and how hard it flies.
struct ToolUserProperties {
    SPROUT_RECORD(ToolUserProperties)
public:
    static constexpr float force = 16.0f;  // impulse per unit of scale

    engine::Vec3 offset{0, 0.25f, 0};
    float thrustDistance = 0.25f;

    float GetForce(float scale) const { return scale * force; }
    engine::Vec3 GetOffset(float scale) const { return offset * scale; }
    float GetThrustDistance(float scale) const { return thrustDistance * scale; }

    static void Describe(engine::TypeBuilder<ToolUserProperties>& t) {
        t.Field("offset", &ToolUserProperties::offset).Field("thrustDistance", &ToolUserProperties::thrustDistance);
    }
};

class LifeBase : public engine::Component {
    SPROUT_COMPONENT(LifeBase)
public:
    static constexpr int SLUDGE_DAMAGE = 1;
    static constexpr float SLUDGE_TIME = 1.0f;
    static constexpr float SLUDGE_SPEED_MULTIPLIER = 0.5f;
    static constexpr float POND_SPEED_MULTIPLIER = 0.5f;
    static constexpr float FIRE_SPEED_MULTIPLIER = 0.125f;
    static constexpr float STUN_TIME = 0.5f;
    static constexpr float flipStretch = 0.75f;
    static constexpr float hurtStretchAmount = 0.5f;
    // How fast Move's push closes the gap to the target velocity, per second
    // and independent of the body's mass: at 50 Hz half the gap per step.
    static constexpr float MOVE_RESPONSE = 25.0f;

    // --- settings ---
    int health = 4;  // the maximum health
    bool invincible = false;
    bool hurtBySludge = false;
    float speed = 4;
    int contactDamage = 0;
    float contactKnockback = 0;
    const player::progress::ActiveItemObject* activeItemObject = nullptr;
    ToolUserProperties toolUserProperties;
    audio::fmod::FMODAudio damageAudio;
    engine::Ref<engine::render::SpriteRenderer> activeItemSpriteRenderer;
    engine::Ref<engine::anim::Animator> rippleAnimator;
    engine::Ref<engine::GameObject> trinketEffectRoot;
    const engine::Template* trinketEffectPrefab = nullptr;
    const engine::Template* toolPrefab = nullptr;
    const engine::Template* dialoguePopupPrefab = nullptr;
    const engine::Template* explosionPrefab = nullptr;

    // --- overridable steps (in the order of the original slots) ---
    // The current points: a raw read and write, no clamping. The player
    // character keeps its health in the player progress and overrides both.
    virtual int CurrentHealth() const { return currentHealthLocal; }
    virtual void CurrentHealth(int value) { currentHealthLocal = value; }
    void Awake() override;        // creation step
    void Update() override;       // per-frame step
    void FixedUpdate() override;  // physics step
    void OnCollisionStay2D(const engine::physics::Collision& collision) override;
    void OnTriggerStay2D(engine::physics::Collider& other) override;
    virtual void Heal(int amount);
    // The damage rule; true when the hit was accepted.
    virtual bool TakeDamage(const std::string& tag, int amount, engine::Vec2 knockback, bool hitstun, bool canKill);
    virtual void Die();
    virtual void DealContactDamage(LifeBase* target, float multiplier);
    // Called every physics step by the owner; input has length at most 1.
    virtual void Move(engine::Vec2 input, float multiplier);
    virtual void Knockback(engine::Vec2 vector);
    virtual void Hitstun(float stunTime);
    virtual void BreakHitstun();
    // Throws the active item's tool along `direction` (length 1); null when nothing was thrown.
    virtual core::seams::ThrownTool* UseTool(engine::Vec2 direction);

    // --- health ---
    int GetCurrentHealth() const { return CurrentHealth(); }
    int GetMaxHealth() const { return health; }
    void SetCurrentHealth(int amount);  // clamped to 0..health
    void SetMaxHealth(int amount);      // max(amount, 0); the current value stays
    bool GetDead() const { return dead; }
    void SetDead(bool value) { dead = value; }
    bool GetInvulnerable() const { return invulnerable; }
    void SetInvulnerable(bool value) { invulnerable = value; }
    bool GetInvincible() const { return invincible; }
    void SetInvincible(bool value) { invincible = value; }
    bool GetGod() const { return god; }
    void SetGod(bool value) { god = value; }
    bool GetStunResistant() const { return stunResistant; }
    void SetStunResistant(bool value) { stunResistant = value; }
    bool GetStunned() const { return stunned; }
    void SetStunned(bool value) { stunned = value; }
    bool GetBlockedDamage() const { return blockedDamage; }

    // --- contact damage ---
    void SetContactDamageValues(int damage, float knockback) {
        contactDamage = damage;
        contactKnockback = knockback;
    }

    // --- movement ---
    float GetSpeed() const { return speed; }
    void SetSpeed(float value) { speed = value; }
    engine::physics::Rigidbody2D* GetRB2D() const { return rb2d_.Get(); }
    // Called every frame by a pulling boss hand; nothing without a target.
    void PullTowards(engine::GameObject* target, float amount);
    // In a pond or sludge during the last physics step.
    bool InLiquid() const;
    bool InSludge() const { return inSludge; }
    bool InPond() const { return inPond; }
    // Degrees, 0 = up, clockwise.
    static float VectorToAngle(engine::Vec2 vector);

    // --- tools and items ---
    bool UsingTool() const;
    void NukeTool();
    core::seams::ThrownTool* GetCurrentTool() const;
    void SetActiveItemObject(const player::progress::ActiveItemObject* item);
    const player::progress::ActiveItemObject* GetActiveItemObject() const { return activeItemObject; }
    void SpawnTrinketEffect(const player::progress::TrinketObject* trinket);

    // --- accessors ---
    const audio::fmod::FMODAudio& GetDamageAudio() const { return damageAudio; }
    player::progress::DynamicSpriteController* GetDynamicSpriteController() const { return dynamicSprite_.Get(); }
    engine::render::SpriteRenderer* GetSpriteRenderer() const { return sprite_.Get(); }
    FlammableController* GetFlammableController() const { return flammable_.Get(); }
    bool IsRadioactive() const { return static_cast<bool>(aura_); }
    RadioactiveAuraController* GetRadioactiveAuraController() const { return aura_.Get(); }
    const engine::Template* GetDialoguePopupPrefab() const { return dialoguePopupPrefab; }
    engine::GameObject* GetTrinketEffectRoot() const { return trinketEffectRoot.Get(); }
    engine::render::SpriteRenderer* GetActiveItemSpriteRenderer() const { return activeItemSpriteRenderer.Get(); }
    // Remember the sprite's current facing so that no turn stretch follows.
    void ResetFlippedX();

    // Burning and not immune to fire.
    bool IsBurning() const;

    void HashState(engine::StateHasher& hasher) const override;
    static void Describe(engine::TypeBuilder<LifeBase>& t);

protected:
    // Run-time state.
    int currentHealthLocal = 0;
    bool stunned = false;
    bool dead = false;
    bool invulnerable = false;
    bool god = false;
    float sludgeTickTimer = 0;
    bool inSludge = false;
    bool inPond = false;
    engine::Vec2 pullMovement{};
    bool flippedX = false;
    bool stunResistant = false;
    bool blockedDamage = false;

    engine::Ref<engine::physics::Rigidbody2D> rb2d_;
    engine::Ref<engine::render::SpriteRenderer> sprite_;
    engine::Ref<player::progress::DynamicSpriteController> dynamicSprite_;
    engine::Ref<FlammableController> flammable_;
    engine::Ref<RadioactiveAuraController> aura_;
    engine::Ref<engine::GameObject> currentToolObject_;
    core::seams::ThrownTool* currentTool_ = nullptr;  // valid while currentToolObject_ lives
    // The liquid flags as the last Move found them (before clearing them).
    bool sludgeLastStep_ = false, pondLastStep_ = false;

    // A dying thing may blow up through a train trinket; bosses never do.
    virtual bool CanExplodeOnDeath() const;

private:
    int submergedId_ = -2, waterId_ = -2;  // ripple animator parameter ids, looked up once
};

}  // namespace combat::life
