#pragma once
// UiSound: plays interface sounds for the element on its object: one when
// it is selected, one when it is pressed (a click or a submit while it is
// interactable). Play(path) plays any event, for data-bound listeners.
#include <string>

#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/ui/event_handlers.h"

namespace engine::ui {

class UiSound : public Component, public SelectHandler, public SubmitHandler, public PointerClickHandler {
    SPROUT_COMPONENT(UiSound)
public:
    std::string selectSound;
    std::string pressSound;

    void Play(std::string eventPath);

    void OnSelect() override;
    void OnSubmit() override;
    void OnPointerClick(const PointerEventData& e) override;

    static void Describe(TypeBuilder<UiSound>& t);

private:
    bool Pressable() const;
};

}  // namespace engine::ui
