/*
 * Runs the boss card as a chain of timed tweens: Setup fills in the texts and portrait and starts
 * Appear, whose end starts Pan, whose end starts Disappear, whose end closes the popup. The
 * portrait box's slide carries the chain from step to step; without that box, a delayed call of
 * the same length does. Appear and Disappear also tween laserScale, which Update turns into the
 * width of the beam. Until Setup is called the card stays invisible and no step runs.
 */
#include "ui/cutscenes/boss_popup_controller.h"

#include <cmath>

#include "combat/life/enemy_base.h"
#include "combat/life/radioactive_aura_controller.h"
#include "engine/render/sprite.h"
#include "engine/runtime/state_hash.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "ui/messages/pop_in.h"

namespace ui::cutscenes {

SPROUT_REGISTER_COMPONENT(BossPopupController, core::popups::PopupBase)

void BossPopupController::Describe(engine::TypeBuilder<BossPopupController>& t) {
    // laserScale and phase_ are left out: they are run-time state, driven by the steps below.
    t.Field("appearTime", &BossPopupController::appearTime)
        .Field("appearEase", &BossPopupController::appearEase)
        .Field("panTime", &BossPopupController::panTime)
        .Field("panEase", &BossPopupController::panEase)
        .Field("disappearTime", &BossPopupController::disappearTime)
        .Field("disappearEase", &BossPopupController::disappearEase)
        .Field("panPortraitOffset", &BossPopupController::panPortraitOffset)
        .Field("panContentOffset", &BossPopupController::panContentOffset)
        .Field("laserScaleAmp", &BossPopupController::laserScaleAmp)
        .Field("laserScaleFreq", &BossPopupController::laserScaleFreq)
        .Field("portraitSlideMultiplier", &BossPopupController::portraitSlideMultiplier)
        .Field("contentSlideMultiplier", &BossPopupController::contentSlideMultiplier)
        .Field("nameText", &BossPopupController::nameText)
        .Field("descriptionText", &BossPopupController::descriptionText)
        .Field("portraitImage", &BossPopupController::portraitImage)
        .Field("laserRectTransform", &BossPopupController::laserRectTransform)
        .Field("bossRectTransform", &BossPopupController::bossRectTransform)
        .Field("contentRectTransform", &BossPopupController::contentRectTransform)
        .Field("radioactiveAuraController", &BossPopupController::radioactiveAuraController)
        .Field("canvasGroup", &BossPopupController::canvasGroup);
}

namespace {
using engine::tween::Tween;

// Slides a box to (x, 0), on unscaled time.
Tween SlideTo(engine::ui::RectTransform& rect, float x, float time, engine::tween::Ease ease) {
    // The box is both what the lambdas move and the tween's target. The tween is returned so that
    // a caller can hang the next step on its OnComplete.
    engine::ui::RectTransform* r = &rect;
    return Tween::To(
               r, [r] { return r->AnchoredPosition(); }, [r](engine::Vec2 v) { r->SetAnchoredPosition(v); },
               engine::Vec2{x, 0}, time)
        .SetEase(ease)
        .SetUpdate(engine::tween::Unscaled);
}
}  // namespace

void BossPopupController::Awake() {
    if (auto* group = canvasGroup.Get()) {
        group->alpha = 0;
        group->interactable = false;
    }
}

void BossPopupController::Setup(const std::string& name, const std::string& description,
                                const engine::render::Sprite* portrait, combat::life::EnemyBase* enemyBase) {
    if (auto* text = nameText.Get()) text->SetText(name);
    if (auto* text = descriptionText.Get()) text->SetText(description);
    // A null portrait switches the image off. The slide moves bossRectTransform, a separate
    // reference, so the chain runs on without a picture.
    if (auto* image = portraitImage.Get()) {
        image->SetSprite(portrait ? portrait->name : std::string());
        image->SetEnabled(portrait != nullptr);
    }
    // Without an enemy the card still plays, with no aura and no event. The event is raised before
    // Appear, so its listeners run before the slide starts.
    if (enemyBase) {
        if (enemyBase->IsRadioactive())
            if (auto* aura = radioactiveAuraController.Get()) aura->Open(true);
        enemyBase->OnBossPopupSlideChange.Invoke();
    }
    Appear();
}

void BossPopupController::Appear() {
    phase_ = Phase::Appearing;
    if (auto* group = canvasGroup.Get()) {
        // A fade still running is completed first; completing it after the next line would
        // overwrite the zero alpha.
        engine::tween::Kill(group, true);
        group->alpha = 0;
        ui::messages::FadeGroup(*group, 1, appearTime, appearEase);
    }
    Tween::To(this, &BossPopupController::laserScale, 1.0f, appearTime).SetEase(appearEase).SetUpdate(engine::tween::Unscaled);
    if (auto* content = contentRectTransform.Get()) {
        // The start lies left of the resting place by a share of the box's own width: at width 400
        // and multiplier 0.25 it goes from -100 to 0.
        content->SetAnchoredPosition({-content->Width() * contentSlideMultiplier, 0});
        SlideTo(*content, 0, appearTime, appearEase);
    }
    if (auto* portrait = bossRectTransform.Get()) {
        portrait->SetAnchoredPosition({-portrait->Width() * portraitSlideMultiplier, 0});
        // The portrait stops short of the centre, at -32 by default, so that the pan can carry it
        // through the centre to +32.
        SlideTo(*portrait, -panPortraitOffset, appearTime, appearEase).OnComplete([this] { Pan(); });
    } else {
        // With no portrait box there is no slide to wait for, so a timer of equal length, also
        // unscaled, keeps the chain going.
        Tween::Call(this, appearTime, [this] { Pan(); }).SetUpdate(engine::tween::Unscaled);
    }
}

void BossPopupController::Pan() {
    phase_ = Phase::Panning;
    // The factor 2 matches the portrait's path: with both offsets at 32 the content goes from 0 to
    // 64 while the portrait goes from -32 to 32, so both cover 64 units in panTime.
    if (auto* content = contentRectTransform.Get()) SlideTo(*content, 2 * panContentOffset, panTime, panEase);
    if (auto* portrait = bossRectTransform.Get())
        SlideTo(*portrait, panPortraitOffset, panTime, panEase).OnComplete([this] { Disappear(); });
    else
        Tween::Call(this, panTime, [this] { Disappear(); }).SetUpdate(engine::tween::Unscaled);
}

void BossPopupController::Disappear() {
    phase_ = Phase::Disappearing;
    if (auto* group = canvasGroup.Get()) ui::messages::FadeGroup(*group, 0, disappearTime, disappearEase).From(1.0f);
    Tween::To(this, &BossPopupController::laserScale, 0.0f, disappearTime)
        .SetEase(disappearEase)
        .SetUpdate(engine::tween::Unscaled);
    if (auto* content = contentRectTransform.Get())
        SlideTo(*content, content->Width() * contentSlideMultiplier, disappearTime, disappearEase);
    // Runs once the slide out, or the timer in its place, is over. The phase is set before the
    // popup is ended, so that nothing touches the card afterwards.
    auto gone = [this] {
        phase_ = Phase::Gone;
        ui::messages::EndPopup(this);
    };
    if (auto* portrait = bossRectTransform.Get())
        SlideTo(*portrait, portrait->Width() * portraitSlideMultiplier, disappearTime, disappearEase).OnComplete(gone);
    else
        Tween::Call(this, disappearTime, gone).SetUpdate(engine::tween::Unscaled);
}

void BossPopupController::Update() {
    auto* laser = laserRectTransform.Get();
    if (!laser) return;
    // The throb grows with laserScale, so it vanishes with the beam. fabs makes it only ever
    // widen: at laserScale 1 and amplitude 0.25 the width swings between 1 and 1.25, and never
    // drops below 1.
    const float throb = std::fabs(laserScale * laserScaleAmp *
                                  std::sin(static_cast<float>(engine::Time::unscaledTime()) * laserScaleFreq));
    laser->transform().SetLocalScale({laserScale + throb, 1, 1});
}

void BossPopupController::HashState(engine::StateHasher& hasher) const {
    hasher.AddInt(static_cast<int>(phase_));
    hasher.AddFloat(laserScale);
}

}  // namespace ui::cutscenes
