/*
 * Polls the options every frame and switches two images to match, each on its own condition;
 * without an options manager both are switched off.
 */
#include "ui/hud/assist_mode_display_controller.h"

#include "engine/ui/image.h"
#include "ui/options/options_manager.h"

namespace ui::hud {

SPROUT_REGISTER_COMPONENT(AssistModeDisplayController, engine::Component)

void AssistModeDisplayController::Describe(engine::TypeBuilder<AssistModeDisplayController>& t) {
    t.Field("disabledImage", &AssistModeDisplayController::disabledImage).Field("image", &AssistModeDisplayController::image);
}

void AssistModeDisplayController::Update() {
    const options::OptionsManager* options = options::OptionsManager::Instance();
    const bool inUse = options && options->GetUsingAssistMode();
    const bool disabled = options && options->GetAssistModeDisabled();
    // SetEnabled is called only when the state differs, so unchanged frames leave the image alone.
    if (auto* i = image.Get(); i && i->enabled() != inUse) i->SetEnabled(inUse);
    if (auto* d = disabledImage.Get(); d && d->enabled() != disabled) d->SetEnabled(disabled);
}

}  // namespace ui::hud
