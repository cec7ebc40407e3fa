#pragma once
// ReadyIRSNPCInteraction: a freed member of the IRS group, ready to go: says
// goodbye on the first talk and urges the player on after that.
#include "world/npcs/npc_interaction_base.h"

namespace world::npcs {

class ReadyIRSNPCInteraction : public NPCInteractionBase {
    SPROUT_COMPONENT(ReadyIRSNPCInteraction)
public:
    ui::dialogue::Dialogue goodbyeDialogue;
    ui::dialogue::Dialogue hurryDialogue;
    bool talkedTo = false;  // not saved

    void Interact() override;

    static void Describe(engine::TypeBuilder<ReadyIRSNPCInteraction>& t) {
        t.Field("goodbyeDialogue", &ReadyIRSNPCInteraction::goodbyeDialogue)
            .Field("hurryDialogue", &ReadyIRSNPCInteraction::hurryDialogue);
    }
};

}  // namespace world::npcs
