#pragma once
// GuideNPCInteraction: gives advice on the first thing still to be found
// (an item that can still spawn, a document not torn yet), greeting the
// player once per scene load before the first advice.
#include <vector>

#include "player/progress/document_object.h"
#include "world/npcs/npc_interaction_base.h"

namespace world::npcs {

class GuideNPCInteraction : public NPCInteractionBase {
    SPROUT_COMPONENT(GuideNPCInteraction)
public:
    struct GuideStep {
        SPROUT_RECORD(GuideStep)
    public:
        const player::progress::ItemObject* ItemObject = nullptr;
        const player::progress::DocumentObject* DocumentObject = nullptr;
        ui::dialogue::Dialogue Dialogue;
        static void Describe(engine::TypeBuilder<GuideStep>& t);
    };

    std::vector<GuideStep> steps;
    ui::dialogue::Dialogue greetingDialogue;
    ui::dialogue::Dialogue afterDialogue;
    bool greeted = false;  // not saved: once per scene load

    void Interact() override;
    // At least one step is still open.
    bool HasAdvice() const { return FirstOpenStep() != nullptr; }

    static void Describe(engine::TypeBuilder<GuideNPCInteraction>& t) {
        t.Field("steps", &GuideNPCInteraction::steps)
            .Field("greetingDialogue", &GuideNPCInteraction::greetingDialogue)
            .Field("afterDialogue", &GuideNPCInteraction::afterDialogue);
    }

private:
    const GuideStep* FirstOpenStep() const;
};

}  // namespace world::npcs
