/*
 * Removes a block when the player touches it with a key, whether the contact arrives as a
 * collision or as a trigger. Both paths meet in Touched, which spends one key and calls Open;
 * Start calls Open silently when the flag is already saved.
 */
#include "world/props/key_block_controller.h"

#include "core/maps/save_flag.h"
#include "engine/object/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody2d.h"
#include "player/progress/player_manager.h"
#include "world/props/prop_support.h"

namespace world::props {

SPROUT_REGISTER_COMPONENT(KeyBlockController, engine::Component)

void KeyBlockController::Start() {
    // Built before the flag is read, because Open later writes under the same name.
    openedKey_ = "key_block_" + identifier + "_opened";
    if (core::maps::SaveFlag(openedKey_)) Open(true);
}

void KeyBlockController::Open(bool instant) {
    if (opened_) return;
    // Set before anything else so that a second contact returns early and cannot spend another
    // key.
    opened_ = true;
    core::maps::SetSaveFlag(openedKey_, true);
    if (!instant) {
        openAudio.Play();
        // The effect is parented to the block's parent, since the block itself is destroyed next.
        if (poofPrefab) engine::Instantiate(poofPrefab, transform().Position(), {}, gameObject()->parent());
    }
    engine::GameObject::Destroy(gameObject());
}

void KeyBlockController::Touched(engine::GameObject* other) {
    if (opened_ || !other || !other->CompareTag("Player")) return;
    auto* progress = player::progress::PlayerManager::Instance();
    if (!progress || progress->GetInventoryKeys() < 1) return;
    progress->AddInventoryKeys(-1);
    Open(false);
}

void KeyBlockController::OnCollisionEnter2D(const engine::physics::Collision& collision) {
    Touched(collision.gameObject());
}

void KeyBlockController::OnTriggerEnter2D(engine::physics::Collider& other) {
    engine::GameObject* go = other.gameObject();
    // If the collider's own object lacks the tag, the object holding its rigidbody is tested
    // instead.
    if (go && !go->CompareTag("Player"))
        if (auto* body = other.attachedRigidbody()) go = body->gameObject();
    Touched(go);
}

}  // namespace world::props
