#pragma once
// IdentifierNPCInteraction: says one line until a save flag (Identifier) is
// set and another once it is, remembering which of the two it has said.
#include <string>

#include "world/npcs/npc_interaction_base.h"

namespace world::npcs {

class IdentifierNPCInteraction : public NPCInteractionBase {
    SPROUT_COMPONENT(IdentifierNPCInteraction)
public:
    std::string Identifier;  // a save key, only read
    ui::dialogue::Dialogue beforeDialogue;
    ui::dialogue::Dialogue afterDialogue;

    void Interact() override;

    static void Describe(engine::TypeBuilder<IdentifierNPCInteraction>& t) {
        t.Field("Identifier", &IdentifierNPCInteraction::Identifier)
            .Field("beforeDialogue", &IdentifierNPCInteraction::beforeDialogue)
            .Field("afterDialogue", &IdentifierNPCInteraction::afterDialogue);
    }
};

}  // namespace world::npcs
