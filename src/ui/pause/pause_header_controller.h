#pragma once
// PauseHeaderController: the header of one pause-menu tab. A click of its
// button (or an external click from a cursor) raises ButtonClickEvent with
// the tab's index; an enabled header shows its term in lower case, a
// disabled one is dimmed to disabledAlpha.
#include <cstdint>
#include <string>

#include "engine/object/component.h"
#include "engine/object/event.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "engine/tween/ease.h"
#include "input/swipe/clicked.h"

namespace engine::ui {
class Button;
class CanvasGroup;
class Text;
}  // namespace engine::ui

namespace ui::pause {

class PauseHeaderController : public engine::Component, public input::swipe::Clicked {
    SPROUT_COMPONENT(PauseHeaderController)
public:
    engine::Event<int> ButtonClickEvent;
    float disabledAlpha = 0.5f;
    float animTime = 1;
    engine::tween::Ease fadeEase = engine::tween::Ease::OutQuad;
    engine::Ref<engine::ui::Text> text;
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;
    engine::Ref<engine::ui::Button> button;
    std::string term;
    std::int32_t index = 0;

    void Awake() override;
    void Setup(std::string headerTerm, int headerIndex);
    void RefreshText();
    void Enable();
    void Disable();
    void ClickButton() { ButtonClickEvent.Invoke(index); }
    void OnClickExternal() override { ClickButton(); }

    static void Describe(engine::TypeBuilder<PauseHeaderController>& t);
};

}  // namespace ui::pause
