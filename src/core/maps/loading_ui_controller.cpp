/*
 * Links the loading state machine to the transition elements in both directions. Close and Open
 * choose the element whose type matches the controller's current request, activate it and start
 * it; the element answers through Closed and Opened, which pass the report to the controller. When
 * no element matches, the report is made at once so the change never stalls here.
 */
#include "core/maps/loading_ui_controller.h"

#include "core/maps/loading_controller.h"
#include "engine/object/game_object.h"
#include "engine/time/time.h"
#include "engine/ui/rect_transform.h"

namespace core::maps {

SPROUT_REGISTER_RECORD(LoadingElement)
SPROUT_REGISTER_COMPONENT(LoadingUIController, engine::Component)

void LoadingElement::Describe(engine::TypeBuilder<LoadingElement>& t) {
    t.Field("LoadingUIElementController", &LoadingElement::element)
        .Field("LoadingScreenType", &LoadingElement::screenType);
}

void LoadingUIController::Describe(engine::TypeBuilder<LoadingUIController>& t) {
    t.Field("loadingElements", &LoadingUIController::loadingElements)
        .Field("spinnerSpeed", &LoadingUIController::spinnerSpeed)
        .Field("loadingController", &LoadingUIController::loadingController)
        .Field("spinner", &LoadingUIController::spinner)
        .Method("Close", &LoadingUIController::Close)
        .Method("Open", &LoadingUIController::Open)
        .Method("ShowSpinner", &LoadingUIController::ShowSpinner)
        .Method("HideSpinner", &LoadingUIController::HideSpinner);
}

// Elements start inactive, and Close or Open activates the chosen one.
void LoadingUIController::Awake() {
    HideSpinner();
    for (LoadingElement& e : loadingElements)
        if (auto* element = e.element.Get()) element->gameObject()->SetActive(false);
}

void LoadingUIController::Update() {
    if (auto* s = spinner.Get()) {
        engine::Vec3 euler = s->transform().LocalEulerAngles();
        // At the default speed of 8, a frame of 0.25 s adds 2 degrees. This is scaled time, so the
        // spinner stands still when the time scale is zero.
        euler.z += spinnerSpeed * engine::Time::deltaTime();
        s->transform().SetLocalEulerAngles(euler);
    }
}

LoadingUIElementController* LoadingUIController::Element() {
    auto* controller = loadingController.Get();
    if (!controller) return nullptr;
    // The first entry of the matching type wins, even if its reference is empty; the caller then
    // treats it as no element.
    for (LoadingElement& e : loadingElements)
        if (e.screenType == controller->GetLoadingScreenType()) return e.element.Get();
    return nullptr;
}

void LoadingUIController::Close(bool instant) {
    LoadingUIElementController* element = Element();
    if (!element) {
        // No element of this kind: the screen counts as covered at once, so
        // the change still goes through.
        Closed(0);
        return;
    }
    element->gameObject()->SetActive(true);
    // Setup comes before the start because an element may report back during Close itself, and its
    // report needs this link.
    element->Setup(this);
    element->Close(instant);
}

void LoadingUIController::Closed(float holdTime) {
    auto* controller = loadingController.Get();
    if (!controller) return;
    controller->Closed(holdTime);
    // The spinner is shown even if the controller ignored the report, as it does for an instant
    // cover.
    if (controller->GetSpinner()) ShowSpinner();
}

void LoadingUIController::Open() {
    // Hidden before the cover starts to open, so it does not show over the new scene.
    HideSpinner();
    LoadingUIElementController* element = Element();
    if (!element) {
        Opened();
        return;
    }
    element->gameObject()->SetActive(true);
    element->Setup(this);
    element->Open();
}

void LoadingUIController::Opened() {
    if (auto* controller = loadingController.Get()) controller->Opened();
}

void LoadingUIController::ShowSpinner() {
    if (auto* s = spinner.Get()) s->gameObject()->SetActive(true);
}

void LoadingUIController::HideSpinner() {
    if (auto* s = spinner.Get()) s->gameObject()->SetActive(false);
}

}  // namespace core::maps
