/*
 * Reads the save flag once, in Start, and keeps the result in dyed_ for GetDyed, so a later change
 * of the flag is not picked up. Animator, NPC and portrait are each optional.
 */
#include "world/scenery/slay_queen_dye_controller.h"

#include "engine/anim/animator.h"
#include "engine/object/game_object.h"
#include "world/npcs/npc_controller.h"
#include "core/maps/save_flag.h"

namespace world::scenery {

SPROUT_REGISTER_COMPONENT(slayQueenDyeController, engine::Component)

void slayQueenDyeController::Start() {
    dyed_ = core::maps::SaveFlag(identifier);
    if (auto* animator = gameObject()->GetComponent<engine::anim::Animator>()) animator->SetBool("Dyed", dyed_);
    if (!dyed_) return;
    if (auto* npc = gameObject()->GetComponent<world::npcs::NPCController>(); npc && newDialogueSprite)
        npc->SetDialogueSprite(newDialogueSprite);
}

}  // namespace world::scenery
