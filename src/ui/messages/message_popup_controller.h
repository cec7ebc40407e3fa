/*
 * Declares the two-button message page: its appearance settings, the callbacks it is given and the
 * state that tells whether it is closing. Callbacks arrive through Initialize or, for callers that
 * hold only the base class, through SetButtonCallbacks; a click then runs one and calls Close.
 */
#pragma once
// MessagePopupController: a page with two buttons, each running the callback
// given to GameManager::CreatePopup and closing the page. With
// isClickAnyButton any button closes it (once). Unscaled time throughout.
#include <functional>

#include "audio/fmod/fmod_audio.h"
#include "core/popups/popup_base.h"
#include "engine/object/event.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "engine/tween/ease.h"

namespace engine::ui {
class Button;
class CanvasGroup;
}  // namespace engine::ui

namespace ui::messages {

class MessagePopupController : public core::popups::PopupBase {
    SPROUT_COMPONENT(MessagePopupController)
public:
    // --- settings ---
    float fadeOpenTime = 0.3f;
    engine::tween::Ease fadeOpenEase = engine::tween::Ease::OutQuad;
    float fadeCloseTime = 0.2f;
    engine::tween::Ease fadeCloseEase = engine::tween::Ease::InQuad;
    engine::tween::Ease pageAppearEase = engine::tween::Ease::OutBack;
    // A zero scale makes the page grow from nothing; pageAppearStartRotationValue is the tilt that
    // goes with it.
    engine::Vec3 pageAppearStartScale{0, 0, 0};
    float pageAppearStartRotationValue = 10;
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;
    engine::Ref<engine::GameObject> pageRectTransform;
    engine::Ref<engine::ui::Button> Button1, Button2;
    bool isClickAnyButton = false;
    audio::fmod::FMODAudio Button1Audio, Button2Audio;

    // --- state ---
    std::function<void()> callbackButton1, callbackButton2;
    // Set by Close and not reset, so an instance can be closed by input only once.
    bool isClose = false;

    void Awake() override;
    void Start() override;
    void Update() override;

    void Initialize(std::function<void()> first, std::function<void()> second);
    // Forwards to Initialize, so both entry points store the callbacks in the same way and a later
    // call replaces the earlier pair.
    void SetButtonCallbacks(std::function<void()> first, std::function<void()> second) override {
        Initialize(std::move(first), std::move(second));
    }
    void Click1();
    void Click2();
    void Close();

    void HashState(engine::StateHasher& hasher) const override;
    static void Describe(engine::TypeBuilder<MessagePopupController>& t);

private:
    // Filled in by Start and handed back in Close to remove exactly the listeners this page added.
    engine::ListenerToken token1_ = 0, token2_ = 0;
};

}  // namespace ui::messages
