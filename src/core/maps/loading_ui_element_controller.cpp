/*
 * Passes an element's reports on to the interface that Setup stored, adding the hold time to
 * Closed. Without that link a report is dropped, so Setup must run before Open or Close.
 */
#include "core/maps/loading_ui_element_controller.h"

#include "core/maps/loading_ui_controller.h"

namespace core::maps {

SPROUT_REGISTER_COMPONENT(LoadingUIElementController, engine::Component)

void LoadingUIElementController::Describe(engine::TypeBuilder<LoadingUIElementController>& t) {
    t.Field("holdTime", &LoadingUIElementController::holdTime);
}

void LoadingUIElementController::Setup(LoadingUIController* controller) { loadingUIController = controller; }

void LoadingUIElementController::Closed() {
    if (auto* ui = loadingUIController.Get()) ui->Closed(holdTime);
}

void LoadingUIElementController::Opened() {
    if (auto* ui = loadingUIController.Get()) ui->Opened();
}

}  // namespace core::maps
