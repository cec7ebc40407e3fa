#include "world/npcs/basic_npc_interaction.h"

namespace world::npcs {

SPROUT_REGISTER_COMPONENT(BasicNPCInteraction, NPCInteractionBase)

std::string BasicNPCInteraction::InteractedKey() const {
    return identifier.empty() ? std::string() : "npc_" + GetIndex() + "_" + identifier + "_interacted";
}

void BasicNPCInteraction::Interact() {
    SendDialogue(dialogue);
    // Written even when the line was not shown (another popup was up).
    if (!identifier.empty()) SetFlag(InteractedKey());
}

}  // namespace world::npcs
