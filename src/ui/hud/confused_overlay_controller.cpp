/*
 * Polls the connected player each frame and turns a change between confused and not confused into
 * one alpha fade. The open flag holds the last state acted on, so a fade starts on a change and
 * not again on every frame. The player is looked up lazily and kept in a handle, which is filled
 * again whenever it comes up empty.
 */
#include "ui/hud/confused_overlay_controller.h"

#include "engine/object/game_object.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "player/character/player_controller.h"

namespace ui::hud {

SPROUT_REGISTER_COMPONENT(ConfusedOverlayController, engine::Component)

void ConfusedOverlayController::Describe(engine::TypeBuilder<ConfusedOverlayController>& t) {
    t.Field("spinSpeed", &ConfusedOverlayController::spinSpeed)
        .Field("animTime", &ConfusedOverlayController::animTime)
        .Field("fadeInEase", &ConfusedOverlayController::fadeInEase)
        .Field("fadeOutEase", &ConfusedOverlayController::fadeOutEase)
        .Field("confusedRectTransform", &ConfusedOverlayController::confusedRectTransform)
        .Field("canvasGroup", &ConfusedOverlayController::canvasGroup);
}

void ConfusedOverlayController::Awake() {
    if (auto* group = canvasGroup.Get()) group->alpha = 0;
}

void ConfusedOverlayController::Fade(float to, engine::tween::Ease ease) {
    auto* group = canvasGroup.Get();
    if (!group) return;
    // Stop the running fade first, or two tweens would write the same alpha when confusion ends
    // before the fade in is done.
    engine::tween::Kill(group);
    engine::tween::Tween::To(group, &engine::ui::CanvasGroup::alpha, to, animTime).SetEase(ease);
}

void ConfusedOverlayController::Update() {
    // The angle comes from the clock itself, not from a running sum: with spinSpeed 8, a time of
    // 10 gives 80 degrees.
    if (auto* symbol = confusedRectTransform.Get())
        symbol->transform().SetLocalEulerAngles({0, 0, static_cast<float>(engine::Time::time() * spinSpeed)});
    player::character::PlayerController* player = playerController.Get();
    if (!player) {
        // A player found here is first examined on the next frame; until then the overlay keeps
        // its state.
        playerController = player::character::PlayerController::Connected();
        return;
    }
    const bool confused = player->GetObjectConfusingPlayer() != nullptr;
    if (!open && confused) {
        open = true;
        Fade(1, fadeInEase);
    } else if (open && !confused) {
        open = false;
        Fade(0, fadeOutEase);
    }
}

}  // namespace ui::hud
