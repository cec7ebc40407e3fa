#pragma once
// QuestNPCInteraction: an NPC's short chain of requests (bring items, or get
// something done in the world). Each talk is one turn: the open step is
// explained, a step done is rewarded and the next one becomes current, and
// once all are done the NPC says afterDialogue. Progress lives in the save
// store ("quest_" + questName + ...), so it survives map changes and restarts.
// Objects shown once the quest is done, the key above the NPC and its hat
// after the quest follow the saved keys at every scene start and every turn.
//
// A turn is committed (the steps it completes: their items taken, their keys
// written; the step it explains; the last words counted as heard) only when
// the dialogue it ends on really opens: with another popup up, nothing
// changes and the next talk plays the same turn again.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/object/event_list.h"
#include "player/progress/hat_item_object.h"
#include "world/npcs/npc_interaction_base.h"

namespace world::quests {

class QuestNPCInteraction : public npcs::NPCInteractionBase {
    SPROUT_COMPONENT(QuestNPCInteraction)
public:
    struct Step {
        SPROUT_RECORD(Step)
    public:
        bool AutoComplete = false;
        std::vector<const player::progress::ItemObject*> ItemsRequired;
        bool TakeItems = true;
        std::string NeededIdentifier;
        bool CanSkipRewards = false;
        bool HidesKey = false;
        ui::dialogue::Dialogue InformationDialogue;
        ui::dialogue::Dialogue RewardDialogue;
        static void Describe(engine::TypeBuilder<Step>& t);
    };

    // --- settings ---
    std::string questName;
    std::vector<Step> steps;
    bool forceInteractionOnStart = false;
    std::vector<engine::Ref<engine::GameObject>> hiddenObjects;
    const player::progress::HatItemObject* afterHat = nullptr;
    bool destroyOnExhausted = false;
    engine::EventList onExhaustedDestroyed;
    ui::dialogue::Dialogue afterDialogue;

    // --- state (not saved) ---
    bool exhausted = false;
    bool exhaustedTriggered = false;

    void Start() override;
    void Update() override;
    void Interact() override;

    bool CheckIfStepIsComplete(int index) const;
    void HideKey();
    void UpdateExtras();

    std::string GetQuestCompletedIdentifier() const { return "quest_" + questName + "_completed"; }
    std::string GetQuestStepCompletedIdentifier(int n) const {
        return "quest_" + questName + "_step_" + std::to_string(n) + "_completed";
    }
    std::string GetQuestStepExplainedIdentifier(int n) const {
        return "quest_" + questName + "_step_" + std::to_string(n) + "_explained";
    }
    std::string GetQuestHideKeyIdentifier() const { return "quest_" + questName + "_hid_key"; }
    // The key's spelling is the save file's, kept as it is.
    std::string GetQuestExhaustedIdentifier() const { return "quest_" + questName + "_exhasuted"; }
    std::string GetQuestForceInteractionIdentifier() const { return "quest_" + questName + "_forced"; }

    void HashState(engine::StateHasher& hasher) const override;
    static void Describe(engine::TypeBuilder<QuestNPCInteraction>& t);

private:
    // The item test of a step, as it would read once the items of the steps
    // in `taken` are gone.
    bool ItemsPresent(const Step& step, const std::vector<const player::progress::ItemObject*>& taken) const;
    bool StepComplete(int index, const std::vector<const player::progress::ItemObject*>& taken) const;
    void CommitStep(int index);
};

}  // namespace world::quests
