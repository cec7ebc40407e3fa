/*
 * Gives NPC scripts a null-tolerant route to their owning NPC and to the save store. Setup stores
 * the owner. While that reference resolves to nothing, SendDialogue returns false, SetHat does
 * nothing and GetIndex returns an empty string. The flag helpers are static and need only the save
 * store, not an owner.
 */
#include "world/npcs/npc_interaction_base.h"

#include "persistence/save/read_write_save_manager.h"
#include "player/character/hat_controller.h"
#include "player/progress/hat_item_object.h"
#include "world/npcs/npc_controller.h"

namespace world::npcs {

SPROUT_REGISTER_COMPONENT(NPCInteractionBase, engine::Component)

void NPCInteractionBase::Setup(NPCController* controller) { npcController = controller; }

NPCController* NPCInteractionBase::GetNPCController() const { return npcController.Get(); }

bool NPCInteractionBase::SendDialogue(const ui::dialogue::Dialogue& dialogue) {
    NPCController* npc = npcController.Get();
    return npc && npc->CreateDialoguePopup(dialogue);
}

const std::string& NPCInteractionBase::GetIndex() const {
    // Static because a reference is returned; a plain local would dangle when there is no owner.
    static const std::string kNone;
    NPCController* npc = npcController.Get();
    return npc ? npc->Index : kNone;
}

void NPCInteractionBase::SetHat(const player::progress::HatItemObject* hat) {
    NPCController* npc = npcController.Get();
    if (auto* hats = npc ? npc->GetHatController() : nullptr) hats->SetHat(hat);
}

bool NPCInteractionBase::GetFlag(std::string_view key) {
    auto* save = persistence::save::ReadWriteSaveManager::Instance();
    // An empty key reads as false without asking the store.
    return !key.empty() && save && save->GetData(key, false, false);
}

void NPCInteractionBase::SetFlag(std::string_view key) {
    if (auto* save = persistence::save::ReadWriteSaveManager::Instance()) save->SetData(key, true, false);
}

}  // namespace world::npcs
