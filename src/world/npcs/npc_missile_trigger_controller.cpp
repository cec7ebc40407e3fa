/*
 * Swaps an NPC for a missile in one call. Launch sets its guard flag first, spawns the missile and
 * the particle effect, reports the death, then destroys the NPC's object. Either prefab may be
 * null and is then skipped.
 */
#include "world/npcs/npc_missile_trigger_controller.h"

#include "core/hub/game_manager.h"
#include "engine/object/game_object.h"
#include "world/npcs/npc_controller.h"

namespace world::npcs {

SPROUT_REGISTER_COMPONENT(NPCMissileTriggerController, engine::Component)

void NPCMissileTriggerController::Launch() {
    // Two blasts in one frame launch one missile: the NPC is gone at the frame's end.
    if (launched_) return;
    launched_ = true;
    // The spawned objects go under the NPC's parent, not the NPC, so they aren't destroyed along
    // with it.
    engine::GameObject* parent = gameObject()->parent();
    const engine::Vec3 at = transform().Position();
    if (npcMissilePrefab) engine::Instantiate(npcMissilePrefab, at, {}, parent);
    if (particleEffectPrefab) engine::Instantiate(particleEffectPrefab, at, {}, parent);
    launchAudio.Play();
    const NPCController* npc = gameObject()->GetComponent<NPCController>();
    if (core::hub::GameManager* game = core::hub::GameManager::Instance())
        game->DisplayDeath(npc ? npc->GetDialogueSprite() : nullptr, deathMessageTerm);
    engine::GameObject::Destroy(gameObject());
}

}  // namespace world::npcs
