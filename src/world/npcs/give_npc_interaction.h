#pragma once
// GiveNPCInteraction: hands the player a gift once (the gift is a reward of
// giveDialogue, handed out when that dialogue closes), then says afterDialogue.
#include <string>

#include "world/npcs/npc_interaction_base.h"

namespace world::npcs {

class GiveNPCInteraction : public NPCInteractionBase {
    SPROUT_COMPONENT(GiveNPCInteraction)
public:
    std::string giveName;
    ui::dialogue::Dialogue giveDialogue;
    ui::dialogue::Dialogue afterDialogue;

    void Interact() override;
    // "given_" + giveName.
    std::string GivenKey() const { return "given_" + giveName; }

    static void Describe(engine::TypeBuilder<GiveNPCInteraction>& t) {
        t.Field("giveName", &GiveNPCInteraction::giveName)
            .Field("giveDialogue", &GiveNPCInteraction::giveDialogue)
            .Field("afterDialogue", &GiveNPCInteraction::afterDialogue);
    }
};

}  // namespace world::npcs
