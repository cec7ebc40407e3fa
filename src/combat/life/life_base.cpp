/*
 * Handles health, hits, stun, movement and tool use for a living thing. A hit enters through
 * TakeDamage, which lowers health and may start Hitstun; when that timer ends, BreakHitstun either
 * frees the thing or calls Die, so death by damage comes after a stun. Trigger contacts raise the
 * sludge and pond flags, which Move uses for speed and then shifts into last-step copies. One
 * thrown tool can exist at a time, and a stunning hit removes it.
 */
#include "combat/life/life_base.h"

#include <algorithm>
#include <cmath>

#include "combat/life/flammable_controller.h"
#include "combat/life/radioactive_aura_controller.h"
#include "core/seams/player_character.h"
#include "core/seams/train_run.h"
#include "engine/anim/animator.h"
#include "engine/base/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/runtime/state_hash.h"
#include "engine/time/time.h"
#include "input/devices/device_manager.h"
#include "player/progress/active_item_object.h"
#include "player/progress/dynamic_sprite_controller.h"
#include "player/progress/player_manager.h"
#include "player/progress/trinket_object.h"

namespace combat::life {

using engine::Vec2;
using engine::Vec3;
using engine::physics::ForceMode2D;
using engine::physics::Rigidbody2D;

SPROUT_REGISTER_RECORD(ToolUserProperties)
SPROUT_REGISTER_COMPONENT(LifeBase, engine::Component)

namespace {
// Hitstun schedules and cancels its timer under this one key.
constexpr std::string_view kBreakHitstun = "BreakHitstun";

LifeBase* LifeOf(engine::GameObject* object) {
    return object ? object->GetComponent<LifeBase>() : nullptr;
}
}  // namespace

// The strings are the names by which data refers to these members, so renaming one breaks the data
// that uses it.
void LifeBase::Describe(engine::TypeBuilder<LifeBase>& t) {
    t.Field("health", &LifeBase::health)
        .Field("invincible", &LifeBase::invincible)
        .Field("hurtBySludge", &LifeBase::hurtBySludge)
        .Field("speed", &LifeBase::speed)
        .Field("contactDamage", &LifeBase::contactDamage)
        .Field("contactKnockback", &LifeBase::contactKnockback)
        .Field("activeItemObject", &LifeBase::activeItemObject)
        .Field("toolUserProperties", &LifeBase::toolUserProperties)
        .Field("damageAudio", &LifeBase::damageAudio)
        .Field("activeItemSpriteRenderer", &LifeBase::activeItemSpriteRenderer)
        .Field("rippleAnimator", &LifeBase::rippleAnimator)
        .Field("trinketEffectRoot", &LifeBase::trinketEffectRoot)
        .Field("trinketEffectPrefab", &LifeBase::trinketEffectPrefab)
        .Field("toolPrefab", &LifeBase::toolPrefab)
        .Field("dialoguePopupPrefab", &LifeBase::dialoguePopupPrefab)
        .Field("explosionPrefab", &LifeBase::explosionPrefab)
        .Method("Die", &LifeBase::Die)
        .Method("BreakHitstun", &LifeBase::BreakHitstun)
        .Method("NukeTool", &LifeBase::NukeTool)
        .Method("Heal", &LifeBase::Heal)
        .Method("ResetFlippedX", &LifeBase::ResetFlippedX);
}

// --- creation, frame and physics steps ---

void LifeBase::Awake() {
    engine::GameObject* go = gameObject();
    rb2d_ = go->GetComponent<Rigidbody2D>();
    sprite_ = go->GetComponentInChildren<engine::render::SpriteRenderer>(true);
    dynamicSprite_ = go->GetComponentInChildren<player::progress::DynamicSpriteController>(true);
    flammable_ = go->GetComponentInChildren<FlammableController>(true);
    aura_ = go->GetComponentInChildren<RadioactiveAuraController>(true);
    // Start from the sprite's present facing, or the first Update could take it for a turn and
    // play the stretch.
    if (sprite_) flippedX = sprite_->flipX;
    CurrentHealth(health);
}

void LifeBase::Update() {
    // The held item is hidden while its thrown tool exists and shows again once the tool is gone.
    if (auto* held = activeItemSpriteRenderer.Get())
        held->sprite = (!UsingTool() && activeItemObject) ? activeItemObject->Sprite : nullptr;
    if (auto* sprite = sprite_.Get(); sprite && sprite->flipX != flippedX) {
        if (auto* feedback = dynamicSprite_.Get()) feedback->Stretch(flipStretch);
        flippedX = sprite->flipX;
    }
    // May run far below zero; only the test for zero or less matters, so the first sludge contact
    // after a long break hurts at once.
    sludgeTickTimer -= engine::Time::deltaTime();
}

void LifeBase::FixedUpdate() {
    Rigidbody2D* rb = rb2d_.Get();
    engine::anim::Animator* ripple = rippleAnimator.Get();
    if (!rb || !ripple || !rb->IsAwake()) return;
    // -2 means the parameters have not been looked up yet. An id still negative after the lookup
    // skips its SetBool below.
    if (submergedId_ == -2) {
        submergedId_ = ripple->FindParameter("Submerged");
        waterId_ = ripple->FindParameter("Water");
    }
    // Last step's flags count too, because Move clears the current ones; without them the ripple
    // would depend on whether Move or this ran first.
    const bool pond = inPond || pondLastStep_;
    const bool submerged = pond || inSludge || sludgeLastStep_;
    if (submergedId_ >= 0) ripple->SetBool(submergedId_, submerged);
    // Touched only while submerged, so the last kind of liquid stays set after leaving. When pond
    // and sludge overlap, pond wins.
    if (submerged && waterId_ >= 0) ripple->SetBool(waterId_, pond);
}

void LifeBase::OnCollisionStay2D(const engine::physics::Collision& collision) {
    // A stunned or dead body does no harm by touch.
    if (contactDamage <= 0 || dead || stunned) return;
    engine::GameObject* other = collision.gameObject();
    // Things with the same tag do not hurt each other by touch.
    if (!other || other->CompareTag(gameObject()->tag())) return;
    // Raised for as long as the touch lasts; a target stunned by the first hit refuses the rest
    // until its stun ends.
    if (LifeBase* life = LifeOf(other)) DealContactDamage(life, 1);
}

void LifeBase::OnTriggerStay2D(engine::physics::Collider& other) {
    engine::GameObject* object = other.gameObject();
    if (!object) return;
    if (contactDamage > 0 && !dead && !stunned) {
        // A living thing's trigger may sit on a child of its body.
        engine::GameObject* owner = object;
        LifeBase* life = LifeOf(owner);
        if (!life && other.attachedRigidbody()) {
            owner = other.attachedRigidbody()->gameObject();
            life = LifeOf(owner);
        }
        // The body's owner may be this very object, or one of the same tag, so both are ruled out
        // after the lookup.
        if (life && life != this && !owner->CompareTag(gameObject()->tag())) DealContactDamage(life, 1);
    }
    if (object->CompareTag("Sludge")) {
        inSludge = true;
        if (auto* f = flammable_.Get()) f->PutOutFire();
        if (hurtBySludge && sludgeTickTimer <= 0) {
            // Restarted before the hit and whatever its outcome, so a refused hit also waits a
            // full SLUDGE_TIME.
            sludgeTickTimer = SLUDGE_TIME;
            // No knockback and no hit-stun, so wading through sludge does not freeze the victim,
            // though it can kill.
            TakeDamage("Sludge", SLUDGE_DAMAGE, {}, false, true);
        }
    } else if (object->CompareTag("Pond")) {
        if (auto* f = flammable_.Get()) f->PutOutFire();
        inPond = true;
    }
}

// --- health ---

void LifeBase::SetCurrentHealth(int amount) { CurrentHealth(std::clamp(amount, 0, std::max(health, 0))); }

// Current health is left alone here. With 10 health and the maximum lowered to 6, the next hit of
// 1 gives 9, which TakeDamage then caps to 6.
void LifeBase::SetMaxHealth(int amount) { health = std::max(amount, 0); }

// The clamp in SetCurrentHealth stops overhealing: 5 of 6 health healed by 3 ends at 6.
void LifeBase::Heal(int amount) { SetCurrentHealth(CurrentHealth() + amount); }

// `tag` names the side the hit comes from, and a victim carrying that tag refuses it. Returns
// false only when the hit is refused; a hit blocked by the shield or taken in god mode still
// returns true and still gives its feedback and stun.
bool LifeBase::TakeDamage(const std::string& tag, int amount, Vec2 knockback, bool hitstun, bool canKill) {
    engine::GameObject* go = gameObject();
    // The stun check also covers the time between a lethal hit and Die, so a dying thing cannot be
    // hit again.
    if (invincible || go->CompareTag(tag) || stunned || amount <= 0 || dead || invulnerable) return false;

    core::seams::TrainRules* train = core::base::Seam<core::seams::TrainRules>::Get();
    if (!god) {
        // A blocked hit costs no health, but the sound, flash and knockback below still follow.
        if (train && go->CompareTag("Player") && train->ShouldPlayerSkipDamage()) {
            SpawnTrinketEffect(train->GetTrinket(core::seams::TrainTrinket::RiotShield));
            blockedDamage = true;
        } else {
            const int cap = std::max(health, 0);
            const int next = CurrentHealth() - amount;
            // A hit that may not kill stops at 1. With 3 health and 5 damage, the result is 0 when
            // canKill is set and 1 otherwise.
            int value = canKill ? std::max(next, 0) : (next <= 0 ? 1 : next);
            CurrentHealth(std::min(value, cap));
            blockedDamage = false;
            // Only a direct player hit that leaves the enemy alive can ignite it. Burn damage
            // arrives with the tag "Fire", so it does not roll for combustion again.
            if (train && CurrentHealth() > 0 && tag == "Player" && go->CompareTag("Enemy") &&
                train->ShouldEnemyCombust()) {
                if (auto* f = flammable_.Get()) f->SetOnFire();
                SpawnTrinketEffect(train->GetTrinket(core::seams::TrainTrinket::Lighter));
            }
        }
    }

    if (!damageAudio.IsEmpty(false)) damageAudio.Play();
    if (auto* feedback = dynamicSprite_.Get()) {
        feedback->Flash();
        feedback->Stretch(hurtStretchAmount);
    }

    // Zero health stuns even a stun-resistant thing or a hit without hit-stun, because
    // BreakHitstun is what turns zero health into Die. Skipping the stun here would leave the
    // victim at zero health without dying.
    if (CurrentHealth() == 0 || (hitstun && !stunResistant)) {
        NukeTool();
        // The push lasts because Move applies no steering force while the stun set next is active.
        Knockback(knockback);
        Hitstun(STUN_TIME);
    }
    return true;
}

bool LifeBase::CanExplodeOnDeath() const { return true; }

// Marks the thing dead and applies the trinket effects of an enemy's death. It does not destroy
// the object, and on the way from BreakHitstun `stunned` stays set.
void LifeBase::Die() {
    if (auto* f = flammable_.Get()) f->PutOutFire();
    dead = true;
    engine::GameObject* go = gameObject();
    core::seams::TrainRules* train = core::base::Seam<core::seams::TrainRules>::Get();
    // From here on only enemies matter, and only when train rules are present.
    if (!train || !go->CompareTag("Enemy")) return;
    if (train->ShouldPlayerHeal()) {
        player::progress::PlayerManager* progress = player::progress::PlayerManager::Instance();
        if (auto* life = progress ? dynamic_cast<LifeBase*>(progress->GetConnectedPlayer()) : nullptr) {
            life->Heal(train->GetPlasticFangsHeal());
            life->SpawnTrinketEffect(train->GetTrinket(core::seams::TrainTrinket::PlasticFangs));
        }
    }
    // The explosion becomes a sibling of the dead enemy, not its child, so it does not depend on
    // that object staying alive.
    if (CanExplodeOnDeath() && train->ShouldEnemyExplode() && explosionPrefab)
        engine::Instantiate(explosionPrefab, transform().Position(), {}, go->parent());
}

void LifeBase::Hitstun(float stunTime) {
    stunned = true;
    // Drops an earlier timer so the newest stun decides the end. A 0.5 s stun restarted after 0.2
    // s ends at 0.7 s, not 0.5 s.
    CancelInvoke(kBreakHitstun);
    // The lambda makes a virtual call, so a derived class's BreakHitstun runs when the time is up.
    Invoke([this] { BreakHitstun(); }, stunTime, kBreakHitstun);
}

void LifeBase::BreakHitstun() {
    // Health is read when the stun ends, so a thing healed above zero during its stun survives.
    if (CurrentHealth() == 0)
        Die();
    else
        stunned = false;
}

void LifeBase::Knockback(Vec2 vector) {
    if (Rigidbody2D* rb = rb2d_.Get()) rb->AddForce(vector, ForceMode2D::Impulse);
}

// --- contact damage ---

void LifeBase::DealContactDamage(LifeBase* target, float multiplier) {
    if (!target) return;
    Vec2 delta = target->transform().Position().xy() - transform().Position().xy();
    const float length = delta.Length();
    // Two bodies at the same spot give no direction; the zero vector avoids a division by zero and
    // the hit lands without knockback.
    Vec2 direction = length < 0.00001f ? Vec2{} : delta * (1.0f / length);
    // Rounded up, so a fractional multiplier does not lose damage: 3 times 0.5 is 1.5 and deals 2.
    const int amount = static_cast<int>(std::ceil(static_cast<float>(contactDamage) * multiplier));
    // The hit carries this object's own tag, which is what lets TakeDamage tell friend from foe.
    target->TakeDamage(gameObject()->tag(), amount, direction * contactKnockback, true, true);
}

// --- movement ---

void LifeBase::Move(Vec2 input, float multiplier) {
    // Steers towards `input` times speed. It must run once per physics step even with zero input,
    // since that is what brakes the body and what clears the liquid flags.
    Rigidbody2D* rb = rb2d_.Get();
    if (rb && !stunned && !dead) {
        // The multipliers stack, so a burning thing in both sludge and a pond gets all three.
        float target = speed * multiplier * (IsBurning() ? FIRE_SPEED_MULTIPLIER : 1.0f);
        if (inSludge) target *= SLUDGE_SPEED_MULTIPLIER;
        if (inPond) target *= POND_SPEED_MULTIPLIER;
        const Vec2 velocity = rb->velocity();
        // A force mode push whose Δv closes a fixed share of the gap each step,
        // whatever the body's mass.
        rb->AddForce((input * target - velocity) * (rb->mass() * MOVE_RESPONSE), ForceMode2D::Force);
        // Pulls gathered since the last move go straight into the velocity and are then cleared,
        // so each counts once.
        if (pullMovement.x != 0 || pullMovement.y != 0) rb->SetVelocity(velocity + pullMovement);
        pullMovement = {};
    }
    // Done for stunned and dead things as well. The trigger callbacks raise the flags again while
    // contact lasts, so leaving the liquid shows up after the next step.
    sludgeLastStep_ = inSludge;
    pondLastStep_ = inPond;
    inSludge = false;
    inPond = false;
}

void LifeBase::PullTowards(engine::GameObject* target, float amount) {
    if (!target) return;
    Vec2 delta = target->transform().Position().xy() - transform().Position().xy();
    const float length = delta.Length();
    if (length < 0.00001f) return;
    // Dividing by the length makes the pull independent of distance. For a delta of (3, 4), amount
    // 10 and a 0.02 s frame, it adds (0.12, 0.16), which has length 0.2.
    pullMovement += delta * (engine::Time::deltaTime() * amount / length);
}

// Checks both steps, so the answer is the same whether Move has already cleared the current flags
// or not.
bool LifeBase::InLiquid() const { return inSludge || inPond || sludgeLastStep_ || pondLastStep_; }

float LifeBase::VectorToAngle(Vec2 vector) {
    // Degrees clockwise from up: (0, 1) gives 0, (1, 0) gives 90, (0, -1) gives 180, and (-1, 0)
    // gives -90, which becomes 270.
    float degrees = std::atan2(vector.x, vector.y) * 57.29578f;
    if (vector.x < 0) degrees += 360;
    return degrees;
}

bool LifeBase::IsBurning() const {
    FlammableController* f = flammable_.Get();
    // An immune thing can carry a lit flame without counting as burning, so its speed stays
    // unchanged.
    return f && f->IsOnFire() && !f->IsImmune();
}

// --- tools and items ---

bool LifeBase::UsingTool() const {
    engine::GameObject* tool = currentToolObject_.Get();
    // A tool already being destroyed no longer blocks the next throw.
    return tool && !tool->IsDestroying();
}

// The raw tool pointer is handed out only while its object lives.
core::seams::ThrownTool* LifeBase::GetCurrentTool() const { return UsingTool() ? currentTool_ : nullptr; }

void LifeBase::NukeTool() {
    if (core::seams::ThrownTool* tool = GetCurrentTool()) tool->Die();
    currentToolObject_.Reset();
    currentTool_ = nullptr;
}

// Throws the active item as a new tool and returns it, or null when a tool is still out, the
// template or item is not set, or the template has no tool component.
core::seams::ThrownTool* LifeBase::UseTool(Vec2 direction) {
    if (UsingTool() || !toolPrefab || !activeItemObject) return nullptr;
    Rigidbody2D* rb = rb2d_.Get();
    if (rb) rb->SetVelocity({});

    // Turns the direction into a z rotation where right is 0, up is 90, left is 180 and down is
    // -90. For left, atan2 gives -90, plus 360 is 270, minus 90 is 180.
    float angle = std::atan2(direction.x, -direction.y) * engine::kRad2Deg;
    if (direction.x < 0) angle += 360;
    angle -= 90;

    // A mirrored thrower (negative x scale) still throws forwards.
    const float s = std::fabs(transform().LocalScale().x);
    const Vec3 position = transform().Position() + Vec3(direction * toolUserProperties.GetThrustDistance(s)) +
                          toolUserProperties.GetOffset(s);
    engine::GameObject* object = engine::Instantiate(toolPrefab, position, {0, 0, angle});
    if (!object) return nullptr;
    core::seams::ThrownTool* tool = core::base::FindOn<core::seams::ThrownTool>(object);
    if (!tool) {
        engine::log::Error("UseTool: the tool template '" + toolPrefab->name() + "' has no tool component");
        // Without a tool component nothing would track the new object, so it is removed here.
        engine::GameObject::Destroy(object);
        return nullptr;
    }
    object->transform().SetLocalScale({s, s, 1});
    // Angles above 90 point left, where the rotation would turn the sprite upside down; flipping y
    // sets it upright.
    if (angle > 90)
        if (auto* sprite = object->GetComponentInChildren<engine::render::SpriteRenderer>(true)) sprite->flipY = true;
    // Recorded before Setup, so code that Setup reaches already sees the tool as in use.
    currentToolObject_ = object;
    currentTool_ = tool;
    // The tool gets the thrower's tag, which lets its hits be matched against the victim's side.
    tool->Setup(activeItemObject->ToolProperties, direction * toolUserProperties.GetForce(s), gameObject()->tag(),
                gameObject());

    // Food heals at the moment of the throw. In the train it does not heal and a dialogue is shown
    // instead.
    if (activeItemObject->HealAmount > 0) {
        if (core::seams::TrainRules* train = core::base::Seam<core::seams::TrainRules>::Get(); train && train->IsInTrain())
            train->ShowNoFoodDialogue();
        else
            Heal(activeItemObject->HealAmount);
    }
    return tool;
}

void LifeBase::SetActiveItemObject(const player::progress::ActiveItemObject* item) {
    // Only the player's item belongs on the touch button.
    if (gameObject()->CompareTag("Player"))
        if (input::devices::DeviceManager* devices = input::devices::DeviceManager::Instance())
            devices->SetImageTouchButtonControlAttack(item ? item->Icon : nullptr);
    // A null item is allowed: it empties the touch button's image, and UseTool then returns null.
    activeItemObject = item;
}

void LifeBase::SpawnTrinketEffect(const player::progress::TrinketObject* trinket) {
    engine::GameObject* root = trinketEffectRoot.Get();
    // The effect is optional; a thing without a root or template skips it quietly.
    if (!root || !trinketEffectPrefab) return;
    engine::GameObject* effect = engine::Instantiate(trinketEffectPrefab, root);
    if (core::seams::TrinketEffect* e = core::base::FindOn<core::seams::TrinketEffect>(effect)) e->Setup(trinket);
}

void LifeBase::ResetFlippedX() {
    // Takes the current facing as already seen, so a flip made on purpose does not play the
    // stretch in the next Update.
    if (auto* sprite = sprite_.Get()) flippedX = sprite->flipX;
}

void LifeBase::HashState(engine::StateHasher& hasher) const {
    hasher.AddInt(currentHealthLocal);
    // Each flag has its own bit, so different combinations give different numbers: stunned in a
    // pond is 1 + 32 = 33. A new flag needs an unused bit.
    hasher.AddInt((stunned ? 1 : 0) | (dead ? 2 : 0) | (invulnerable ? 4 : 0) | (god ? 8 : 0) | (inSludge ? 16 : 0) |
                  (inPond ? 32 : 0) | (stunResistant ? 64 : 0) | (blockedDamage ? 128 : 0));
    hasher.AddFloat(sludgeTickTimer);
}

}  // namespace combat::life
