/*
 * Lets a melon settle, slide and break. It begins as a trigger, and FixedUpdate makes it solid
 * once readyDelay has run out; before that, overlapping an enemy or the player breaks it, and
 * afterwards collisions with enemies damage it. Hits go to a Destroyable on the same object if
 * there is one. Update frees the body once the player owns itemToAllowMove and matches sound and
 * particles to its velocity.
 */
#include "player/crops/melon_crop_controller.h"

#include <cmath>

#include "core/seams/combat_hazards.h"
#include "engine/object/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/particle_system.h"
#include "engine/runtime/state_hash.h"
#include "player/progress/dynamic_sprite_controller.h"
#include "player/progress/player_manager.h"

namespace player::crops {

SPROUT_REGISTER_COMPONENT(MelonCropController, engine::Component)

using engine::physics::RigidbodyConstraints2D;

namespace {
// A null item counts as not owned, so a melon without itemToAllowMove stays frozen.
bool PlayerOwns(const progress::ItemObject* item) {
    auto* progress = progress::PlayerManager::Instance();
    return item && progress && progress->InventoryContainsItem(item);
}
}  // namespace

void MelonCropController::Awake() {
    rb2D_ = GetComponent<engine::physics::Rigidbody2D>();
    dynamicSpriteController_ = gameObject()->GetComponentInChildren<progress::DynamicSpriteController>(true);
    for (const auto& c : gameObject()->components())
        if (auto* d = dynamic_cast<core::seams::Destroyable*>(c.get())) {
            // The component is kept beside the interface pointer, and HitDestroyable tests both
            // before using the pointer. The first match wins.
            destroyableComponent_ = c.get();
            destroyable_ = d;
            break;
        }
    col2D_ = GetComponent<engine::physics::Collider>();
    // As a trigger, a melon that appears on top of a character reports the overlap without pushing
    // the two apart.
    if (auto* c = col2D_.Get()) c->SetIsTrigger(true);
    if (auto* s = dynamicSpriteController_.Get()) s->Squash(spawnSquashAmount);
}

void MelonCropController::Start() {
    if (!PlayerOwns(itemToAllowMove))
        if (auto* rb = rb2D_.Get()) rb->SetConstraints(RigidbodyConstraints2D::FreezeAll);
}

bool MelonCropController::GetFrozen() const {
    auto* rb = rb2D_.Get();
    return rb && rb->constraints() == RigidbodyConstraints2D::FreezeAll;
}

bool MelonCropController::GetSolid() const {
    auto* c = col2D_.Get();
    return c && !c->isTrigger();
}

void MelonCropController::Update() {
    auto* rb = rb2D_.Get();
    if (!rb) return;
    // Checked every frame, so a melon already in the scene comes loose when the item is gained.
    // Rotation stays locked so that it slides without turning.
    if (rb->constraints() == RigidbodyConstraints2D::FreezeAll && PlayerOwns(itemToAllowMove))
        rb->SetConstraints(RigidbodyConstraints2D::FreezeRotation);
    const engine::Vec2 v = rb->velocity();
    // Each axis is compared by itself: (0.3, 0) counts as moving, while (0.2, 0.2) does not,
    // although its speed is about 0.28.
    const bool fast = std::fabs(v.x) > 0.25f || std::fabs(v.y) > 0.25f;
    // Acting only when the state changes starts and stops the sound and particles once per slide.
    if (fast && !moving_) {
        moving_ = true;
        if (auto* p = dragParticleSystem.Get()) p->Play();
        if (!moveAudio.IsEmpty(false)) moveAudio.PlayInstance();
    } else if (!fast && moving_) {
        moving_ = false;
        if (auto* p = dragParticleSystem.Get()) p->Stop();
        if (!moveAudio.IsEmpty(false)) moveAudio.StopInstance();
    }
}

void MelonCropController::FixedUpdate() {
    // Counts physics steps, not frames: a readyDelay of 1 turns the melon solid on the first step,
    // 2 on the second.
    if (readyDelay > 0) --readyDelay;
    if (readyDelay <= 0)
        if (auto* c = col2D_.Get(); c && c->isTrigger()) c->SetIsTrigger(false);
}

void MelonCropController::HitDestroyable(bool explosion, int amount) {
    // Without a Destroyable only an explosive hit has an effect; an enemy's plain hit of 1 is
    // ignored.
    if (destroyableComponent_ && destroyable_) destroyable_->Hit(explosion, amount);
    else if (explosion) Nuke();  // nothing to break: a melon grown inside a character still goes
}

void MelonCropController::OnTriggerEnter2D(engine::physics::Collider& other) {
    if (!GetComponent<engine::physics::Collider>() || GetSolid() || nuked_) return;
    engine::GameObject* object = other.attachedRigidbody() ? other.attachedRigidbody()->gameObject() : other.gameObject();
    if (object->CompareTag("Enemy") || object->CompareTag("Player")) HitDestroyable(true, 999);
}

void MelonCropController::OnCollisionEnter2D(const engine::physics::Collision& collision) {
    if (nuked_) return;
    if (collision.gameObject()->CompareTag("Enemy")) HitDestroyable(false, 1);
}

void MelonCropController::OnDestroy() {
    // A melon destroyed in mid-slide never reaches the stop branch in Update, so its sound is
    // ended here.
    if (moving_ && !moveAudio.IsEmpty(false)) moveAudio.StopInstance();
}

void MelonCropController::Nuke() {
    // A hole and a hit can both ask for removal; only the first request counts, and later contacts
    // are ignored through nuked_.
    if (nuked_) return;
    nuked_ = true;
    engine::GameObject::Destroy(gameObject());
}

void MelonCropController::PetalPortalPush() {
    auto* rb = rb2D_.Get();
    if (!rb) return;
    const engine::Vec2 v = rb->velocity();
    // Keeps the direction and replaces the speed: velocity (3, 4) with a force of 10 becomes (6,
    // 8). A melon at rest has no direction to normalise and is left alone.
    if (v.SqrLength() > 0) rb->SetVelocity(v.Normalized() * petalPortalForce);
}

void MelonCropController::HashState(engine::StateHasher& hasher) const {
    hasher.AddInt(readyDelay);
    hasher.AddBool(moving_);
}

}  // namespace player::crops
