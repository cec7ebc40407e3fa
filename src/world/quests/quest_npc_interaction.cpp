/*
 * Runs a quest as a list of steps whose progress is held in save flags; only the two exhausted
 * booleans live in memory. Interact plans a turn without changing anything, tries to open its
 * dialogue and then commits through CommitStep and SetFlag. UpdateExtras derives the visible
 * extras from the flags again, at Start and after each turn. Once the after-dialogue has opened,
 * Update waits for the popup to go before it marks the quest exhausted and, if so configured,
 * destroys the object.
 */
#include "world/quests/quest_npc_interaction.h"

#include <algorithm>

#include "core/hub/game_manager.h"
#include "engine/object/game_object.h"
#include "engine/runtime/state_hash.h"
#include "player/progress/player_manager.h"
#include "world/npcs/npc_controller.h"

namespace world::quests {

SPROUT_REGISTER_RECORD(QuestNPCInteraction::Step)
SPROUT_REGISTER_COMPONENT(QuestNPCInteraction, npcs::NPCInteractionBase)

using player::progress::ItemObject;

void QuestNPCInteraction::Step::Describe(engine::TypeBuilder<Step>& t) {
    t.Field("AutoComplete", &Step::AutoComplete)
        .Field("ItemsRequired", &Step::ItemsRequired)
        .Field("TakeItems", &Step::TakeItems)
        .Field("NeededIdentifier", &Step::NeededIdentifier)
        .Field("CanSkipRewards", &Step::CanSkipRewards)
        .Field("HidesKey", &Step::HidesKey)
        .Field("InformationDialogue", &Step::InformationDialogue)
        .Field("RewardDialogue", &Step::RewardDialogue);
}

void QuestNPCInteraction::Describe(engine::TypeBuilder<QuestNPCInteraction>& t) {
    t.Field("questName", &QuestNPCInteraction::questName)
        .Field("steps", &QuestNPCInteraction::steps)
        .Field("forceInteractionOnStart", &QuestNPCInteraction::forceInteractionOnStart)
        .Field("hiddenObjects", &QuestNPCInteraction::hiddenObjects)
        .Field("afterHat", &QuestNPCInteraction::afterHat)
        .Field("destroyOnExhausted", &QuestNPCInteraction::destroyOnExhausted)
        .Field("onExhaustedDestroyed", &QuestNPCInteraction::onExhaustedDestroyed)
        .Field("afterDialogue", &QuestNPCInteraction::afterDialogue)
        .Method("HideKey", &QuestNPCInteraction::HideKey)
        .Method("UpdateExtras", &QuestNPCInteraction::UpdateExtras);
}

bool QuestNPCInteraction::ItemsPresent(const Step& step, const std::vector<const ItemObject*>& taken) const {
    // An empty list means "not fulfilled", so a step without items needs AutoComplete or a
    // NeededIdentifier to complete.
    if (step.ItemsRequired.empty()) return false;
    player::progress::PlayerManager* progress = player::progress::PlayerManager::Instance();
    if (!progress) return false;
    for (const ItemObject* item : step.ItemsRequired) {
        if (!item || !progress->InventoryContainsItem(item)) return false;
        // Items claimed earlier in the turn are still in the inventory, because nothing is removed
        // until the commit. If steps 0 and 1 want the same item and step 0 takes it, step 1 must
        // read as incomplete here.
        if (std::find(taken.begin(), taken.end(), item) != taken.end()) return false;
    }
    return true;
}

bool QuestNPCInteraction::StepComplete(int index, const std::vector<const ItemObject*>& taken) const {
    if (index < 0 || index >= static_cast<int>(steps.size())) return false;
    const Step& step = steps[static_cast<size_t>(index)];
    // The tests are ranked: AutoComplete wins, then NeededIdentifier, and the items decide only
    // when neither is set.
    if (step.AutoComplete) return true;
    if (!step.NeededIdentifier.empty()) return GetFlag(step.NeededIdentifier);
    return ItemsPresent(step, taken);
}

bool QuestNPCInteraction::CheckIfStepIsComplete(int index) const { return StepComplete(index, {}); }

// The index is not checked here, so callers must pass a valid one. Committing the last step also
// completes the quest: with three steps, index 2 writes both its own key and the quest's.
void QuestNPCInteraction::CommitStep(int index) {
    const Step& step = steps[static_cast<size_t>(index)];
    if (step.TakeItems && !step.ItemsRequired.empty())
        if (player::progress::PlayerManager* progress = player::progress::PlayerManager::Instance())
            for (const ItemObject* item : step.ItemsRequired) progress->InventoryRemoveItem(item);
    if (step.HidesKey) HideKey();
    SetFlag(GetQuestStepCompletedIdentifier(index));
    if (index + 1 == static_cast<int>(steps.size())) SetFlag(GetQuestCompletedIdentifier());
}

void QuestNPCInteraction::Interact() {
    // Plan the turn first: the steps it completes (in order, each one's items
    // counted as taken for the next) and the one dialogue it ends on.
    std::vector<int> completing;
    std::vector<const ItemObject*> taken;
    // Starts from the saved flag, but the plan raises it itself after the last step, since that
    // flag is not written until the commit.
    bool questDone = GetFlag(GetQuestCompletedIdentifier());
    // Points into steps or at afterDialogue, so steps must not be resized before the dialogue is
    // sent.
    const ui::dialogue::Dialogue* say = nullptr;
    bool sayingAfter = false;
    int explaining = -1;
    const int count = static_cast<int>(steps.size());
    int next = 0;
    while (true) {
        if (questDone) {
            say = &afterDialogue;
            sayingAfter = true;
            break;
        }
        while (next < count && GetFlag(GetQuestStepCompletedIdentifier(next))) ++next;
        if (next >= count) break;  // nothing left to say
        const Step& step = steps[static_cast<size_t>(next)];
        if (!StepComplete(next, taken)) {
            say = &step.InformationDialogue;
            explaining = next;
            break;
        }
        completing.push_back(next);
        if (step.TakeItems) taken.insert(taken.end(), step.ItemsRequired.begin(), step.ItemsRequired.end());
        if (next + 1 == count) questDone = true;
        ++next;
        // next already names the following step. If steps 0 and 1 are both ready and step 0 may
        // skip its reward, completing becomes {0, 1} and the turn ends on step 1's reward, if it
        // has one. After the last step the index is out of range, StepComplete returns false, and
        // the final reward is still given.
        if (step.CanSkipRewards && StepComplete(next, taken)) continue;
        // An empty reward does not end the turn: the loop goes round again and explains the next
        // open step or, when the quest is done, picks afterDialogue.
        if (!step.RewardDialogue.IsEmpty()) {
            say = &step.RewardDialogue;
            break;
        }
    }

    // Commit it only when its dialogue is really up (or it has none to show).
    if (!say || SendDialogue(*say)) {
        for (int n : completing) CommitStep(n);
        if (explaining >= 0) SetFlag(GetQuestStepExplainedIdentifier(explaining));
        if (sayingAfter) exhausted = true;
    }
    // HideKey may have refreshed the extras in the middle of the commit, before the quest's
    // completed flag was written. This call is the one that sees the final flags.
    UpdateExtras();
}

void QuestNPCInteraction::HideKey() {
    SetFlag(GetQuestHideKeyIdentifier());
    UpdateExtras();
}

void QuestNPCInteraction::UpdateExtras() {
    const bool completed = GetFlag(GetQuestCompletedIdentifier());
    // These objects follow the flag both ways, while the key and the hat below go one way only:
    // nothing here brings the key back or takes the hat off.
    for (const auto& object : hiddenObjects)
        if (auto* go = object.Get()) go->SetActive(completed);
    if (GetFlag(GetQuestHideKeyIdentifier()))
        if (npcs::NPCController* npc = GetNPCController()) npc->HideKey();
    if (completed && afterHat) SetHat(afterHat);
}

void QuestNPCInteraction::Start() {
    if (destroyOnExhausted && GetFlag(GetQuestExhaustedIdentifier())) engine::GameObject::Destroy(gameObject());
    if (forceInteractionOnStart && !GetFlag(GetQuestForceInteractionIdentifier())) {
        // Once per save, even when the player leaves before the dialogue ends.
        SetFlag(GetQuestForceInteractionIdentifier());
        Interact();
    }
    UpdateExtras();
}

void QuestNPCInteraction::Update() {
    // Interact sets exhausted as soon as the last words open, so the rest has to wait for the
    // popup. exhaustedTriggered limits it to one run.
    if (!exhausted || exhaustedTriggered) return;
    core::hub::GameManager* game = core::hub::GameManager::Instance();
    if (game && game->GetCurrentPopup()) return;  // the after-dialogue is still up
    exhaustedTriggered = true;
    SetFlag(GetQuestExhaustedIdentifier());
    if (destroyOnExhausted) {
        // Invoked ahead of the destroy request, so listeners run before this object is given up.
        onExhaustedDestroyed.Invoke();
        engine::GameObject::Destroy(gameObject());
    }
}

void QuestNPCInteraction::HashState(engine::StateHasher& hasher) const {
    hasher.AddBool(exhausted);
    hasher.AddBool(exhaustedTriggered);
}

}  // namespace world::quests
