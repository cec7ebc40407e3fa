#pragma once
// BasicNPCInteraction: always says the same line; with an identifier it also
// remembers that the player has talked to it.
#include <string>

#include "world/npcs/npc_interaction_base.h"

namespace world::npcs {

class BasicNPCInteraction : public NPCInteractionBase {
    SPROUT_COMPONENT(BasicNPCInteraction)
public:
    ui::dialogue::Dialogue dialogue;
    std::string identifier;

    void Interact() override;
    // "npc_" + Index + "_" + identifier + "_interacted"; "" without an identifier.
    std::string InteractedKey() const;

    static void Describe(engine::TypeBuilder<BasicNPCInteraction>& t) {
        t.Field("dialogue", &BasicNPCInteraction::dialogue).Field("identifier", &BasicNPCInteraction::identifier);
    }
};

}  // namespace world::npcs
