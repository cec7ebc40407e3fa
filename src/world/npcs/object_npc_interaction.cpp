#include "world/npcs/object_npc_interaction.h"

#include "engine/object/game_object.h"

namespace world::npcs {

SPROUT_REGISTER_COMPONENT(ObjectNPCInteraction, NPCInteractionBase)

bool ObjectNPCInteraction::ShouldSayDestroyed() const {
    // An entry never set counts as gone, like a destroyed one.
    bool anyStands = false, anyGone = false;
    for (const auto& object : objects) (object.Get() ? anyStands : anyGone) = true;
    return allObjects ? !anyStands : anyGone;
}

void ObjectNPCInteraction::Interact() { SendDialogue(ShouldSayDestroyed() ? destroyedDialogue : normalDialogue); }

}  // namespace world::npcs
