/*
 * Holds the declaration of one component that other code reaches from four sides: combat sees a
 * LifeBase, the progress a PlayerCharacter, poison a Poisonable and the spawner a PlayerArrival. A
 * caller that knows one of those types can act on the player without including this header, as
 * ToolController does when it looks for a Poisonable. Settings and run-time state are public
 * fields, while the animator parameters, toast keys and inventory subscriptions stay private.
 * Small state queries are answered inline from the fields.
 */
#pragma once
// PlayerController: the player character. A LifeBase that turns input into
// movement, facing, tool throws, a trip (a short dash on interact when there
// is nothing to interact with), quick swaps and the collections popup; picks
// up items and pickups; wears the hat; shows the prompts and one-time toasts;
// and keeps its health in PlayerManager, which carries it across maps. It
// connects itself to PlayerManager before its first frame.
#include <string>
#include <vector>

#include "audio/fmod/fmod_audio.h"
#include "combat/life/life_base.h"
#include "core/seams/core_popups.h"
#include "core/seams/player_character.h"
#include "core/seams/ui_messages.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "engine/render/gradient.h"
#include "engine/scene/template.h"
#include "player/progress/document_object.h"
#include "player/progress/inventory.h"
#include "player/progress/item_object.h"

namespace engine {
namespace anim {
// Names alone are enough for the handles and pointers below. A .cpp file that calls into one of
// these types includes its full header itself.
class Animator;
}
namespace render {
class ParticleSystem;
class SpriteRenderer;
class TrailRenderer;
}  // namespace render
}  // namespace engine

namespace player::character {

class PlayerController : public combat::life::LifeBase,
                         public core::seams::PlayerCharacter,
                         public core::seams::Poisonable,
                         public core::seams::PlayerArrival {
    SPROUT_COMPONENT(PlayerController)
public:
    // --- settings ---
    float swapSquashAmount = 0.5f;
    float hurtScreenShakeAmount = 0;
    float sleepTime = 2.5f;
    float kickTime = 0.5f;
    float kickScreenShakeAmount = 0;
    const progress::ItemObject* itemToMakeRadioactive = nullptr;
    float tripForce = 69;
    float tripCooldown = 1;
    float tripTimerAllowMovementMin = 1;
    engine::render::Gradient tripTrailGradientNormal, tripTrailGradientRadioactive;
    std::string boardToastIdentifier;
    const progress::DocumentObject* iiiUnlockedDocumentObject = nullptr;
    engine::Color poisonTint = engine::Color::White();
    float poisonTime = 1;
    float poisonTickTime = 0.25f;
    int poisonDamage = 2;
    core::seams::Prompt interactPrompt, tripPrompt, attackPrompt, swapPrompt;
    const engine::render::Sprite* interactSprite = nullptr;
    const engine::render::Sprite* tripSprite = nullptr;
    core::seams::Toast hatToast, boardToast, iiiToast, godToast, trainToast;
    audio::fmod::FMODAudio stepAudio, tripAudio, swapAudio;
    // The assets here are plain pointers that default to null, while objects and components of the
    // scene are held through Ref and read with Get().
    const engine::Template* deathPopupPrefab = nullptr;
    const engine::Template* getItemPopupPrefab = nullptr;
    const engine::Template* toastPopupPrefab = nullptr;
    const engine::Template* cloudyPrefab = nullptr;
    const engine::Template* sawbladePrefab = nullptr;
    const engine::Template* armedDronePrefab = nullptr;
    engine::Ref<engine::GameObject> extrasRootTransform;
    engine::Ref<engine::render::ParticleSystem> sleepParticleSystem, poisonParticleSystem;
    engine::Ref<engine::render::SpriteRenderer> hatSpriteRenderer, overlayHatSpriteRenderer, hairSpriteRenderer;
    engine::Ref<engine::render::TrailRenderer> trailRenderer;

    // --- run-time state ---
    engine::Vec2 input{}, inputAim{};
    bool inputAiming = false;
    // Starts as a unit vector to the right, so there is a usable direction before the first input.
    engine::Vec2 facing{1, 0};
    float sleepTimer = 0;
    bool kicking = false;
    engine::Ref<engine::GameObject> objectConfusingPlayer;
    bool knocked = false;
    float tripTimer = 0;
    bool queueHatToast = false;
    engine::Ref<engine::GameObject> scaredOfObject;
    bool showingInteract = false, showingAttack = false, showingSwap = false;
    bool timeFrozen = false;
    int interactBuffer = 0;
    // Being poisoned is nothing but poisonTimer above zero, as GetPoisoned shows. There is no
    // separate flag to keep in step with it.
    float poisonTimer = 0, poisonTickTimer = 0;
    engine::Ref<engine::GameObject> sawblade, drone;

    // The player character connected to PlayerManager, or null.
    static PlayerController* Connected();

    // --- LifeBase overrides ---
    int CurrentHealth() const override { return currentHealthLocal; }
    // The getter answers from the local copy and does not ask PlayerManager. Health written to the
    // manager alone is therefore not seen here until the local copy is set as well.
    void CurrentHealth(int value) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerStay2D(engine::physics::Collider& other) override;
    void OnDestroy() override;
    void Heal(int amount) override;
    // The result tells the caller whether the hit counted: ToolController adds its poison and
    // camera shake only on true. The knockback arrives as direction times strength, not as a unit
    // vector.
    bool TakeDamage(const std::string& tag, int amount, engine::Vec2 knockback, bool hitstun, bool canKill) override;
    void Hitstun(float stunTime) override;
    void BreakHitstun() override;
    void Die() override;

    // --- PlayerCharacter (the progress's view) ---
    bool IsDead() const override { return dead; }
    bool IsStunned() const override { return stunned; }
    void SetMaxHealthAndHeal(int maxHealth) override;

    // --- PlayerArrival (the spawner's view) ---
    void SetKnockedOut() override { KnockOut(); }
    void EntryWalk(engine::Vec2 direction) override;

    // --- operations ---
    void PickupItem(const progress::ItemObject* item, bool effect);
    void UnlockTrinket(const progress::TrinketObject* trinket);
    bool Quickswap(bool right);
    void RefreshVisuals();
    void HealHearts(int amount);
    void UpdateManagerHealth();
    // BombCropController::Kick calls this last, after it has checked that the player owns the
    // needed item and has set the bomb's roll. A refused kick never gets this far.
    void Kick();
    void StopKicking();
    void Trip();
    // A poisonous tool calls this right after TakeDamage has returned true, so the damage of the
    // hit has already been dealt when the poison begins.
    void Poison() override;
    void Walk(engine::Vec2 direction);
    bool NextToInteractable() const;
    // Passing null clears the reference, and the getter then returns null, so its callers must
    // check.
    void SetObjectConfusingPlayer(engine::GameObject* object) { objectConfusingPlayer = object; }
    engine::GameObject* GetObjectConfusingPlayer() const { return objectConfusingPlayer.Get(); }
    // Sets a flag and starts no timer, so the state lasts until something clears it, as UnKnockOut
    // does. The spawner's SetKnockedOut ends up here too.
    void KnockOut() { knocked = true; }
    void UnKnockOut() { knocked = false; }
    bool GetKnocked() const { return knocked; }
    // Replaces whatever was set before; a single object is remembered, and null clears it.
    void SetScaredObject(engine::GameObject* object) { scaredOfObject = object; }
    bool CanMove() const;
    engine::Vec2 GetInput() const { return input; }
    engine::Vec2 GetFacing() const { return facing; }
    bool GetTripping() const;
    bool GetKicking() const { return kicking; }
    bool GetSleeping() const;
    bool GetPoisoned() const { return poisonTimer > 0; }
    void ResetTrail();
    void Squash();
    void PlayStepAudio() { stepAudio.Play(); }

    // May be null: the player can run without an animator, in which case paramValues_ stands in
    // for its parameters.
    engine::anim::Animator* GetAnimator() const { return animator_.Get(); }

    void HashState(engine::StateHasher& hasher) const override;
    static void Describe(engine::TypeBuilder<PlayerController>& t);

private:
    // The values index paramIds_ and paramValues_, running from 0 for kRunning to 7 for kKnocked.
    // kParamCount must stay last, since its value, 8, is the size of both arrays.
    enum Param { kRunning, kKicking, kTripping, kSleeping, kScared, kHurt, kDead, kKnocked, kParamCount };
    void SetParam(Param p, bool value);
    bool GetParam(Param p) const;
    void UpdatePoison(float dt);
    void UpdateFacingVisuals();
    void ReadInput();
    void UpdateSleep(float dt, bool pressedSomething);
    void UpdatePrompts();
    void UpdateToasts();
    void UpdateScared();
    void SetTrailGradient(bool radioactive);
    bool PopupOpen() const;
    bool ShowToast(const core::seams::Toast& toast);
    void Subscribe();
    void Unsubscribe();

    engine::Ref<engine::anim::Animator> animator_;
    // One -1 for each parameter, meaning no id yet. If the enum grows, add another -1 here: an
    // entry left out would start as 0, which looks like a real id.
    int paramIds_[kParamCount] = {-1, -1, -1, -1, -1, -1, -1, -1};
    bool paramValues_[kParamCount] = {};  // mirrors without an animator (tests, bare templates)
    bool HasStartedPrompts() const { return promptsShown_; }
    bool promptsShown_ = false;
    bool subscribed_ = false;
    // Field order makes index 0 hatToast, 1 boardToast, 2 iiiToast, 3 godToast and 4 trainToast.
    // Moving those fields means moving the keys with them.
    std::vector<std::string> acknowledgedKeys_;  // of the five toasts, in field order
    // Each token is kept beside the inventory it belongs to, since a token alone does not say
    // where to remove it. The inventories outlive the player of a map, so a listener left on one
    // would call into a destroyed object.
    std::vector<std::pair<progress::Inventory*, engine::ListenerToken>> inventoryTokens_;
    // Looked up once: the progress and its inventories outlive every map.
    progress::Inventory* activeInventory_ = nullptr;
    // Null until the lookup has been made, like its two neighbours.
    progress::Inventory* keyInventory_ = nullptr;
    progress::Inventory* hatInventory_ = nullptr;
    void FindInventories();
    // Holds pointers to prompts, not copies, so a listed prompt must stay alive while the list is
    // in use. Emptying the vector keeps its memory, which spares an allocation in later frames.
    std::vector<const core::seams::Prompt*> prompts_;  // reused every frame
    engine::Ref<engine::GameObject> cloudy_;
};

}  // namespace player::character
