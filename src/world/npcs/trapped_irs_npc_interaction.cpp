/*
 * Runs a scripted scene from a handful of one-way flags. Start subscribes to the ready channel and
 * hides the plant; Update then advances the dialogue, calls the boss and handles the final move;
 * Interact answers the player. Dialogue steps in Update wait for a free screen, while the move
 * depends only on the other members being gone.
 */
#include "world/npcs/trapped_irs_npc_interaction.h"

#include "core/hub/game_manager.h"
#include "engine/object/game_object.h"
#include "engine/runtime/state_hash.h"

namespace world::npcs {

SPROUT_REGISTER_COMPONENT(TrappedIRSNPCInteraction, NPCInteractionBase)

void TrappedIRSNPCInteraction::Describe(engine::TypeBuilder<TrappedIRSNPCInteraction>& t) {
    t.Field("godStartChannel", &TrappedIRSNPCInteraction::godStartChannel)
        .Field("godReadyChannel", &TrappedIRSNPCInteraction::godReadyChannel)
        .Field("teleportPosition", &TrappedIRSNPCInteraction::teleportPosition)
        .Field("wakeUpDialogue", &TrappedIRSNPCInteraction::wakeUpDialogue)
        .Field("afterOnionDialogue", &TrappedIRSNPCInteraction::afterOnionDialogue)
        .Field("findTheRestDialogue", &TrappedIRSNPCInteraction::findTheRestDialogue)
        .Field("goodbyeDialogue", &TrappedIRSNPCInteraction::goodbyeDialogue)
        .Field("hurryDialogue", &TrappedIRSNPCInteraction::hurryDialogue)
        .Field("plantGameObject", &TrappedIRSNPCInteraction::plantGameObject)
        .Field("otherIRSMembers", &TrappedIRSNPCInteraction::otherIRSMembers)
        .Method("GodReady", &TrappedIRSNPCInteraction::GodReady);
}

void TrappedIRSNPCInteraction::Start() {
    // The channel drops the listener when this component goes.
    if (core::hub::GameManager* game = core::hub::GameManager::Instance())
        game->GetChannelEvent(godReadyChannel).Add([this] { GodReady(); }, this);
    if (auto* plant = plantGameObject.Get()) plant->SetActive(false);
}

bool TrappedIRSNPCInteraction::AnyOtherMemberLeft() const {
    // A reference that resolves to nothing counts as gone, so an empty list means nobody is left.
    for (const auto& member : otherIRSMembers)
        if (member.Get()) return true;
    return false;
}

void TrappedIRSNPCInteraction::Update() {
    core::hub::GameManager* game = core::hub::GameManager::Instance();
    // Holding back while a popup shows keeps the scripted lines from being sent over an open
    // dialogue.
    if (game && !game->GetCurrentPopup()) {
        if (!wakeUp) {
            // Set before sending, so the line is tried once even if its popup doesn't open;
            // channel calls start on a later frame.
            wakeUp = true;
            SendDialogue(wakeUpDialogue);
        } else {
            // Repeats every frame without a popup; the final boss listens.
            game->CallChannel(godStartChannel);
        }
        // GodReady only raises a flag, so a signal that arrives during a popup is kept and
        // answered here once the popup has closed.
        if (godReady && !afterOnion) {
            afterOnion = true;
            SendDialogue(afterOnionDialogue);
        }
    }
    // Outside the popup check, so the move can happen behind an open dialogue. With no other
    // members listed it happens on the first Update.
    if (!teleported && !AnyOtherMemberLeft()) {
        teleported = true;
        transform().SetPosition(teleportPosition);
        if (auto* plant = plantGameObject.Get()) plant->SetActive(true);
    }
}

void TrappedIRSNPCInteraction::Interact() {
    // Tested afresh on each talk, so the goodbye can't be used up while other members remain.
    if (AnyOtherMemberLeft()) {
        SendDialogue(findTheRestDialogue);
    } else if (!talkedTo) {
        talkedTo = true;
        SendDialogue(goodbyeDialogue);
    } else {
        SendDialogue(hurryDialogue);
    }
}

void TrappedIRSNPCInteraction::HashState(engine::StateHasher& hasher) const {
    hasher.AddBool(wakeUp);
    hasher.AddBool(afterOnion);
    hasher.AddBool(talkedTo);
    hasher.AddBool(teleported);
    hasher.AddBool(godReady);
}

}  // namespace world::npcs
