#include "world/npcs/give_npc_interaction.h"

namespace world::npcs {

SPROUT_REGISTER_COMPONENT(GiveNPCInteraction, NPCInteractionBase)

void GiveNPCInteraction::Interact() {
    const std::string key = GivenKey();
    if (GetFlag(key)) {
        SendDialogue(afterDialogue);
        return;
    }
    // The gift travels with the dialogue: when it cannot open (another popup
    // is up) nothing is recorded, so the next talk offers the gift again.
    if (SendDialogue(giveDialogue)) SetFlag(key);
}

}  // namespace world::npcs
