/*
 * Runs a document popup through its phases, which are held in a handful of flags. Setup fills in
 * page and text and starts the pop-in; once that ends, opened_ lets Update count down to
 * ShowButtons. From there ShowDescription hides the buttons until a later press closes the text,
 * while Rip is final: it leads to Close or, for a document with EndGame set, through a timer in
 * Update to LoadCredits. The flags interactable_, closing_ and ripped_ turn away input that comes
 * in the wrong phase.
 */
#include "ui/documents/document_popup_controller.h"

#include "core/hub/game_manager.h"
#include "core/seams/core_maps.h"
#include "diagnostics/logging/debug_plus.h"
#include "engine/anim/animator.h"
#include "engine/object/game_object.h"
#include "engine/runtime/state_hash.h"
#include "engine/scene/scene.h"
#include "engine/time/random.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "input/devices/device_manager.h"
#include "player/progress/document_object.h"

namespace ui::documents {

SPROUT_REGISTER_COMPONENT(DocumentPopupController, core::popups::PopupBase)

using engine::tween::Tween;
using engine::tween::Unscaled;

namespace {
// Kills what already runs on the group first, so a fade-in and a fade-out never pull at the same
// alpha. The tween is returned so that callers can add their ease and completion callback.
Tween Fade(engine::ui::CanvasGroup& group, float to, float duration) {
    engine::tween::Kill(&group);
    return Tween::To(&group, &engine::ui::CanvasGroup::alpha, to, duration).SetUpdate(Unscaled);
}

// Without a device manager this is false, and an open description then stays open.
bool AnyButtonPressed() {
    const input::devices::DeviceManager* devices = input::devices::DeviceManager::Instance();
    return devices && devices->AnyButtonDown();
}

// The page's picture on an image: the sprite's name, "" (a plain page) without one.
void ShowPage(engine::ui::Image* image, const engine::render::Sprite* page) {
    if (image) image->SetSprite(page ? page->name : std::string());
}
}  // namespace

// Registers the settings, the references and the two button actions. Running state such as
// documentObject, endGameTimer or descriptionOpen is left out.
void DocumentPopupController::Describe(engine::TypeBuilder<DocumentPopupController>& t) {
    using C = DocumentPopupController;
    t.Field("documentObjectOverride", &C::documentObjectOverride)
        .Field("buttonAppearTime", &C::buttonAppearTime)
        .Field("ripAudio", &C::ripAudio)
        .Field("fadeOpenTime", &C::fadeOpenTime)
        .Field("fadeOpenEase", &C::fadeOpenEase)
        .Field("fadeCloseTime", &C::fadeCloseTime)
        .Field("fadeCloseEase", &C::fadeCloseEase)
        .Field("pageAppearEase", &C::pageAppearEase)
        .Field("pageAppearStartScale", &C::pageAppearStartScale)
        .Field("pageAppearStartRotationValue", &C::pageAppearStartRotationValue)
        .Field("buttonFadeTime", &C::buttonFadeTime)
        .Field("descriptionFadeTime", &C::descriptionFadeTime)
        .Field("canvasGroup", &C::canvasGroup)
        .Field("leftImage", &C::leftImage)
        .Field("rightImage", &C::rightImage)
        .Field("pageAnimator", &C::pageAnimator)
        .Field("pageRectTransform", &C::pageRectTransform)
        .Field("ripButton", &C::ripButton)
        .Field("readButton", &C::readButton)
        .Field("buttonCanvasGroup", &C::buttonCanvasGroup)
        .Field("descriptionCanvasGroup", &C::descriptionCanvasGroup)
        .Field("descriptionText", &C::descriptionText)
        .Field("backdropImage", &C::backdropImage)
        .Method("ShowDescription", &C::ShowDescription)
        .Method("Rip", &C::Rip);
}

void DocumentPopupController::Awake() {
    if (auto* group = canvasGroup.Get()) {
        group->alpha = 0;
        group->interactable = false;
        // Raycasts are blocked from the start, although the group is still transparent and not yet
        // interactable.
        group->blocksRaycasts = true;
    }
    if (auto* buttons = buttonCanvasGroup.Get()) buttons->alpha = 0;
    if (auto* description = descriptionCanvasGroup.Get()) description->alpha = 0;
    if (auto* page = pageRectTransform.Get()) {
        // The page starts tilted to a random side: a draw of 1 gives -1, so with the default 10 it
        // starts at -10 degrees, otherwise at +10.
        const float sign = engine::Random::Shared().RangeInt(0, 2) == 1 ? -1.0f : 1.0f;
        page->transform().SetLocalScale(pageAppearStartScale);
        page->transform().SetLocalEulerAngles({0, 0, sign * pageAppearStartRotationValue});
    }
    if (auto* read = readButton.Get()) read->onClick.AddListener([this] { ShowDescription(); }, this);
    if (auto* rip = ripButton.Get()) rip->onClick.AddListener([this] { Rip(); }, this);
    // Whole until torn: the left image shows all of the page, the right half
    // (filled from the right) waits hidden.
    if (auto* left = leftImage.Get()) {
        left->type = engine::ui::ImageType::Filled;
        left->fillMethod = engine::ui::FillMethod::Horizontal;
        left->fillOrigin = 0;
        left->SetFillAmount(1);
    }
    if (auto* right = rightImage.Get()) {
        right->type = engine::ui::ImageType::Filled;
        right->fillMethod = engine::ui::FillMethod::Horizontal;
        right->fillOrigin = 1;
        // Cut to its half ahead of time, so Rip only has to activate it. Half from the right meets
        // the left image's half from the left, and together they make up the whole page.
        right->SetFillAmount(0.5f);
        right->gameObject()->SetActive(false);
    }
    // Comes last because Setup starts its tweens from the transparent, shrunken and tilted pose
    // set above.
    if (documentObjectOverride) Setup(documentObjectOverride, true);
}

// A null document is accepted here and gives a plain page with an empty description.
void DocumentPopupController::Setup(const player::progress::DocumentObject* document, bool displayBackdrop) {
    documentObject = document;
    const engine::render::Sprite* page = document ? document->GetPageSprite() : nullptr;
    ShowPage(leftImage.Get(), page);
    ShowPage(rightImage.Get(), page);
    if (auto* text = descriptionText.Get()) text->SetText(document ? document->GetDescription() : std::string());
    if (auto* backdrop = backdropImage.Get()) backdrop->gameObject()->SetActive(displayBackdrop);

    if (auto* pageObject = pageRectTransform.Get()) {
        engine::tween::Kill(pageObject);
        // The page grows to full size and turns upright over the same time as the fade-in, on
        // unscaled time because game time is stopped while the popup is up.
        Tween::Scale(pageObject->transform(), engine::Vec3{1, 1, 1}, fadeOpenTime).SetEase(pageAppearEase).SetUpdate(Unscaled);
        Tween::LocalRotate(pageObject->transform(), engine::Vec3{}, fadeOpenTime).SetEase(pageAppearEase).SetUpdate(Unscaled);
    }
    // The button timer starts only when the fade-in is done. With the defaults the buttons come
    // after 0.3 + 0.5 = 0.8 seconds; without a canvas group there is no fade to wait for, and they
    // come after 0.5.
    auto opened = [this] {
        opened_ = true;
        buttonAppearTimer = buttonAppearTime;
    };
    if (auto* group = canvasGroup.Get()) Fade(*group, 1, fadeOpenTime).SetEase(fadeOpenEase).OnComplete(opened);
    else opened();
}

void DocumentPopupController::Update() {
    const float dt = engine::Time::unscaledDeltaTime();
    // Must be tested before the ripped_ check below: a torn end-game document has ripped_ set too,
    // and its timer would never run down.
    if (endGamePending_) {
        endGameTimer -= dt;
        if (endGameTimer <= 0) LoadCredits();
        return;
    }
    // While the buttons are up there is nothing to time, since the next step comes from a click.
    if (closing_ || ripped_ || interactable_) return;
    if (!descriptionOpen) {
        if (!opened_) return;
        buttonAppearTimer -= dt;
        if (buttonAppearTimer <= 0) ShowButtons();
    } else if (AnyButtonPressed() && engine::Time::unscaledTime() - showTimeDescription > kDescriptionGuard) {
        // The guard keeps the press that opened the text from closing it again. Opened at 10.0, a
        // press at 10.5 is still ignored, as the comparison is strict; one at 10.6 closes it.
        HideDescription();
    }
}

void DocumentPopupController::ShowButtons() {
    // Set before the fade starts, so Read and Rip are accepted while the buttons are still
    // appearing.
    interactable_ = true;
    if (auto* group = canvasGroup.Get()) group->interactable = true;
    if (auto* buttons = buttonCanvasGroup.Get()) Fade(*buttons, 1, buttonFadeTime).SetEase(fadeOpenEase);
    // The popup's own event system is preferred over the current one. With neither, the buttons
    // still show but none is selected.
    engine::ui::EventSystem* events = GetEventSystem() ? GetEventSystem() : engine::ui::EventSystem::Current();
    if (!events) return;
    // Read first, then rip: tearing is what a press does unless the player moves.
    if (auto* read = readButton.Get()) events->SetSelectedGameObject(read->gameObject());
    if (auto* rip = ripButton.Get()) events->SetSelectedGameObject(rip->gameObject());
}

void DocumentPopupController::HideButtons() {
    // Cleared at once and not at the end of the fade, so a second click on a fading button is
    // turned away by ShowDescription and Rip.
    interactable_ = false;
    if (auto* group = canvasGroup.Get()) group->interactable = false;
    if (auto* buttons = buttonCanvasGroup.Get()) Fade(*buttons, 0, buttonFadeTime).SetEase(fadeCloseEase);
}

void DocumentPopupController::ShowDescription() {
    if (!interactable_ || closing_ || ripped_) return;
    HideButtons();
    showTimeDescription = engine::Time::unscaledTime();
    descriptionOpen = true;
    if (auto* description = descriptionCanvasGroup.Get())
        Fade(*description, 1, descriptionFadeTime).SetEase(fadeOpenEase);
}

void DocumentPopupController::HideDescription() {
    descriptionOpen = false;
    // May run only after the fade, so it checks again that the popup has not been torn or begun to
    // close.
    auto back = [this] {
        if (!closing_ && !ripped_) ShowButtons();
    };
    if (auto* description = descriptionCanvasGroup.Get())
        Fade(*description, 0, descriptionFadeTime).SetEase(fadeCloseEase).OnComplete(back);
    else back();
}

// Works once per popup, since ripped_ is never reset. The document is marked as torn before any
// closing animation, so that does not depend on the fade finishing.
void DocumentPopupController::Rip() {
    if (!interactable_ || closing_ || ripped_) return;
    HideButtons();
    ripped_ = true;
    if (auto* animator = pageAnimator.Get()) animator->SetTrigger("Rip");
    ripAudio.Play();
    if (documentObject) documentObject->Rip();
    // The two halves come apart: each shows its half of the page and drifts away.
    if (auto* left = leftImage.Get()) {
        left->SetFillAmount(0.5f);
        // The halves turn 12 degrees in opposite directions over fadeCloseTime, the same span as
        // the popup's fade-out, so they drift apart while it disappears.
        Tween::LocalRotateZ(left->transform(), 12, fadeCloseTime).SetUpdate(Unscaled);
    }
    if (auto* right = rightImage.Get()) {
        right->gameObject()->SetActive(true);
        Tween::LocalRotateZ(right->transform(), -12, fadeCloseTime).SetUpdate(Unscaled);
    }
    // The end-game document skips Close: the page stays visible while Update counts down
    // fadeCloseTime, 0.3 seconds by default, and then calls LoadCredits.
    if (documentObject && documentObject->EndGame) {
        endGamePending_ = true;
        endGameTimer = fadeCloseTime;
        return;
    }
    Close();
}

void DocumentPopupController::Close() {
    // A second call must not restart the fade or lead to Closed twice.
    if (closing_) return;
    closing_ = true;
    if (auto* group = canvasGroup.Get()) Fade(*group, 0, fadeCloseTime).SetEase(fadeCloseEase).OnComplete([this] { Closed(); });
    else Closed();
}

void DocumentPopupController::Closed() {
    core::hub::GameManager* game = core::hub::GameManager::Instance();
    // LosePopup takes no argument, so it is called only when this popup is the manager's current
    // one; otherwise some other popup could be the one to go.
    if (game && game->GetCurrentPopup() == this) game->LosePopup();
    else engine::GameObject::Destroy(gameObject());  // placed in a scene on its own
}

void DocumentPopupController::LoadCredits() {
    // Cleared first so that Update calls this only once. Afterwards ripped_ keeps Update idle,
    // whether or not a scene was loaded.
    endGamePending_ = false;
    if (!engine::SceneManager::SceneExists(kCreditsScene)) {
        // Until the game has its credits the page stays; the story is over all the same.
        diagnostics::logging::DebugPlus::Log("document: no \"Credits\" scene to go to; the torn page stays",
                                             diagnostics::logging::LogTypeGame::Gameplay);
        return;
    }
    if (auto* loader = core::base::Seam<core::seams::SceneLoader>::Get())
        loader->LoadScene(kCreditsScene, gameObject()->scene(), core::base::LoadingScreenType::Fade, false);
}

// Adds the phase flags but no timers, so two popups in the same phase with different time left add
// the same values here.
void DocumentPopupController::HashState(engine::StateHasher& hasher) const {
    hasher.AddBool(opened_);
    hasher.AddBool(interactable_);
    hasher.AddBool(ripped_);
    hasher.AddBool(closing_);
    hasher.AddBool(endGamePending_);
    hasher.AddBool(descriptionOpen);
}

}  // namespace ui::documents
