/*
 * Shows a board that swings into place, then offers an OK button after a pause and fades out when
 * it is accepted. Three flags carry it forward: opened_ when the fade-in ends, interactable_ when
 * the button appears, and closing_ when the way out begins. Update moves from one stage to the
 * next, and Ok leads through HideButton and Close to Closed. Animations and the pause use unscaled
 * time, so they run on while the game is paused.
 */
#include "ui/messages/mission_board_popup_controller.h"

#include "core/hub/game_manager.h"
#include "engine/object/game_object.h"
#include "engine/runtime/state_hash.h"
#include "engine/time/random.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "input/devices/device_manager.h"
#include "persistence/save/read_write_save_manager.h"

namespace ui::messages {

SPROUT_REGISTER_COMPONENT(MissionBoardPopupController, core::popups::PopupBase)

using engine::tween::Tween;
using engine::tween::Unscaled;

namespace {
bool AnyButtonPressed() {
    const input::devices::DeviceManager* devices = input::devices::DeviceManager::Instance();
    return devices && devices->AnyButtonDown();
}

// Changes only the alpha and returns the tween, so that each caller can add its own easing and
// completion step.
engine::tween::Tween Fade(engine::ui::CanvasGroup& group, float to, float duration) {
    return Tween::To(&group, &engine::ui::CanvasGroup::alpha, to, duration).SetUpdate(Unscaled);
}
}  // namespace

void MissionBoardPopupController::Describe(engine::TypeBuilder<MissionBoardPopupController>& t) {
    t.Field("lookedAtIndentifier", &MissionBoardPopupController::lookedAtIndentifier)
        .Field("buttonAppearTime", &MissionBoardPopupController::buttonAppearTime)
        .Field("fadeOpenTime", &MissionBoardPopupController::fadeOpenTime)
        .Field("fadeOpenEase", &MissionBoardPopupController::fadeOpenEase)
        .Field("fadeCloseTime", &MissionBoardPopupController::fadeCloseTime)
        .Field("fadeCloseEase", &MissionBoardPopupController::fadeCloseEase)
        .Field("boardAppearEase", &MissionBoardPopupController::boardAppearEase)
        .Field("boardAppearStartScale", &MissionBoardPopupController::boardAppearStartScale)
        .Field("boardAppearStartRotationValue", &MissionBoardPopupController::boardAppearStartRotationValue)
        .Field("buttonFadeTime", &MissionBoardPopupController::buttonFadeTime)
        .Field("boardRectTransform", &MissionBoardPopupController::boardRectTransform)
        .Field("okButton", &MissionBoardPopupController::okButton)
        .Field("buttonCanvasGroup", &MissionBoardPopupController::buttonCanvasGroup)
        .Field("canvasGroup", &MissionBoardPopupController::canvasGroup)
        .Method("Ok", &MissionBoardPopupController::Ok);
}

void MissionBoardPopupController::Awake() {
    if (auto* group = canvasGroup.Get()) {
        group->alpha = 0;
        group->interactable = false;
    }
    if (auto* buttons = buttonCanvasGroup.Get()) buttons->alpha = 0;
    if (auto* board = boardRectTransform.Get()) {
        // The draw decides which way the board leans at the start. With a rotation value of 10, a
        // draw of 1 gives -10 degrees and any other gives +10.
        const float sign = engine::Random::Shared().RangeInt(0, 2) == 1 ? -1.0f : 1.0f;
        board->transform().SetLocalScale(boardAppearStartScale);
        board->transform().SetLocalEulerAngles({0, 0, sign * boardAppearStartRotationValue});
    }
    if (auto* ok = okButton.Get()) ok->onClick.AddListener([this] { Ok(); }, this);
    // Comes last, because the tweens in Open start from the scale, rotation and alpha set above.
    Open();
}

void MissionBoardPopupController::Open() {
    if (auto* board = boardRectTransform.Get()) {
        // Ends earlier tweens on the board before the new ones start, so that they do not compete
        // for its scale and rotation.
        engine::tween::Kill(board);
        Tween::Scale(board->transform(), engine::Vec3{1, 1, 1}, fadeOpenTime).SetEase(boardAppearEase).SetUpdate(Unscaled);
        Tween::LocalRotate(board->transform(), engine::Vec3{}, fadeOpenTime).SetEase(boardAppearEase).SetUpdate(Unscaled);
    }
    // The pause before the button starts only when the fade-in is over. If fadeOpenTime were 0.3
    // and buttonAppearTime 1, the button would begin to appear after about 1.3 seconds.
    auto opened = [this] {
        opened_ = true;
        buttonAppearTimer = buttonAppearTime;
    };
    if (auto* group = canvasGroup.Get()) {
        engine::tween::Kill(group);
        Fade(*group, 1, fadeOpenTime).SetEase(fadeOpenEase).OnComplete(opened);
    } else {
        // With no group there is no fade to wait for, and without this call Update would stay in
        // its first stage for good.
        opened();
    }
}

void MissionBoardPopupController::Start() {
    // An empty identifier means that this board is not to be remembered, so nothing is written.
    // Otherwise the flag is set as soon as the board starts, not when it is accepted.
    if (lookedAtIndentifier.empty()) return;
    if (auto* save = persistence::save::ReadWriteSaveManager::Instance()) save->SetData(lookedAtIndentifier, true, false);
}

void MissionBoardPopupController::Update() {
    if (closing_) return;
    if (!interactable_) {
        // Until the fade-in completes the timer has not been given its value, so it must not be
        // counted down yet.
        if (!opened_) return;
        buttonAppearTimer -= engine::Time::unscaledDeltaTime();
        if (buttonAppearTimer <= 0) ShowButton();
        return;
    }
    // The popup's own event system is preferred, with the current one as a fallback.
    engine::ui::EventSystem* events = GetEventSystem() ? GetEventSystem() : engine::ui::EventSystem::Current();
    // OK is the only choice here, so the selection is put back on it whenever it has moved
    // elsewhere.
    if (auto* ok = okButton.Get(); ok && events && events->currentSelectedGameObject() != ok->gameObject())
        events->SetSelectedGameObject(ok->gameObject());
    // Any button on a device accepts the board, not just a click on OK. If both happen in one
    // frame, the guards in Ok let only the first through.
    if (AnyButtonPressed()) Ok();
}

// From here on Ok is accepted, even while the button is still fading in.
void MissionBoardPopupController::ShowButton() {
    interactable_ = true;
    if (auto* group = canvasGroup.Get()) group->interactable = true;
    if (auto* buttons = buttonCanvasGroup.Get()) {
        engine::tween::Kill(buttons);
        Fade(*buttons, 1, buttonFadeTime).SetEase(fadeOpenEase);
    }
}

void MissionBoardPopupController::HideButton() {
    interactable_ = false;
    if (auto* group = canvasGroup.Get()) group->interactable = false;
    if (auto* buttons = buttonCanvasGroup.Get()) {
        // The button may still be fading in when it is accepted; that tween is stopped so that the
        // two do not pull its alpha in opposite directions.
        engine::tween::Kill(buttons);
        Fade(*buttons, 0, buttonFadeTime).SetEase(fadeCloseEase);
    }
}

void MissionBoardPopupController::Ok() {
    if (closing_ || !interactable_) return;
    // Clears interactable_ before the closing fade begins, so the button fades away together with
    // the board.
    HideButton();
    Close();
}

void MissionBoardPopupController::Close() {
    // Close does not test interactable_, so it can also be called before the button has appeared.
    // closing_ keeps a repeated call from starting a second fade and ending the popup twice.
    if (closing_) return;
    closing_ = true;
    if (auto* group = canvasGroup.Get()) {
        // Stops a fade-in that is still running, since it would work on the same alpha.
        engine::tween::Kill(group);
        Fade(*group, 0, fadeCloseTime).SetEase(fadeCloseEase).OnComplete([this] { Closed(); });
    } else {
        Closed();
    }
}

void MissionBoardPopupController::Closed() {
    core::hub::GameManager* game = core::hub::GameManager::Instance();
    // The manager is asked to drop the popup only if this is the one it holds; otherwise LosePopup
    // would take down a different popup.
    if (game && game->GetCurrentPopup() == this) {
        game->LosePopup();
    } else {
        // Not the spawner's popup (built on its own): it ends itself.
        engine::GameObject::Destroy(gameObject());
    }
}

// The three flags identify the stage the board is in. The remaining pause in buttonAppearTimer is
// not part of the hash.
void MissionBoardPopupController::HashState(engine::StateHasher& hasher) const {
    hasher.AddBool(opened_);
    hasher.AddBool(interactable_);
    hasher.AddBool(closing_);
}

}  // namespace ui::messages
