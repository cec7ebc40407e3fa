/*
 * Animates a sign's text bubble from opening to removal. Setup fills in the text, takes the
 * camera's secondary focus and calls Open; Close gives the focus back, plays the reverse animation
 * and ends in Nuke. The tweens change only the alpha field, and LateUpdate copies it to the text
 * and backdrop.
 */
#include "world/props/blurb_controller.h"

#include "core/hub/game_manager.h"
#include "engine/i18n/localization.h"
#include "engine/object/game_object.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"

namespace world::props {

SPROUT_REGISTER_COMPONENT(BlurbController, engine::Component)

using engine::tween::Tween;

namespace {
// Outlives the call, so GetSignText can return a reference to it when there is no text renderer.
const std::string kNoText;
}

void BlurbController::Setup(const std::string& signTerm) {
    term = signTerm;
    RefreshText();
    if (auto* game = core::hub::GameManager::Instance()) {
        engine::GameObject* focus = text.Get() ? text->gameObject() : gameObject();
        game->CameraSetSecondaryFocus(focus);
    }
    Open(false);
}

void BlurbController::RefreshText() {
    auto* t = text.Get();
    if (!t) return;
    // The term is only the key's tail: "farm" looks up "sign_farm". An empty term clears the text
    // without a lookup.
    t->text = term.empty() ? std::string() : engine::i18n::Localization::Main().Translate("sign_" + term);
}

const std::string& BlurbController::GetSignText() const { return text.Get() ? text->text : kNoText; }

void BlurbController::KillTweens() {
    // Both targets are needed: the alpha tween runs on this component, not on the game object.
    engine::tween::Kill(gameObject());
    engine::tween::Kill(this);
}

void BlurbController::Open(bool instant) {
    KillTweens();
    // Every opening restarts from the hidden state, even if an earlier animation was cut short.
    transform().SetLocalScale(hiddenScale);
    alpha = 0;
    openAudio.Play();
    if (instant || animationTime <= 0) {
        transform().SetLocalScale({1, 1, 1});
        alpha = 1;
        return;
    }
    // Unscaled time lets the animation finish while the game is paused or slowed.
    Tween::Scale(transform(), engine::Vec3{1, 1, 1}, animationTime).SetEase(openScaleEase).SetUpdate(engine::tween::Unscaled);
    Tween::To(this, &BlurbController::alpha, 1.0f, animationTime).SetEase(openFadeEase).SetUpdate(engine::tween::Unscaled);
}

void BlurbController::Close(bool instant) {
    // closing is never reset, so a second call can't restart the animation or destroy the object
    // twice.
    if (closing) return;
    closing = true;
    if (auto* game = core::hub::GameManager::Instance()) {
        engine::GameObject* mine = text.Get() ? text->gameObject() : gameObject();
        // Another object may have taken the focus since Setup; clearing it then would pull the
        // camera off that one.
        if (game->CameraGetSecondaryFocus() == mine) game->CameraSetSecondaryFocus(nullptr);
    }
    // A running open animation would otherwise keep pushing scale and alpha the opposite way.
    KillTweens();
    if (instant || animationTime <= 0) {
        Nuke();
        return;
    }
    Tween::Scale(transform(), hiddenScale, animationTime).SetEase(closeScaleEase).SetUpdate(engine::tween::Unscaled);
    Tween::To(this, &BlurbController::alpha, 0.0f, animationTime)
        .SetEase(closeFadeEase)
        .SetUpdate(engine::tween::Unscaled)
        .OnComplete([this] { Nuke(); });
}

void BlurbController::Nuke() { engine::GameObject::Destroy(gameObject()); }

void BlurbController::Update() {
    // Hidden while paused or slowed.
    const bool show = engine::Time::timeScale() == 1.0f;
    if (auto* d = display.Get(); d && d->activeSelf() != show) d->SetActive(show);
}

void BlurbController::LateUpdate() {
    // shownAlpha_ starts at -1, outside the alpha range, so the first pass writes the colours;
    // later ones write only on a change.
    if (alpha == shownAlpha_) return;
    shownAlpha_ = alpha;
    if (auto* t = text.Get()) t->color.a = alpha;
    if (auto* b = backdrop.Get()) b->color.a = alpha;
}

}  // namespace world::props
