#pragma once
// Button: a selectable that is pressed by a primary-pointer click or by a
// submit while selected. A press of an active, interactable button raises
// onClick (listeners bound in data and added by code). A submit also shows
// the pressed look for the fade time, then the current one.
#include "engine/object/event_list.h"
#include "engine/ui/selectable.h"

namespace engine::ui {

class Button : public Selectable, public PointerClickHandler, public SubmitHandler {
    SPROUT_COMPONENT(Button)
public:
    EventList onClick;

    // Raises onClick when active and interactable.
    virtual void Press();

    void OnPointerClick(const PointerEventData& e) override;
    void OnSubmit() override;

    static void Describe(TypeBuilder<Button>& t);
};

}  // namespace engine::ui
