#pragma once
// ReviewPopupController: asks the player to review the game. "Later" closes
// it; "review" asks the review service for its flow, and is shown only while
// there is a review service to ask. The touch view stick is hidden while it
// is up. When it appears is decided elsewhere.
#include "audio/fmod/fmod_audio.h"
#include "core/popups/popup_base.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "engine/tween/ease.h"

namespace engine::ui {
class Button;
class CanvasGroup;
}  // namespace engine::ui

namespace ui::messages {

class ReviewPopupController : public core::popups::PopupBase {
    SPROUT_COMPONENT(ReviewPopupController)
public:
    float fadeOpenTime = 0.3f;
    engine::tween::Ease fadeOpenEase = engine::tween::Ease::OutQuad;
    float fadeCloseTime = 0.2f;
    engine::tween::Ease fadeCloseEase = engine::tween::Ease::InQuad;
    engine::tween::Ease pageAppearEase = engine::tween::Ease::OutBack;
    engine::Vec3 pageAppearStartScale{0, 0, 0};
    float pageAppearStartRotationValue = 10;
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;
    engine::Ref<engine::GameObject> pageRectTransform;
    engine::Ref<engine::ui::Button> laterButton, reviewButton;
    audio::fmod::FMODAudio ripAudio, closeAudio;

    void Awake() override;
    void Start() override;
    void Update() override;

    void ClickLater();
    void ClickReview();
    // The review sheet can be launched now.
    static bool IsReviewReady();

    static void Describe(engine::TypeBuilder<ReviewPopupController>& t);

private:
    void Close();
    bool closing_ = false;
};

}  // namespace ui::messages
