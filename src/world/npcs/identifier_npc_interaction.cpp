#include "world/npcs/identifier_npc_interaction.h"

namespace world::npcs {

SPROUT_REGISTER_COMPONENT(IdentifierNPCInteraction, NPCInteractionBase)

void IdentifierNPCInteraction::Interact() {
    // The keys are written even when the line was not shown.
    if (GetFlag(Identifier)) {
        SendDialogue(afterDialogue);
        SetFlag("npc_" + GetIndex() + "_after_interacted");
    } else {
        SendDialogue(beforeDialogue);
        SetFlag("npc_" + GetIndex() + "_before_interacted");
    }
}

}  // namespace world::npcs
