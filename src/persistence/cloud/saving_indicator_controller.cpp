/*
 * Shows an icon when the save store reports a write and hides it again once a countdown has run
 * out. Start hooks Open to the store's write event, Open starts the fade and pop tweens and
 * refills displayTimer, Update drains that timer and calls Close, and OnDestroy unhooks the
 * listener. Open and Close share the `open` flag, so a write that arrives while the icon is up
 * extends its stay instead of replaying the pop-in.
 */
#include "persistence/cloud/saving_indicator_controller.h"

#include <cmath>

#include "core/seams/diagnostics_debug_menu.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "persistence/save/read_write_save_manager.h"

namespace persistence::cloud {

SPROUT_REGISTER_COMPONENT(SavingIndicatorController, engine::Component)

void SavingIndicatorController::Describe(engine::TypeBuilder<SavingIndicatorController>& t) {
    t.Field("alwaysOpen", &SavingIndicatorController::alwaysOpen)
        .Field("displayTime", &SavingIndicatorController::displayTime)
        .Field("animationTime", &SavingIndicatorController::animationTime)
        .Field("openFadeEase", &SavingIndicatorController::openFadeEase)
        .Field("closeFadeEase", &SavingIndicatorController::closeFadeEase)
        .Field("openPopEase", &SavingIndicatorController::openPopEase)
        .Field("closePopEase", &SavingIndicatorController::closePopEase)
        .Field("hiddenScale", &SavingIndicatorController::hiddenScale)
        .Field("rotAmp", &SavingIndicatorController::rotAmp)
        .Field("rotFreq", &SavingIndicatorController::rotFreq)
        .Field("iconRectTransform", &SavingIndicatorController::iconRectTransform)
        .Field("canvasGroup", &SavingIndicatorController::canvasGroup)
        .Method("Open", &SavingIndicatorController::Open);
}

void SavingIndicatorController::Awake() {
    if (!canvasGroup.Get()) canvasGroup = gameObject()->GetComponent<engine::ui::CanvasGroup>();
    // Close returns at once when `open` is false, so the flag is raised first to let the instant
    // close apply alpha 0 and hiddenScale. With alwaysOpen set, Close does nothing and `open`
    // stays true.
    open = true;
    Close(true);
}

void SavingIndicatorController::Start() {
    // The listener captures `this`, so the token has to be kept for OnDestroy to remove it before
    // the component goes away.
    if (auto* store = save::ReadWriteSaveManager::Instance()) writeToken_ = store->OnWrite.Add([this] { Open(); }, this);
}

void SavingIndicatorController::OnDestroy() {
    if (!writeToken_) return;
    if (auto* store = save::ReadWriteSaveManager::Instance()) store->OnWrite.Remove(writeToken_);
    writeToken_ = 0;
}

void SavingIndicatorController::Open() {
    if (core::seams::IsGameInterfaceHidden()) return;
    if (!open) {
        using engine::tween::Tween;
        engine::ui::CanvasGroup* group = canvasGroup.Get();
        engine::GameObject* icon = iconRectTransform.Get();
        if (group) {
            engine::tween::Kill(group);
            group->alpha = 0;
            Tween::To(group, &engine::ui::CanvasGroup::alpha, 1.0f, animationTime)
                .SetEase(openFadeEase)
                .SetUpdate(engine::tween::Unscaled);
        }
        if (icon) {
            engine::tween::Kill(icon);
            icon->transform().SetLocalScale(hiddenScale);
            Tween::Scale(icon->transform(), engine::Vec3{1, 1, 1}, animationTime)
                .SetEase(openPopEase)
                .SetUpdate(engine::tween::Unscaled);
        }
        open = true;
        ++timesOpened;
    }
    // Refilled even when the icon is already up. With the defaults this is 1 + 1 = 2 seconds from
    // the latest write: one for the pop-in and one at full size.
    displayTimer = animationTime + displayTime;
}

void SavingIndicatorController::Update() {
    if (engine::GameObject* icon = iconRectTransform.Get()) {
        // With rotAmp 15 and rotFreq 8 the icon swings between -15 and 15 degrees, one full swing
        // taking 2π / 8, about 0.79 seconds.
        const float angle = rotAmp * static_cast<float>(std::sin(engine::Time::unscaledTime() * rotFreq));
        icon->transform().SetLocalEulerAngles({0, 0, angle});
    }
    if (displayTimer > 0 && !alwaysOpen) {
        displayTimer -= engine::Time::unscaledDeltaTime();
        if (displayTimer <= 0) {
            displayTimer = 0;
            Close(false);
        }
    }
}

void SavingIndicatorController::Close(bool instant) {
    if (!open || alwaysOpen) return;
    using engine::tween::Tween;
    engine::ui::CanvasGroup* group = canvasGroup.Get();
    engine::GameObject* icon = iconRectTransform.Get();
    if (group) {
        engine::tween::Kill(group);
        group->alpha = instant ? 0.0f : 1.0f;
        if (!instant)
            Tween::To(group, &engine::ui::CanvasGroup::alpha, 0.0f, animationTime)
                .SetEase(closeFadeEase)
                .SetUpdate(engine::tween::Unscaled);
    }
    if (icon) {
        engine::tween::Kill(icon);
        icon->transform().SetLocalScale(instant ? hiddenScale : engine::Vec3{1, 1, 1});
        if (!instant)
            Tween::Scale(icon->transform(), hiddenScale, animationTime)
                .SetEase(closePopEase)
                .SetUpdate(engine::tween::Unscaled);
    }
    // Cleared when the fade starts, not when it ends, so a write during the fade-out kills these
    // tweens in Open and pops in again from hidden.
    open = false;
}

}  // namespace persistence::cloud
