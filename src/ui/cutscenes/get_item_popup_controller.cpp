/*
 * Runs the card shown for a new item or trinket, from its pop-in to its fade-out. Awake starts the
 * opening animation with the OK button hidden, and Setup or SetupTrinket fills in the picture and
 * the texts. Update plays the jingle and waits until AllowClosing sets canBackOut; from then on
 * the OK button or an input press leads to Close, which calls EndPopup once the fade is done. The
 * flags canBackOut and closing_ split the card's life into three phases: waiting, closable and
 * closing.
 */
#include "ui/cutscenes/get_item_popup_controller.h"

#include <cmath>

#include "diagnostics/logging/debug_plus.h"
#include "engine/i18n/localization.h"
#include "engine/render/sprite.h"
#include "engine/runtime/state_hash.h"
#include "engine/time/random.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "input/devices/device_manager.h"
#include "player/progress/item_object.h"
#include "player/progress/trinket_object.h"
#include "ui/messages/pop_in.h"
#include "ui/messages/select_default.h"

namespace ui::cutscenes {

SPROUT_REGISTER_COMPONENT(GetItemPopupController, core::popups::PopupBase)

void GetItemPopupController::Describe(engine::TypeBuilder<GetItemPopupController>& t) {
    t.Field("woahItemTerm", &GetItemPopupController::woahItemTerm)
        .Field("woahTrinketTerm", &GetItemPopupController::woahTrinketTerm)
        .Field("fadeOpenTime", &GetItemPopupController::fadeOpenTime)
        .Field("fadeOpenEase", &GetItemPopupController::fadeOpenEase)
        .Field("fadeCloseTime", &GetItemPopupController::fadeCloseTime)
        .Field("fadeCloseEase", &GetItemPopupController::fadeCloseEase)
        .Field("rootAppearEase", &GetItemPopupController::rootAppearEase)
        .Field("rootDisappearEase", &GetItemPopupController::rootDisappearEase)
        .Field("rootAppearStartScale", &GetItemPopupController::rootAppearStartScale)
        .Field("rootAppearStartRotationValue", &GetItemPopupController::rootAppearStartRotationValue)
        .Field("spinSpeed", &GetItemPopupController::spinSpeed)
        .Field("itemAmp", &GetItemPopupController::itemAmp)
        .Field("itemFreq", &GetItemPopupController::itemFreq)
        .Field("gorbelAmp", &GetItemPopupController::gorbelAmp)
        .Field("gorbelFreq", &GetItemPopupController::gorbelFreq)
        .Field("nameAmp", &GetItemPopupController::nameAmp)
        .Field("nameFreq", &GetItemPopupController::nameFreq)
        .Field("openAudio", &GetItemPopupController::openAudio)
        .Field("rootRectTransform", &GetItemPopupController::rootRectTransform)
        .Field("nameText", &GetItemPopupController::nameText)
        .Field("descriptionText", &GetItemPopupController::descriptionText)
        .Field("itemImage", &GetItemPopupController::itemImage)
        .Field("trinketImage", &GetItemPopupController::trinketImage)
        .Field("effectRectTransforms", &GetItemPopupController::effectRectTransforms)
        .Field("gorbelRectTransform", &GetItemPopupController::gorbelRectTransform)
        .Field("okButtonObject", &GetItemPopupController::okButtonObject)
        .Field("woahText", &GetItemPopupController::woahText)
        .Field("canvasGroup", &GetItemPopupController::canvasGroup)
        .Method("Close", &GetItemPopupController::Close);
}

void GetItemPopupController::Awake() {
    if (auto* group = canvasGroup.Get()) {
        group->alpha = 0;
        group->interactable = true;
    }
    if (auto* ok = okButtonObject.Get()) {
        ok->SetActive(false);
        // The click and the press check in Update can both reach Close for one press; the second
        // call finds canBackOut cleared and does nothing.
        if (auto* button = ok->GetComponent<engine::ui::Button>()) button->onClick.AddListener([this] { Close(); }, this);
    }
    ui::messages::PopInStartPose(rootRectTransform.Get(), rootAppearStartScale, rootAppearStartRotationValue);
    ui::messages::PopInOpen(rootRectTransform.Get(), canvasGroup.Get(), fadeOpenTime, rootAppearEase, fadeOpenEase, {});
    // Update overwrites the hero's angle every frame, so the tilt set in the template is saved
    // here and the sway is added to it.
    if (auto* hero = gorbelRectTransform.Get()) gorbelRotOffset = hero->transform().LocalEulerAngles().z;
}

void GetItemPopupController::Show(const std::string& name, const std::string& description,
                                  const std::string& woahTerm) {
    if (auto* text = nameText.Get()) text->SetText(engine::i18n::ToUpper(name));
    if (auto* text = descriptionText.Get()) text->SetText(description);
    if (auto* text = woahText.Get()) text->SetText(engine::i18n::Localization::Main().Translate(woahTerm));
}

namespace {
// A null icon switches off only the image component, while HideImage deactivates the whole object
// of the picture that isn't wanted.
void ShowIcon(engine::ui::Image* image, const engine::render::Sprite* icon) {
    if (!image) return;
    image->SetSprite(icon ? icon->name : std::string());
    image->SetEnabled(icon != nullptr);
}
void HideImage(engine::ui::Image* image) {
    if (image) image->gameObject()->SetActive(false);
}
}  // namespace

// With a null item the card keeps whatever pictures and texts it already has.
void GetItemPopupController::Setup(const player::progress::ItemObject* item) {
    if (!item) return;
    HideImage(trinketImage.Get());
    ShowIcon(itemImage.Get(), item->Icon);
    Show(item->GetName(), item->GetDescription(), woahItemTerm);
}

void GetItemPopupController::SetupTrinket(const player::progress::TrinketObject* trinket) {
    if (!trinket) return;
    HideImage(itemImage.Get());
    ShowIcon(trinketImage.Get(), trinket->Icon);
    Show(trinket->GetName(), trinket->GetDescription(), woahTrinketTerm);
}

void GetItemPopupController::AllowClosing() {
    // Update can call this twice in one frame, when the jingle has ended and the wait has run out
    // together; this test lets only the first call through.
    if (canBackOut || closing_) return;
    canBackOut = true;
    if (auto* ok = okButtonObject.Get()) ok->SetActive(true);
    diagnostics::logging::DebugPlus::Log("Show Button OK", diagnostics::logging::LogTypeGame::All);
}

void GetItemPopupController::Update() {
    if (!closing_ && !canBackOut) {
        buttonWait_ -= engine::Time::unscaledDeltaTime();
        // The first Update only starts the jingle, and whether it still plays is asked from the
        // next frame on. With no jingle set, the countdown alone allows closing.
        if (!startedAudio) {
            startedAudio = true;
            if (!openAudio.IsEmpty(false)) openAudio.PlayInstance(true);
        } else if (!openAudio.IsEmpty(false) && !openAudio.IsInstancePlaying()) {
            AllowClosing();
        }
        if (buttonWait_ <= 0) AllowClosing();
    } else if (canBackOut) {
        if (auto* ok = okButtonObject.Get()) ui::messages::SelectObject(*this, ok);
        const input::devices::DeviceManager* devices = input::devices::DeviceManager::Instance();
        // This branch is first reached one Update after closing was allowed, so a press in the
        // frame that brought up the button doesn't close the card.
        if (devices && devices->AnyButtonDown()) Close();
    }

    // Angles are computed from the clock and not added up frame by frame, so they don't depend on
    // the frame rate. At the default spinSpeed of 8 the rays turn 8 degrees a second, a full turn
    // in 45 s.
    const float t = static_cast<float>(engine::Time::unscaledTime());
    for (const engine::Ref<engine::GameObject>& ray : effectRectTransforms)
        if (engine::GameObject* go = ray.Get()) go->transform().SetLocalEulerAngles({0, 0, t * spinSpeed});
    // With the defaults the item swings between -15 and 15 degrees, one full swing taking 2 pi /
    // 8, about 0.79 s.
    if (auto* image = itemImage.Get()) image->transform().SetLocalEulerAngles({0, 0, itemAmp * std::sin(t * itemFreq)});
    // A hero tilted by 10 degrees in the template swings between -5 and 25 with the default
    // amplitude.
    if (auto* hero = gorbelRectTransform.Get())
        hero->transform().SetLocalEulerAngles({0, 0, gorbelRotOffset + gorbelAmp * std::sin(t * gorbelFreq)});
    if (auto* text = nameText.Get()) text->transform().SetLocalEulerAngles({0, 0, nameAmp * std::sin(t * nameFreq)});
}

void GetItemPopupController::Close() {
    if (!canBackOut || closing_) return;
    canBackOut = false;
    closing_ = true;
    if (auto* group = canvasGroup.Get()) group->interactable = false;
    using engine::tween::Tween;
    if (engine::GameObject* root = rootRectTransform.Get()) {
        engine::tween::Kill(root);
        // A draw of 1 turns the card towards -10 degrees at the default rotation value, the other
        // outcome towards +10.
        const float sign = engine::Random::Shared().RangeInt(0, 2) == 1 ? -1.0f : 1.0f;
        Tween::Scale(root->transform(), rootAppearStartScale, fadeCloseTime)
            .SetEase(rootDisappearEase)
            .SetUpdate(engine::tween::Unscaled);
        Tween::LocalRotate(root->transform(), engine::Vec3{0, 0, sign * rootAppearStartRotationValue}, fadeCloseTime)
            .SetEase(rootDisappearEase)
            .SetUpdate(engine::tween::Unscaled);
    }
    // EndPopup waits for the fade, so the card stays up while it shrinks. Without a canvas group
    // there is no fade to wait for and the popup ends at once.
    if (auto* group = canvasGroup.Get())
        ui::messages::FadeGroup(*group, 0, fadeCloseTime, fadeCloseEase).OnComplete([this] { ui::messages::EndPopup(this); });
    else
        ui::messages::EndPopup(this);
}

void GetItemPopupController::OnDestroy() {
    // The closing fade calls back into this object, so sound and tweens are stopped here and not
    // left to run on after the card is gone.
    openAudio.StopInstance();
    if (engine::GameObject* root = rootRectTransform.Get()) engine::tween::Kill(root);
    if (auto* group = canvasGroup.Get()) engine::tween::Kill(group);
    PopupBase::OnDestroy();
}

void GetItemPopupController::HashState(engine::StateHasher& hasher) const {
    hasher.AddBool(canBackOut);
    hasher.AddBool(startedAudio);
    hasher.AddBool(closing_);
}

}  // namespace ui::cutscenes
