/*
 * Adds to an offset in unscaled time while running, so the pattern keeps moving when game time is
 * paused, and hands it to the image's material. Update and ResetPosition both end in Apply, which
 * also matches the image's visibility to the patterns option.
 */
#include "ui/pause/ui_offset_controller.h"

#include "engine/object/game_object.h"
#include "engine/time/time.h"
#include "engine/ui/image.h"
#include "ui/options/options_manager.h"

namespace ui::pause {

SPROUT_REGISTER_COMPONENT(UIOffsetController, engine::Component)

void UIOffsetController::Describe(engine::TypeBuilder<UIOffsetController>& t) {
    t.Field("OffsetSpeed", &UIOffsetController::OffsetSpeed)
        .Field("startActive", &UIOffsetController::startActive)
        .Field("image", &UIOffsetController::image)
        .Method("ResetPosition", &UIOffsetController::ResetPosition);
}

void UIOffsetController::Awake() {
    IsRunning = startActive;
    if (!image) image = gameObject()->GetComponent<engine::ui::Image>();
}

void UIOffsetController::Update() {
    if (IsRunning) offsetPosition += OffsetSpeed * engine::Time::unscaledDeltaTime();
    Apply();
}

void UIOffsetController::ResetPosition() {
    offsetPosition = {};
    Apply();
}

void UIOffsetController::Apply() {
    engine::ui::Image* target = image.Get();
    if (!target) return;
    target->Material().SetVector(kOffsetProperty, {offsetPosition.x, offsetPosition.y, 0, 0});
    const auto* options = ui::options::OptionsManager::Instance();
    // Without an options manager the pattern is shown. The offset was written before this, so it
    // stays current even while the image is hidden.
    const bool shown = !options || options->GetPatterns() == 1;
    if (target->enabled() != shown) target->SetEnabled(shown);
}

}  // namespace ui::pause
