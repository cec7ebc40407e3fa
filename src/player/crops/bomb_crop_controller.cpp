/*
 * Drives a bomb crop from growth to its end. It begins as a trigger, turns solid after a few
 * physics steps, and then waits for a kick or for water. Either one sets triggered, which starts
 * the fuse in Update; a kick also gives it a roll along one of four directions. It ends through
 * Remove, which leaves an explosion, a leaf or nothing behind and uses gone_ to make sure that
 * happens once.
 */
#include "player/crops/bomb_crop_controller.h"

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/object/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/runtime/state_hash.h"
#include "engine/time/time.h"
#include "player/character/player_controller.h"
#include "player/crops/crop_ratio.h"
#include "player/progress/player_manager.h"
#include "world/npcs/npc_missile_trigger_controller.h"

namespace player::crops {

SPROUT_REGISTER_COMPONENT(BombCropController, engine::Component)

using engine::physics::RigidbodyConstraints2D;

namespace {
// With no item set, or no PlayerManager, the answer is false: the bomb then locks itself in Start
// and refuses kicks.
bool PlayerOwns(const progress::ItemObject* item) {
    auto* progress = progress::PlayerManager::Instance();
    return item && progress && progress->InventoryContainsItem(item);
}
}  // namespace

void BombCropController::Awake() {
    animator_ = gameObject()->GetComponentInChildren<engine::anim::Animator>(true);
    rb2D_ = GetComponent<engine::physics::Rigidbody2D>();
    col2D_ = GetComponent<engine::physics::Collider>();
    if (auto* a = animator_.Get()) {
        triggeredId_ = a->FindParameter("Triggered");
        speedId_ = a->FindParameter("Speed");
    }
    ShowArrow(false);
    // Remembers the arrow's resting x, because Update rewrites the position each time from this
    // base.
    if (auto* arrow = arrowTransform.Get()) arrowOffset = arrow->transform().LocalPosition().x;
    // A trigger until its first physics steps are over: a bomb grown inside a character is lost.
    if (auto* c = col2D_.Get()) c->SetIsTrigger(true);
}

void BombCropController::Start() {
    // Loads the full fuse, which does not burn until triggered is set.
    life = lifetime;
    if (!PlayerOwns(itemToAllowKick)) {
        locked = true;
        Freeze();
    }
}

// Clearing the velocity stops the present motion, and the constraints keep later pushes from
// moving the bomb.
void BombCropController::Freeze() {
    if (auto* rb = rb2D_.Get()) {
        rb->SetVelocity({0, 0});
        rb->SetConstraints(RigidbodyConstraints2D::FreezeAll);
    }
}

void BombCropController::ShowArrow(bool show) {
    if (auto* arrow = arrowRootTransform.Get(); arrow && arrow->activeSelf() != show) arrow->SetActive(show);
}

bool BombCropController::GetArrowShown() const {
    auto* arrow = arrowRootTransform.Get();
    return arrow && arrow->activeSelf();
}

// With readyDelay at 2, two steps count down and the third makes the bomb solid. After that the
// method does nothing.
void BombCropController::FixedUpdate() {
    if (readyDelay > 0) {
        --readyDelay;
        return;
    }
    if (ready) return;
    ready = true;
    if (auto* c = col2D_.Get()) c->SetIsTrigger(false);
}

void BombCropController::OnTriggerEnter2D(engine::physics::Collider& other) {
    engine::GameObject* object = other.attachedRigidbody() ? other.attachedRigidbody()->gameObject() : other.gameObject();
    // Water may be tagged on the body or on the collider's own object, so both are checked.
    if (object->CompareTag("Water") || other.gameObject()->CompareTag("Water")) triggered = true;
    // Contact with a character during the trigger phase means the bomb grew inside it.
    if (!ready && (object->CompareTag("Enemy") || object->CompareTag("Player"))) Croak();
}

void BombCropController::OnCollisionEnter2D(const engine::physics::Collision& collision) {
    // Contacts can still be reported after Remove has been called; they must not spawn a second
    // effect.
    if (gone_) return;
    engine::GameObject* other = collision.gameObject();
    if (other->CompareTag("Player")) {
        if (!ready) {
            Croak();
            return;
        }
        // A bomb already kicked or watered ignores the player, so touching it again neither
        // redirects it nor sets it off.
        if (triggered) return;
        const engine::Vec2 position = transform().Position().xy();
        const engine::Vec2 playerPosition = other->transform().Position().xy();
        if (aim.x == 0 && aim.y == 0) aim = GetDirection(playerPosition);
        // The player's velocity as the two met (the bomb itself is still).
        engine::Vec2 velocity = collision.relativeVelocity;
        if (collision.otherRigidbody) velocity = velocity + collision.otherRigidbody->velocity();
        const float length = velocity.Length();
        const engine::Vec2 normalised = length > 0.00001f ? velocity * (1.0f / length) : engine::Vec2{0, 0};
        // The position cancels out inside GetDirection, leaving the main axis of the player's
        // velocity. A velocity of (3, 1) becomes about (0.95, 0.32) and sends the bomb along (1,
        // 0). With almost no velocity the vector is zero and CardinalOf answers (0, 1).
        Kick(GetDirection(position - normalised));
        return;
    }
    if (other->CompareTag("NPC"))
        if (auto* missile = other->GetComponent<world::npcs::NPCMissileTriggerController>()) {
            missile->Launch();
            // The missile uses up the bomb, so neither explosion nor leaf is left.
            Remove(nullptr);
            return;
        }
    // Reached by other obstacles, including an NPC without a missile trigger. A triggered bomb
    // explodes on them, an untriggered one just croaks.
    if (triggered) Explode();
    else Croak();
}

// Returns false and changes nothing if the player lacks the item. Otherwise it only records the
// direction; Update turns roll into velocity.
bool BombCropController::Kick(engine::Vec2 direction) {
    if (!PlayerOwns(itemToAllowKick)) return false;
    triggered = true;
    if (!kickAudio.IsEmpty(false)) kickAudio.Play();
    roll = direction.Normalized();
    auto* player = playerController_.Get();
    if (!player) player = player::character::PlayerController::Connected();
    if (player) player->Kick();
    return true;
}

void BombCropController::Remove(const engine::Template* leaving) {
    if (gone_) return;
    // Set before anything is spawned, so a repeated call stops at the check above.
    gone_ = true;
    // The effect goes under the bomb's parent, since a child of the bomb would be destroyed with
    // it.
    if (leaving) engine::Instantiate(leaving, transform().Position(), {}, gameObject()->parent());
    engine::GameObject::Destroy(gameObject());
}

void BombCropController::Explode() { Remove(explosionPrefab); }

void BombCropController::Croak() { Remove(leafPrefab); }

// Picks the longer axis, and a tie goes to the vertical one: (1, 1) gives (0, 1), and so does (0,
// 0). The result is never zero.
engine::Vec2 BombCropController::CardinalOf(engine::Vec2 d) {
    if (std::fabs(d.x) > std::fabs(d.y)) return {d.x >= 0 ? 1.0f : -1.0f, 0};
    return {0, d.y >= 0 ? 1.0f : -1.0f};
}

// Points from the other position towards the bomb, which is the way a push from there would send
// it.
engine::Vec2 BombCropController::GetDirection(engine::Vec2 other) const {
    return CardinalOf(transform().Position().xy() - other);
}

// Gives the arrow's z angle in degrees, counted from the right: right is 0, up 90, left 180 and
// down -90. For up, atan2(0, -1) is 180, less 90.
float BombCropController::Angle(engine::Vec2 v) {
    float degrees = std::atan2(v.x, -v.y) * (180.0f / static_cast<float>(M_PI));
    if (v.x < 0) degrees += 360;
    return degrees - 90;
}

// Blends between the two multipliers: a ratio of 1 gives flashMultiplierMin, 0 gives
// flashMultiplierMax, and 0.5 their mean.
float BombCropController::FlashSpeed() {
    const float full = Clamp01(CropRatio(life, lifetime, ratioWarned_, this, "bomb crop lifetime"));
    return flashMultiplierMax + full * (flashMultiplierMin - flashMultiplierMax);
}

void BombCropController::Update() {
    if (gone_) return;
    const float dt = engine::Time::deltaTime();
    if (triggered) {
        if (auto* a = animator_.Get()) {
            if (triggeredId_ >= 0) a->SetBool(triggeredId_, true);
            if (speedId_ >= 0) a->SetFloat(speedId_, FlashSpeed());
        }
        // The fuse runs before the locked check, so a watered bomb that is frozen still goes off.
        // With 0.01 left and a frame of 0.02, life is held at 0 and the explosion comes on the
        // next Update.
        if (life > 0) {
            life = std::max(0.0f, life - dt);
        } else {
            Explode();
            return;
        }
    }
    if (locked) return;
    auto* rb = rb2D_.Get();
    // Written again on each frame, so drag or a bump between frames does not slow the roll for
    // long.
    if (rb) rb->SetVelocity(roll * rollSpeed);
    ShowArrow(!triggered);
    const engine::Vec2 velocity = rb ? rb->velocity() : roll * rollSpeed;
    if (velocity.x != 0 || velocity.y != 0) {
        if (auto* sprite = spriteObject.Get()) {
            engine::Vec3 e = sprite->transform().LocalEulerAngles();
            const float step = rollSpeed * rotationSpeedMultiplier * dt;
            // Clockwise (a falling angle) when rolling right or straight up or down.
            e.z += velocity.x >= 0 ? -step : step;
            sprite->transform().SetLocalEulerAngles(e);
        }
        return;
    }
    if (triggered) {
        // Watered but never kicked: it stays where it stands.
        locked = true;
        Freeze();
        return;
    }
    if (auto* player = playerController_.Get()) {
        aim = GetDirection(player->transform().Position().xy());
        if (auto* root = arrowRootTransform.Get()) root->transform().SetLocalEulerAngles({0, 0, Angle(aim)});
        if (auto* arrow = arrowTransform.Get()) {
            engine::Vec3 p = arrow->transform().LocalPosition();
            // The absolute value keeps the arrow from moving inward of its resting place: with
            // arrowAmp 0.2 it swings between arrowOffset and arrowOffset + 0.2.
            p.x = arrowOffset + std::fabs(arrowAmp * std::sin(static_cast<float>(engine::Time::time()) * arrowFreq));
            arrow->transform().SetLocalPosition(p);
        }
        ShowArrow(true);
        return;
    }
    // No player is known yet, so the arrow has no direction to show. Once one is found here, the
    // branch above takes over from the next frame.
    ShowArrow(false);
    if (auto* player = player::character::PlayerController::Connected()) {
        playerController_ = player;
        aim = GetDirection(player->transform().Position().xy());
    }
}

void BombCropController::HashState(engine::StateHasher& hasher) const {
    hasher.AddFloat(life);
    hasher.AddBool(locked);
    hasher.AddBool(triggered);
    hasher.AddInt(readyDelay);
    hasher.AddBool(ready);
    hasher.AddFloat(roll.x);
    hasher.AddFloat(roll.y);
}

}  // namespace player::crops
