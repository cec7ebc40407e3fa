#pragma once
// DebugOptionController: one row of the debug popup. Its button runs the
// popup's cheat for the row's index.
#include <string>

#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace diagnostics::debug_menu {

class DebugPopupController;

class DebugOptionController : public engine::Component {
    SPROUT_COMPONENT(DebugOptionController)
public:
    engine::Ref<engine::ui::Text> text;
    engine::Ref<engine::ui::Button> button;
    int optionIndex = 0;
    engine::Ref<DebugPopupController> debugPopupController;

    void Awake() override;

    void Setup(int index, const std::string& label, DebugPopupController* popup);
    void Cheat();
    std::string GetLabel() const;

    static void Describe(engine::TypeBuilder<DebugOptionController>& t);
};

}  // namespace diagnostics::debug_menu
