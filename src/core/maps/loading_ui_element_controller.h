#pragma once
// The base of the loading scene's transitions (fade, fog, nuke, train): the
// loading interface activates the element of the request's kind and has it
// cover or uncover the screen; the element reports back when the screen is
// covered (Closed, with its hold time) or uncovered (Opened).
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"

namespace core::maps {

class LoadingUIController;

class LoadingUIElementController : public engine::Component {
    SPROUT_COMPONENT(LoadingUIElementController)
public:
    float holdTime = 0;  // seconds the covered screen holds before the new scene loads
    engine::Ref<LoadingUIController> loadingUIController;

    virtual void Open() = 0;
    virtual void Close(bool instant) = 0;
    void Setup(LoadingUIController* controller);
    // The screen is covered: reports the hold time.
    void Closed();
    // The screen is uncovered.
    void Opened();

    static void Describe(engine::TypeBuilder<LoadingUIElementController>& t);
};

}  // namespace core::maps
