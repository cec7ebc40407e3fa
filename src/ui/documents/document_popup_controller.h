#pragma once
// DocumentPopupController: a found document shown as a page with two choices.
// Read fades its description in over the page (any button after half a
// second fades it out again); Rip tears the page in two, records the document
// as torn and unlocks its achievement, then closes. The document that ends the
// game instead stays on screen and, after the close time, hands over to the
// credits. Everything runs on unscaled time: the popup stops game time.
//
// Open one through DocumentPopupOpener::Open (or the DocumentPopups seam).
// With documentObjectOverride set, a popup placed straight in a scene shows
// that document on its own.
#include "audio/fmod/fmod_audio.h"
#include "core/popups/popup_base.h"
#include "engine/base/math.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "engine/tween/ease.h"

namespace engine {
class GameObject;
namespace anim {
class Animator;
}
namespace ui {
class Button;
class CanvasGroup;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace player::progress {
class DocumentObject;
}

namespace ui::documents {

class DocumentPopupController : public core::popups::PopupBase {
    SPROUT_COMPONENT(DocumentPopupController)
public:
    // The scene the end-game document hands over to.
    static constexpr const char* kCreditsScene = "Credits";
    // Presses this soon after the description opened do not close it.
    static constexpr float kDescriptionGuard = 0.5f;

    // --- settings ---
    const player::progress::DocumentObject* documentObjectOverride = nullptr;
    float buttonAppearTime = 0.5f;
    audio::fmod::FMODAudio ripAudio;
    float fadeOpenTime = 0.3f;
    engine::tween::Ease fadeOpenEase = engine::tween::Ease::OutQuad;
    float fadeCloseTime = 0.3f;
    engine::tween::Ease fadeCloseEase = engine::tween::Ease::InQuad;
    engine::tween::Ease pageAppearEase = engine::tween::Ease::OutBack;
    engine::Vec3 pageAppearStartScale{0, 0, 0};
    float pageAppearStartRotationValue = 10;  // degrees
    float buttonFadeTime = 0.2f;
    float descriptionFadeTime = 0.25f;

    // --- interface references ---
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;
    engine::Ref<engine::ui::Image> leftImage;   // the whole page until torn, then its left half
    engine::Ref<engine::ui::Image> rightImage;  // the right half, shown once torn
    engine::Ref<engine::anim::Animator> pageAnimator;  // optional; gets the trigger "Rip"
    engine::Ref<engine::GameObject> pageRectTransform;
    engine::Ref<engine::ui::Button> ripButton;
    engine::Ref<engine::ui::Button> readButton;
    engine::Ref<engine::ui::CanvasGroup> buttonCanvasGroup;
    engine::Ref<engine::ui::CanvasGroup> descriptionCanvasGroup;
    engine::Ref<engine::ui::Text> descriptionText;
    engine::Ref<engine::ui::Image> backdropImage;

    // --- state ---
    float buttonAppearTimer = 0;
    const player::progress::DocumentObject* documentObject = nullptr;
    float endGameTimer = 0;
    double showTimeDescription = 0;  // unscaled time the description opened
    bool descriptionOpen = false;

    void Awake() override;
    void Update() override;

    void Setup(const player::progress::DocumentObject* document, bool displayBackdrop);
    void ShowDescription();
    void Rip();

    // --- state, for tests ---
    bool GetInteractable() const { return interactable_; }
    bool GetRipped() const { return ripped_; }
    bool GetClosing() const { return closing_; }
    // The end-game document was torn and the credits are still to come.
    bool GetEndGamePending() const { return endGamePending_; }

    void HashState(engine::StateHasher& hasher) const override;
    static void Describe(engine::TypeBuilder<DocumentPopupController>& t);

private:
    void ShowButtons();
    void HideButtons();
    void HideDescription();
    void Close();
    void Closed();
    void LoadCredits();

    bool opened_ = false;  // the pop-in finished and the button timer runs
    bool interactable_ = false;
    bool ripped_ = false;
    bool closing_ = false;
    bool endGamePending_ = false;
};

}  // namespace ui::documents
