/*
 * Runs an announcement as a chain of tween callbacks: Display starts the slide and the fade in,
 * FadedIn shows the subtitle and schedules Hide, Hide fades out, and Hidden mirrors the overlay
 * for the next one. The steps share readyToClose, which is set by FadedIn and cleared by Display
 * and Hide. A delayed Hide from an earlier announcement therefore does nothing while a newer one
 * is still fading in.
 */
#include "ui/hud/death_overlay_controller.h"

#include <algorithm>

#include "core/hub/game_manager.h"
#include "engine/i18n/localization.h"
#include "engine/object/game_object.h"
#include "engine/render/sprite.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace ui::hud {

SPROUT_REGISTER_COMPONENT(DeathOverlayController, engine::Component)

using engine::tween::Tween;

void DeathOverlayController::Describe(engine::TypeBuilder<DeathOverlayController>& t) {
    t.Field("fadeTime", &DeathOverlayController::fadeTime)
        .Field("fadeInEase", &DeathOverlayController::fadeInEase)
        .Field("fadeOutEase", &DeathOverlayController::fadeOutEase)
        .Field("slideTime", &DeathOverlayController::slideTime)
        .Field("slideEase", &DeathOverlayController::slideEase)
        .Field("slideOffset", &DeathOverlayController::slideOffset)
        .Field("characterImage", &DeathOverlayController::characterImage)
        .Field("subtitleText", &DeathOverlayController::subtitleText)
        .Field("subtitleCanvasGroup", &DeathOverlayController::subtitleCanvasGroup)
        .Field("canvasGroup", &DeathOverlayController::canvasGroup);
}

void DeathOverlayController::Awake() {
    if (auto* group = canvasGroup.Get()) group->alpha = 0;
    // With a game manager the overlay registers through it; without one it connects straight to
    // the seam, so the order in which the two wake does not leave it unregistered.
    if (auto* gm = core::hub::GameManager::Instance()) gm->ConnectDeathOverlay(this);
    else core::base::Seam<core::seams::DeathOverlay>::Connect(this);
}

void DeathOverlayController::Display(const engine::render::Sprite* character, const std::string& deathMessageTerm) {
    if (auto* image = characterImage.Get()) {
        // A null character clears the sprite name and, on the next line, disables the image; the
        // slide and the subtitle still run.
        image->SetSprite(character ? character->name : std::string());
        if (image->enabled() != (character != nullptr)) image->SetEnabled(character != nullptr);  // no blank box
        if (auto* rect = image->GetComponent<engine::ui::RectTransform>()) {
            // The previous slide must stop before the position is reset, or it would go on moving
            // the same rect. The new one runs from -slideOffset to slideOffset, by default -128 to
            // 128 in one second.
            engine::tween::Kill(rect);
            rect->SetAnchoredPosition({-slideOffset, 0});
            Tween::To(rect, [rect] { return rect->AnchoredPosition(); },
                      [rect](engine::Vec2 v) { rect->SetAnchoredPosition(v); }, engine::Vec2{slideOffset, 0}, slideTime)
                .SetEase(slideEase);
        }
    }
    if (auto* text = subtitleText.Get()) text->SetText(engine::i18n::Localization::Main().Translate(deathMessageTerm));
    if (auto* sub = subtitleCanvasGroup.Get()) sub->alpha = 0;
    readyToClose = false;
    if (auto* group = canvasGroup.Get()) {
        engine::tween::Kill(group);
        group->alpha = 0;
        Tween::To(group, &engine::ui::CanvasGroup::alpha, 1.0f, fadeTime).SetEase(fadeInEase).OnComplete([this] { FadedIn(); });
    } else {
        // With no group there is no fade to wait for, so the chain goes on at once and the
        // subtitle still shows and hides.
        FadedIn();
    }
}

void DeathOverlayController::FadedIn() {
    readyToClose = true;
    if (auto* sub = subtitleCanvasGroup.Get()) sub->alpha = 1;
    // The wait leaves room for both fades within the slide. By default it is 1 - 2 * 0.25 = 0.5: a
    // fade in of 0.25, the wait of 0.5 and a fade out of 0.25 end together with the slide at 1. A
    // slide shorter than the two fades gives a wait of 0, not a negative one.
    Tween::Call(this, std::max(0.0f, slideTime - 2 * fadeTime), [this] { Hide(); });
}

void DeathOverlayController::Hide() {
    if (!readyToClose) return;  // a newer announcement began meanwhile
    readyToClose = false;
    if (auto* sub = subtitleCanvasGroup.Get()) sub->alpha = 0;
    auto* group = canvasGroup.Get();
    if (!group) {
        Hidden();
        return;
    }
    Tween::To(group, &engine::ui::CanvasGroup::alpha, 0.0f, fadeTime).SetEase(fadeOutEase).OnComplete([this] { Hidden(); });
}

// Runs after the fade out, so the flip is not seen. The subtitle gets the same scale as the
// overlay: where it sits beneath this transform the two flips cancel and its text stays readable.
void DeathOverlayController::Hidden() {
    engine::Vec3 s = transform().LocalScale();
    s.x = -s.x;
    transform().SetLocalScale(s);
    if (auto* sub = subtitleCanvasGroup.Get()) sub->transform().SetLocalScale(s);
}

}  // namespace ui::hud
