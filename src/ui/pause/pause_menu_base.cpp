/*
 * Hands the tab's prompts to the prompt display as pointers into `prompts`, so that list must not
 * be resized while the display may use them.
 */
#include "ui/pause/pause_menu_base.h"

namespace ui::pause {

SPROUT_REGISTER_COMPONENT(PauseMenuBase, engine::Component)

void PauseMenuBase::Describe(engine::TypeBuilder<PauseMenuBase>& t) { t.Field("prompts", &PauseMenuBase::prompts); }

void PauseMenuBase::DisplayPrompts() {
    auto* display = core::base::Seam<core::seams::PromptDisplay>::Get();
    if (!display) return;
    shown_.clear();
    for (const auto& prompt : prompts) shown_.push_back(&prompt);
    display->ShowPrompts(shown_);
}

}  // namespace ui::pause
