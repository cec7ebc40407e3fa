#pragma once
// NPCController: a non-player character in a map or a train car. It owns the
// character's identity (Index: its name term and save keys), its look (hat,
// key above the head, facing), the interaction bubble the player talks
// through, and the one dialogue popup it may have open. What it says is up to
// the NPCInteractionBase on the same object.
#include <cstdint>
#include <string>

#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/object.h"
#include "engine/scene/template.h"
#include "player/progress/hat_item_object.h"
#include "player/progress/item_object.h"

namespace engine::render {
class SpriteRenderer;
struct Sprite;
}  // namespace engine::render

namespace player::character {
class HatController;
class InteractionController;
class PlayerController;
}  // namespace player::character

namespace ui::dialogue {
struct Dialogue;
class DialoguePopupController;
}  // namespace ui::dialogue

namespace world::npcs {

class NPCInteractionBase;

class NPCController : public engine::Component {
    SPROUT_COMPONENT(NPCController)
public:
    // --- settings ---
    std::string Index;
    const engine::render::Sprite* dialogueSprite = nullptr;
    const engine::render::Sprite* dialoguePatternSprite = nullptr;
    engine::Vec3 interactionOffset{};
    const player::progress::HatItemObject* defaultHat = nullptr;
    bool traveler = false;
    std::int32_t travelerIndex = 0;
    bool disableFlip = false;
    bool hasKey = false;
    const engine::Template* dialoguePopupPrefab = nullptr;
    const engine::Template* interactionPrefab = nullptr;
    engine::Ref<engine::GameObject> root;
    engine::Ref<player::character::HatController> hatController;
    engine::Ref<engine::GameObject> keyRootObject;

    // --- state ---
    engine::Ref<NPCInteractionBase> npcInteractionBase;
    engine::Ref<player::character::PlayerController> playerController;
    engine::Ref<engine::render::SpriteRenderer> spriteRenderer;
    engine::Ref<player::character::InteractionController> interactionController;
    engine::Ref<ui::dialogue::DialoguePopupController> currentDialoguePopupController;
    bool travellerChecked = false;

    void Awake() override;
    void Update() override;
    virtual void Interact();

    // Opens this NPC's dialogue popup. False when it did not open: its own
    // popup is still up, another popup shows, or the popup could not be made.
    // Callers that record something for the player commit it only on true.
    bool CreateDialoguePopup(const ui::dialogue::Dialogue& dialogue);
    // This NPC's own popup exists and is active.
    bool HasOpenDialogue() const;

    // The translation of "character_" + Index + "_name".
    std::string GetName() const;
    player::character::HatController* GetHatController() const;
    const std::string& GetIndex() const { return Index; }
    const engine::render::Sprite* GetDialogueSprite() const { return dialogueSprite; }
    void SetDialogueSprite(const engine::render::Sprite* sprite) { dialogueSprite = sprite; }
    void HideKey();
    // "traveller_" + Index + "_index".
    std::string TravellerKey() const { return "traveller_" + Index + "_index"; }

    void HashState(engine::StateHasher& hasher) const override;
    static void Describe(engine::TypeBuilder<NPCController>& t);

private:
    void Face(bool left);
};

}  // namespace world::npcs
