#pragma once
// NPCInteractionBase: what an NPC says and records when the player talks to
// it. One subclass sits beside the NPCController, which fills in
// npcController when it is created and forwards every interaction here.
#include <string>
#include <string_view>

#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/object.h"
#include "player/progress/hat_item_object.h"
#include "player/progress/item_object.h"
#include "ui/dialogue/dialogue.h"

namespace world::npcs {

class NPCController;

class NPCInteractionBase : public engine::Component {
    SPROUT_COMPONENT(NPCInteractionBase)
public:
    engine::Ref<NPCController> npcController;

    void Setup(NPCController* controller);
    virtual void Interact() {}

    // The owner's CreateDialoguePopup: true when the popup really opened.
    bool SendDialogue(const ui::dialogue::Dialogue& dialogue);
    const std::string& GetIndex() const;
    void SetHat(const player::progress::HatItemObject* hat);
    NPCController* GetNPCController() const;

    static void Describe(engine::TypeBuilder<NPCInteractionBase>&) {}

protected:
    // Save flags: false / nothing without a save store. Writes never ask the
    // store to write its file.
    static bool GetFlag(std::string_view key);
    static void SetFlag(std::string_view key);
};

}  // namespace world::npcs
