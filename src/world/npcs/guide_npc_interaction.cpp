/*
 * Picks a line from the first open step: afterDialogue when none is open, the greeting on the
 * first talk with one open, and that step's own advice on later talks.
 */
#include "world/npcs/guide_npc_interaction.h"

#include "player/progress/player_manager.h"

namespace world::npcs {

SPROUT_REGISTER_RECORD(GuideNPCInteraction::GuideStep)
SPROUT_REGISTER_COMPONENT(GuideNPCInteraction, NPCInteractionBase)

void GuideNPCInteraction::GuideStep::Describe(engine::TypeBuilder<GuideStep>& t) {
    t.Field("ItemObject", &GuideStep::ItemObject)
        .Field("DocumentObject", &GuideStep::DocumentObject)
        .Field("Dialogue", &GuideStep::Dialogue);
}

// List order is priority. A step with both objects stays open while either is outstanding, and one
// with neither is never open. Without a PlayerManager, document steps count as closed. The result
// points into steps, so changing the vector can invalidate it.
const GuideNPCInteraction::GuideStep* GuideNPCInteraction::FirstOpenStep() const {
    player::progress::PlayerManager* progress = player::progress::PlayerManager::Instance();
    for (const GuideStep& step : steps) {
        if (step.ItemObject && step.ItemObject->CanSpawn()) return &step;
        if (step.DocumentObject && progress && !progress->GetDocumentRipped(step.DocumentObject)) return &step;
    }
    return nullptr;
}

void GuideNPCInteraction::Interact() {
    const GuideStep* step = FirstOpenStep();
    if (!step) {
        SendDialogue(afterDialogue);
    } else if (!greeted) {
        greeted = true;
        SendDialogue(greetingDialogue);
    } else {
        SendDialogue(step->Dialogue);
    }
}

}  // namespace world::npcs
