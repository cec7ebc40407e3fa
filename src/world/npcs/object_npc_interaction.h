#pragma once
// ObjectNPCInteraction: watches scene objects (a boulder, an enemy) and says
// one line while they stand and another once they are gone: all of them
// (allObjects) or any of them.
#include <vector>

#include "world/npcs/npc_interaction_base.h"

namespace world::npcs {

class ObjectNPCInteraction : public NPCInteractionBase {
    SPROUT_COMPONENT(ObjectNPCInteraction)
public:
    bool allObjects = false;
    std::vector<engine::Ref<engine::GameObject>> objects;
    ui::dialogue::Dialogue normalDialogue;
    ui::dialogue::Dialogue destroyedDialogue;

    void Interact() override;
    // True when destroyedDialogue is what the NPC would say now.
    bool ShouldSayDestroyed() const;

    static void Describe(engine::TypeBuilder<ObjectNPCInteraction>& t) {
        t.Field("allObjects", &ObjectNPCInteraction::allObjects)
            .Field("objects", &ObjectNPCInteraction::objects)
            .Field("normalDialogue", &ObjectNPCInteraction::normalDialogue)
            .Field("destroyedDialogue", &ObjectNPCInteraction::destroyedDialogue);
    }
};

}  // namespace world::npcs
