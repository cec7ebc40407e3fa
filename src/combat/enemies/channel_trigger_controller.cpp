/*
 * Calls a named channel on the game manager when an object tagged as the player enters the
 * trigger.
 */
#include "combat/enemies/channel_trigger_controller.h"

#include "core/hub/game_manager.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody2d.h"

namespace combat::enemies {

SPROUT_REGISTER_COMPONENT(ChannelTriggerController, engine::Component)

void ChannelTriggerController::OnTriggerEnter2D(engine::physics::Collider& other) {
    if (called && once) return;
    // A collider with a rigidbody is judged by the body's object, so a child collider need not
    // carry the tag itself.
    engine::GameObject* object = other.attachedRigidbody() ? other.attachedRigidbody()->gameObject() : other.gameObject();
    if (!object || !object->CompareTag("Player")) return;
    core::hub::GameManager* game = core::hub::GameManager::Instance();
    if (!game || channel.empty()) return;
    // Set only when a call is made, so an entry with no game manager does not use up the single
    // call.
    called = true;
    game->CallChannel(channel);
}

}  // namespace combat::enemies
