#pragma once
// DeathOverlayController: the announcement that a character died. Display
// slides the character's picture across while the overlay fades in; the
// subtitle shows once it has, and hides again shortly before the slide ends.
// Each announcement is mirrored from the one before (it slides the other way).
#include <string>

#include "core/seams/ui_hud.h"
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "engine/tween/ease.h"

namespace engine::ui {
class CanvasGroup;
class Image;
class Text;
}  // namespace engine::ui

namespace ui::hud {

class DeathOverlayController : public engine::Component, public core::seams::DeathOverlay {
    SPROUT_COMPONENT(DeathOverlayController)
public:
    float fadeTime = 0.25f;
    engine::tween::Ease fadeInEase = engine::tween::Ease::OutQuad;
    engine::tween::Ease fadeOutEase = engine::tween::Ease::InQuad;
    float slideTime = 1;
    engine::tween::Ease slideEase = engine::tween::Ease::Linear;
    float slideOffset = 128;
    engine::Ref<engine::ui::Image> characterImage;
    engine::Ref<engine::ui::Text> subtitleText;
    engine::Ref<engine::ui::CanvasGroup> subtitleCanvasGroup;
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;
    bool readyToClose = false;

    void Awake() override;
    void Display(const engine::render::Sprite* character, const std::string& deathMessageTerm) override;

    static void Describe(engine::TypeBuilder<DeathOverlayController>& t);

private:
    void FadedIn();
    void Hide();
    void Hidden();
};

}  // namespace ui::hud
