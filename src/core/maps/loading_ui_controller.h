#pragma once
// The loading scene's interface: LoadingUIController picks the transition
// element of the request's kind and runs it, and turns the spinner while
// the new scene loads. Every tween of the transitions runs on unscaled time.
#include <vector>

#include "core/base/loading_screen_type.h"
#include "core/maps/loading_ui_element_controller.h"
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"

namespace engine::ui {
class RectTransform;
}  // namespace engine::ui

namespace core::maps {

class LoadingController;

struct LoadingElement {
    SPROUT_RECORD(LoadingElement)
public:
    // Data names: "LoadingUIElementController", "LoadingScreenType".
    engine::Ref<LoadingUIElementController> element;
    base::LoadingScreenType screenType = base::LoadingScreenType::Fade;
    static void Describe(engine::TypeBuilder<LoadingElement>& t);
};

class LoadingUIController : public engine::Component {
    SPROUT_COMPONENT(LoadingUIController)
public:
    std::vector<LoadingElement> loadingElements;
    float spinnerSpeed = 8;  // degrees per second
    engine::Ref<LoadingController> loadingController;
    engine::Ref<engine::ui::RectTransform> spinner;

    void Awake() override;
    void Update() override;

    void Close(bool instant);
    void CloseNow() { Close(false); }
    void CloseInstant() { Close(true); }
    void Closed(float holdTime);
    void Open();
    void Opened();
    void ShowSpinner();
    void HideSpinner();

    static void Describe(engine::TypeBuilder<LoadingUIController>& t);

private:
    LoadingUIElementController* Element();
};

}  // namespace core::maps
