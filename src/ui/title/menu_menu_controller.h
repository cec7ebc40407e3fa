#pragma once
// MenuMenuController: keeps a selection in the main menu for gamepad
// players: when nothing is selected (and time runs) the first active button is.
#include <vector>

#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "engine/ui/selectable.h"

namespace engine::ui {
class EventSystem;
}

namespace ui::title {

class MenuMenuController : public engine::Component {
    SPROUT_COMPONENT(MenuMenuController)
public:
    std::vector<engine::Ref<engine::ui::Selectable>> menuButtonControllers;
    engine::Ref<engine::ui::EventSystem> eventSystem;
    engine::Ref<engine::GameObject> lastSelected;

    void Update() override;
    void OnDisable() override;

    static void Describe(engine::TypeBuilder<MenuMenuController>& t) {
        t.Field("menuButtonControllers", &MenuMenuController::menuButtonControllers)
            .Field("eventSystem", &MenuMenuController::eventSystem);
    }
};

}  // namespace ui::title
