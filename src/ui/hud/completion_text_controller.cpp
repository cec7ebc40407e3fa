/*
 * Writes the player manager's percentage, followed by a percent sign, into a text element; while
 * the text or the manager is absent, the string already shown stays as it is.
 */
#include "ui/hud/completion_text_controller.h"

#include <string>

#include "engine/ui/text.h"
#include "player/progress/player_manager.h"

namespace ui::hud {

SPROUT_REGISTER_COMPONENT(CompletionTextController, engine::Component)

void CompletionTextController::Describe(engine::TypeBuilder<CompletionTextController>& t) {
    t.Field("text", &CompletionTextController::text);
}

void CompletionTextController::Refresh() {
    auto* t = text.Get();
    player::progress::PlayerManager* pm = player::progress::PlayerManager::Instance();
    if (!t || !pm) return;
    t->SetText(std::to_string(pm->GetPercentage()) + "%");
}

}  // namespace ui::hud
