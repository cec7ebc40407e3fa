#pragma once
// MissionBoardPopupController: the popup of a mission board. It pops in at
// once, marks the board as looked at (lookedAtIndentifier, a save flag the
// quests read), and shows its OK button after buttonAppearTime; then any
// button closes it. All its animation runs on unscaled time, since the popup
// stops game time.
#include <string>

#include "core/popups/popup_base.h"
#include "engine/object/field_traits.h"
#include "engine/object/object.h"
#include "engine/tween/ease.h"

namespace engine::ui {
class Button;
class CanvasGroup;
}  // namespace engine::ui

namespace ui::messages {

class MissionBoardPopupController : public core::popups::PopupBase {
    SPROUT_COMPONENT(MissionBoardPopupController)
public:
    // --- settings ---
    std::string lookedAtIndentifier;  // the field's spelling is the data's
    float buttonAppearTime = 0.5f;
    float fadeOpenTime = 0.25f;
    engine::tween::Ease fadeOpenEase = engine::tween::Ease::OutQuad;
    float fadeCloseTime = 0.2f;
    engine::tween::Ease fadeCloseEase = engine::tween::Ease::InQuad;
    engine::tween::Ease boardAppearEase = engine::tween::Ease::OutBack;
    engine::Vec3 boardAppearStartScale{0, 0, 0};
    float boardAppearStartRotationValue = 10;
    float buttonFadeTime = 0.2f;
    engine::Ref<engine::GameObject> boardRectTransform;
    engine::Ref<engine::ui::Button> okButton;
    engine::Ref<engine::ui::CanvasGroup> buttonCanvasGroup;
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;

    // --- state ---
    float buttonAppearTimer = 0;

    void Awake() override;
    void Start() override;
    void Update() override;

    void Ok();
    void ShowButton();
    void HideButton();
    void Close();
    bool GetInteractable() const { return interactable_; }
    bool GetClosing() const { return closing_; }

    void HashState(engine::StateHasher& hasher) const override;
    static void Describe(engine::TypeBuilder<MissionBoardPopupController>& t);

private:
    void Open();
    void Closed();
    bool opened_ = false;        // the pop-in has finished
    bool interactable_ = false;
    bool closing_ = false;
};

}  // namespace ui::messages
