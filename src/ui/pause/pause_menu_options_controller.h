#pragma once
// PauseMenuOptionsController: the options tab (the options popup, save and
// quit). With a pad connected and nothing selected it selects defaultButton.
#include <string>

#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "ui/pause/pause_menu_base.h"

namespace engine {
class GameObject;
namespace ui {
class EventSystem;
class Text;
}  // namespace ui
}  // namespace engine

namespace ui::pause {

class PauseMenuOptionsController : public PauseMenuBase {
    SPROUT_COMPONENT(PauseMenuOptionsController)
public:
    std::string saveAndQuitIndex;  // term of the quit button's label
    engine::Ref<engine::ui::EventSystem> eventSystem;  // default: the current one
    engine::Ref<engine::GameObject> defaultButton;
    engine::Ref<engine::ui::Text> quitText;

    void Setup() override;
    void Refresh() override;

    static void Describe(engine::TypeBuilder<PauseMenuOptionsController>& t);
};

}  // namespace ui::pause
