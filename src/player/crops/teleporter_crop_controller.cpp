/*
 * Sends tagged objects between two linked crops and keeps at most one live orange and one live
 * blue crop. Awake claims a colour slot through AttemptSpawn, or dies there when another crop is
 * too near. Trigger contacts go through Traveller to find the moving object, then either Teleport
 * it or put it in the whitelist, which stops an arrival from bouncing back until it leaves. Update
 * runs down the lifetime that Teleport refills on both ends. The slots are statics shared by the
 * crops, and Die and OnDestroy take a crop out of use.
 */
#include "player/crops/teleporter_crop_controller.h"

#include "core/maps/teleporter_offset_controller.h"
#include "engine/object/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/runtime/state_hash.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "player/character/player_controller.h"
#include "player/character/tool_controller.h"
#include "player/crops/crop_ratio.h"
#include "player/crops/melon_crop_controller.h"

namespace player::crops {

SPROUT_REGISTER_COMPONENT(TeleporterCropController, engine::Component)

namespace tw = engine::tween;

namespace {
// The live pair. Handles read empty once a crop is destroyed.
engine::Ref<TeleporterCropController>& OrangeSlot() {
    static engine::Ref<TeleporterCropController> slot;
    return slot;
}
engine::Ref<TeleporterCropController>& BlueSlot() {
    static engine::Ref<TeleporterCropController> slot;
    return slot;
}
TeleporterCropController* Live(engine::Ref<TeleporterCropController>& slot) {
    TeleporterCropController* crop = slot.Get();
    // A crop marked dead can still be in its slot, so it is filtered out here and its place counts
    // as free.
    return crop && !crop->GetDead() ? crop : nullptr;
}
}  // namespace

TeleporterCropController* TeleporterCropController::GetOrangeCrop() { return Live(OrangeSlot()); }
TeleporterCropController* TeleporterCropController::GetBlueCrop() { return Live(BlueSlot()); }

void TeleporterCropController::Awake() {
    // Must come first, because AttemptSpawn sets the sprite on this renderer.
    spriteRenderer = gameObject()->GetComponentInChildren<engine::render::SpriteRenderer>(true);
    AttemptSpawn();
    if (dead_) return;
    Pop();
    lifetimeTimer = lifetime;
}

void TeleporterCropController::AttemptSpawn() {
    const engine::Vec2 at = transform().Position().xy();
    TeleporterCropController* orange = GetOrangeCrop();
    TeleporterCropController* blue = GetBlueCrop();
    auto tooClose = [&](TeleporterCropController* other) {
        // The comparison is strict: with minDistance 1, a crop exactly 1 away is accepted and one
        // 0.9 away is not.
        return other && other != this && engine::Vec2::Distance(other->transform().Position().xy(), at) < minDistance;
    };
    if (tooClose(orange) || tooClose(blue)) {
        Die(false);
        return;
    }
    if (!orange) {
        OrangeSlot() = this;
        blue_ = false;
    } else if (!blue) {
        BlueSlot() = this;
        blue_ = true;
    } else {
        // The older goes; on equal times the blue one.
        const bool blueOlder = blue->GetSpawnTime() <= orange->GetSpawnTime();
        // Orange from time 10 and blue from time 12 make blueOlder false, so orange dies and the
        // new crop takes the orange slot and colour.
        TeleporterCropController* older = blueOlder ? blue : orange;
        older->Die(true);
        (blueOlder ? BlueSlot() : OrangeSlot()) = this;
        blue_ = blueOlder;
    }
    if (auto* sprite = spriteRenderer.Get()) sprite->sprite = blue_ ? blueSprite : orangeSprite;
    if (auto* energy = energyParticleSystem.Get()) energy->SetStartColor(blue_ ? blueColor : orangeColor);
    spawnTime = engine::Time::time();
}

void TeleporterCropController::Pop() {
    auto* sprite = spriteRenderer.Get();
    if (sprite) {
        tw::Kill(sprite->transform());
        sprite->transform().SetLocalScale(popStartSize);
        tw::Tween::Scale(sprite->transform(), engine::Vec3{1, 1, 1}, popTime).SetEase(popEase);
    }
    if (auto* energy = energyParticleSystem.Get()) energy->Play();
}

void TeleporterCropController::Update() {
    if (dead_) return;
    const float dt = engine::Time::deltaTime();
    const float f = CropRatio(lifetimeTimer, lifetime, ratioWarned_, this, "teleporter crop lifetime");
    if (auto* sprite = spriteRenderer.Get()) {
        engine::Vec3 e = sprite->transform().LocalEulerAngles();
        e.z += f * spinSpeed * dt;
        sprite->transform().SetLocalEulerAngles(e);
        sprite->color = engine::Color{1, 1, 1, Clamp01(f)};
    }
    lifetimeTimer -= dt;
    if (lifetimeTimer <= 0) Die(true);
}

void TeleporterCropController::Die(bool particles) {
    if (dead_) return;
    // Set before anything else so that a second call returns at once and Live stops handing this
    // crop out, even while its object still exists.
    dead_ = true;
    if (particles && deathParticlesPrefab)
        engine::Instantiate(deathParticlesPrefab, transform().Position(), {}, gameObject()->parent());
    engine::GameObject::Destroy(gameObject());
}

void TeleporterCropController::OnDestroy() {
    // A crop that was replaced no longer owns its slot; the check keeps its destruction from
    // clearing the newcomer's.
    if (OrangeSlot().Get() == this) OrangeSlot().Reset();
    if (BlueSlot().Get() == this) BlueSlot().Reset();
}

void TeleporterCropController::FixedUpdate() {
    // The contacts of a step come after its FixedUpdate: the cooldown lasts
    // through the contacts of the first cooldownDelay steps, so what stands
    // in the crop as it grows is whitelisted, not sent off.
    if (cooldownDelay > 0) {
        // With cooldownDelay 1, the first step lowers it to 0 and keeps the cooldown; the second
        // step clears it before its contacts arrive.
        --cooldownDelay;
        return;
    }
    cooldown = false;
}

bool TeleporterCropController::CheckGameObject(const engine::GameObject* object) {
    return object && (object->CompareTag("Player") || object->CompareTag("Water") || object->CompareTag("Boombloom") ||
                      object->CompareTag("Movemelon"));
}

engine::GameObject* TeleporterCropController::Traveller(engine::physics::Collider& other) {
    // What moves is the body; a tagged child collider (the melon's) speaks for it.
    engine::GameObject* object = other.attachedRigidbody() ? other.attachedRigidbody()->gameObject() : other.gameObject();
    if (CheckGameObject(object)) return object;
    // Returns the body even when only the child has the tag, so Teleport moves the whole thing and
    // the whitelist compares the same object for each of its colliders.
    return CheckGameObject(other.gameObject()) ? object : nullptr;
}

void TeleporterCropController::OnTriggerEnter2D(engine::physics::Collider& other) {
    if (dead_) return;
    engine::GameObject* object = Traveller(other);
    if (!object) return;
    // While something is whitelisted, a newcomer takes over the whitelist instead of travelling.
    if (cooldown || HasWhitelistedObject()) {
        Whitelist(object);
        return;
    }
    Teleport(object);
}

// Staying never teleports: whatever is still inside an unclaimed crop is whitelisted, and must
// leave and enter again to travel.
void TeleporterCropController::OnTriggerStay2D(engine::physics::Collider& other) {
    if (dead_ || HasWhitelistedObject()) return;
    if (engine::GameObject* object = Traveller(other)) Whitelist(object);
}

void TeleporterCropController::OnTriggerExit2D(engine::physics::Collider& other) {
    engine::GameObject* object = Traveller(other);
    if (object && whitelist.Get() == object) whitelist.Reset();
}

void TeleporterCropController::Teleport(engine::GameObject* object) {
    TeleporterCropController* orange = GetOrangeCrop();
    TeleporterCropController* blue = GetBlueCrop();
    if (!object || !orange || !blue) return;
    TeleporterCropController* destination = this == orange ? blue : orange;
    if (destination == this) return;
    // An occupied destination accepts only an object with a ToolController.
    if (destination->HasWhitelistedObject() && !object->GetComponent<player::character::ToolController>()) return;
    // Has to precede the move: the destination's OnTriggerEnter2D then finds a whitelisted object
    // and keeps the arrival instead of sending it back.
    destination->Whitelist(object);
    engine::Vec3 offset{};
    if (auto* o = object->GetComponent<core::maps::TeleporterOffsetController>()) offset = o->GetOffset();
    if (auto* melon = object->GetComponent<MelonCropController>()) melon->PetalPortalPush();
    const engine::Vec3 to = destination->transform().Position();
    // x and y come from the destination, z from the traveller: a destination at (4, 2) and an
    // offset of (0, 0.5, 0) put an object at z 1 to (4, 2.5, 1).
    object->transform().SetPosition({to.x + offset.x, to.y + offset.y, object->transform().Position().z + offset.z});
    Pop();
    destination->Pop();
    if (!teleportAudio.IsEmpty(false)) teleportAudio.Play();
    ResetLifetimeTimer();
    destination->ResetLifetimeTimer();
    if (auto* player = object->GetComponent<player::character::PlayerController>()) player->ResetTrail();
}

void TeleporterCropController::HashState(engine::StateHasher& hasher) const {
    hasher.AddBool(blue_);
    hasher.AddBool(cooldown);
    hasher.AddFloat(lifetimeTimer);
    // Only whether something is whitelisted enters the hash, not which object.
    hasher.AddBool(HasWhitelistedObject());
}

}  // namespace player::crops
