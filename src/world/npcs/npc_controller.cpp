/*
 * Connects an NPC's parts and runs its daily behaviour. Awake finds the interaction and sprite on
 * the object, puts on the hat and creates the bubble; pressing the bubble goes through Interact to
 * the NPCInteractionBase, and CreateDialoguePopup is what shows a line. Update first settles
 * whether a traveller belongs here, then turns the NPC towards the player. Both the facing and any
 * new dialogue wait while this NPC's own popup is up.
 */
#include "world/npcs/npc_controller.h"

#include "core/hub/game_manager.h"
#include "diagnostics/logging/debug_plus.h"
#include "engine/i18n/localization.h"
#include "engine/object/game_object.h"
#include "engine/render/sprite_renderer.h"
#include "engine/runtime/state_hash.h"
#include "engine/time/random.h"
#include "persistence/save/read_write_save_manager.h"
#include "player/character/hat_controller.h"
#include "player/character/interaction_controller.h"
#include "player/character/player_controller.h"
#include "ui/dialogue/dialogue.h"
#include "ui/dialogue/dialogue_popup_controller.h"
#include "world/npcs/npc_interaction_base.h"

namespace world::npcs {

SPROUT_REGISTER_COMPONENT(NPCController, engine::Component)

using player::character::InteractionController;

void NPCController::Describe(engine::TypeBuilder<NPCController>& t) {
    t.Field("Index", &NPCController::Index)
        .Field("dialogueSprite", &NPCController::dialogueSprite)
        .Field("dialoguePatternSprite", &NPCController::dialoguePatternSprite)
        .Field("interactionOffset", &NPCController::interactionOffset)
        .Field("defaultHat", &NPCController::defaultHat)
        .Field("traveler", &NPCController::traveler)
        .Field("travelerIndex", &NPCController::travelerIndex)
        .Field("disableFlip", &NPCController::disableFlip)
        .Field("hasKey", &NPCController::hasKey)
        .Field("dialoguePopupPrefab", &NPCController::dialoguePopupPrefab)
        .Field("interactionPrefab", &NPCController::interactionPrefab)
        .Field("root", &NPCController::root)
        .Field("hatController", &NPCController::hatController)
        .Field("keyRootObject", &NPCController::keyRootObject)
        .Method("Interact", &NPCController::Interact)
        .Method("HideKey", &NPCController::HideKey);
}

void NPCController::Awake() {
    npcInteractionBase = gameObject()->GetComponent<NPCInteractionBase>();
    spriteRenderer = gameObject()->GetComponentInChildren<engine::render::SpriteRenderer>(true);

    if (auto* hats = hatController.Get()) {
        // The hat controller may wake after this one; it then puts on its own default.
        hats->defaultHat = defaultHat;
        hats->SetHat(defaultHat);
    }
    if (auto* key = keyRootObject.Get()) key->SetActive(hasKey);

    // An object without an NPCInteractionBase gets no bubble, so interactionController stays empty
    // and Update never turns it to the player.
    if (NPCInteractionBase* interaction = npcInteractionBase.Get()) {
        interaction->Setup(this);
        engine::GameObject* marker = interactionPrefab ? engine::Instantiate(interactionPrefab, gameObject()) : nullptr;
        auto* bubble = marker ? marker->GetComponent<InteractionController>() : nullptr;
        if (!bubble) {
            diagnostics::logging::DebugPlus::Log("NPC \"" + gameObject()->Path() + "\" has no usable interaction template; it cannot be talked to",
                                                 diagnostics::logging::LogTypeGame::Gameplay);
            // The marker was already created under this NPC, so it is removed rather than left as
            // a bubble that does nothing.
            if (marker) engine::GameObject::Destroy(marker);
        } else {
            interactionController = bubble;
            // Calls the virtual Interact, so a subclass override also runs from the bubble.
            bubble->OnInteract.AddListener([this] { Interact(); }, this);
            bubble->Setup(interactionOffset);
        }
    }

    // Starts facing a random side; Update replaces this once the player can interact.
    if (spriteRenderer.Get() && !disableFlip) Face(engine::Random::Shared().RangeInt(0, 2) == 1);
}

// Flips the sprite and mirrors root through a negative x scale, so what hangs under root turns
// along with the picture. Root's scale is overwritten with 1 or -1 in x and 1 in y and z.
void NPCController::Face(bool left) {
    if (auto* sr = spriteRenderer.Get()) sr->flipX = left;
    if (auto* r = root.Get()) r->transform().SetLocalScale({left ? -1.0f : 1.0f, 1, 1});
}

void NPCController::Update() {
    // Checked once, on the first Update. The save holds the furthest stop reached, 0 when unset:
    // with 2 saved, stop 1 is destroyed, stop 2 stays, and stop 3 stays and raises the saved value
    // to 3.
    if (traveler && !travellerChecked) {
        travellerChecked = true;
        if (auto* save = persistence::save::ReadWriteSaveManager::Instance()) {
            const std::string key = TravellerKey();
            if (travelerIndex < save->GetData(key, std::int32_t{0}, false)) {
                // A later stop of this traveller has been visited already.
                engine::GameObject::Destroy(gameObject());
                // Leaves at once so that a removed traveller neither writes its lower index over
                // the saved one nor goes on to face the player.
                return;
            }
            save->SetData(key, travelerIndex, false);
        }
    }
    // A kept popup outlives its showing (it is only put away), so ask whether it is up.
    if (HasOpenDialogue() || !interactionController.Get()) return;
    // The player may not be there yet when this NPC wakes, so it is looked up here until found;
    // facing starts on a later frame.
    if (!playerController.Get()) {
        playerController = player::character::PlayerController::Connected();
        return;
    }
    // Turns only while the bubble allows interaction; otherwise the last facing is kept. A player
    // at x 3 and an NPC at x 5 gives left.
    if (interactionController->CanInteract() && !disableFlip && spriteRenderer.Get())
        Face(playerController->transform().Position().x < transform().Position().x);
}

void NPCController::Interact() {
    if (NPCInteractionBase* interaction = npcInteractionBase.Get()) interaction->Interact();
}

bool NPCController::HasOpenDialogue() const {
    auto* popup = currentDialoguePopupController.Get();
    return popup && popup->gameObject()->activeInHierarchy();
}

// Refuses before creating anything if a popup is already up, so the current popup read after
// CreatePopup can be taken as the new one. The popup is remembered and filled only once its type
// is confirmed.
bool NPCController::CreateDialoguePopup(const ui::dialogue::Dialogue& dialogue) {
    if (HasOpenDialogue()) return false;
    core::hub::GameManager* game = core::hub::GameManager::Instance();
    if (!game || game->GetCurrentPopup()) return false;
    if (!game->CreatePopup(dialoguePopupPrefab, nullptr, nullptr, false)) return false;
    auto* popup = dynamic_cast<ui::dialogue::DialoguePopupController*>(game->GetCurrentPopup());
    if (!popup) {
        diagnostics::logging::DebugPlus::Log("NPC \"" + gameObject()->Path() + "\": its dialogue template is not a dialogue popup",
                                             diagnostics::logging::LogTypeGame::Gameplay);
        // Takes the wrong kind of popup down again; left up, it would make later calls fail the
        // current-popup check above.
        game->LosePopup();
        return false;
    }
    currentDialoguePopupController = popup;
    popup->Setup(dialogue, GetName(), dialogueSprite, dialoguePatternSprite, false);
    return true;
}

std::string NPCController::GetName() const {
    return engine::i18n::Localization::Main().Translate("character_" + Index + "_name");
}

player::character::HatController* NPCController::GetHatController() const { return hatController.Get(); }

void NPCController::HideKey() {
    if (auto* key = keyRootObject.Get()) key->SetActive(false);
}

// Hashes whether a dialogue popup exists, not whether it is showing, so a popup that was put away
// but kept still counts as true.
void NPCController::HashState(engine::StateHasher& hasher) const {
    hasher.AddBool(travellerChecked);
    hasher.AddBool(currentDialoguePopupController.Get() != nullptr);
}

}  // namespace world::npcs
