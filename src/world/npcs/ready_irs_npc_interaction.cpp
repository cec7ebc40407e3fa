/*
 * Chooses between two lines by talkedTo, which is set even if the goodbye popup fails to open.
 */
#include "world/npcs/ready_irs_npc_interaction.h"

namespace world::npcs {

SPROUT_REGISTER_COMPONENT(ReadyIRSNPCInteraction, NPCInteractionBase)

void ReadyIRSNPCInteraction::Interact() {
    if (talkedTo) {
        SendDialogue(hurryDialogue);
        return;
    }
    talkedTo = true;
    SendDialogue(goodbyeDialogue);
}

}  // namespace world::npcs
