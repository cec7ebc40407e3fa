#pragma once
// DialoguePopupOpener: opens dialogue popups for the modules built before this
// one (an enemy's or boss's lines). Placed in the Main scene; connects the
// DialoguePopups seam when it wakes.
#include "core/seams/ui_dialogue.h"
#include "engine/object/component.h"
#include "engine/object/field_traits.h"

namespace ui::dialogue {

struct Dialogue;

class DialoguePopupOpener : public engine::Component, public core::seams::DialoguePopups {
    SPROUT_COMPONENT(DialoguePopupOpener)
public:
    bool OpenDialogue(const engine::Template* prefab, const std::string& dialogue, const std::string& name,
                      const engine::render::Sprite* portrait, const engine::render::Sprite* pattern,
                      bool big) override;

    // Creates the dialogue popup from `prefab` and sets it up; false when a
    // popup is already up (or the template is not a dialogue popup).
    static bool Open(const engine::Template* prefab, const Dialogue& dialogue, const std::string& name,
                     const engine::render::Sprite* portrait, const engine::render::Sprite* pattern, bool big);

    void Awake() override;
    void OnDestroy() override;

    static void Describe(engine::TypeBuilder<DialoguePopupOpener>& t) { (void)t; }
};

}  // namespace ui::dialogue
