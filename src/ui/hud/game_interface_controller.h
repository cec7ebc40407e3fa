#pragma once
// GameInterfaceController: the whole HUD, hidden at once while a popup is up
// or while the player lies knocked down. Without a spawner of its own it asks
// the one the game manager forwards to.
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"

namespace engine::ui {
class CanvasGroup;
}  // namespace engine::ui

namespace core::popups {
class PopupSpawnerController;
}  // namespace core::popups

namespace ui::hud {

class GameInterfaceController : public engine::Component {
    SPROUT_COMPONENT(GameInterfaceController)
public:
    engine::Ref<core::popups::PopupSpawnerController> popupSpawnerController;
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;

    void Update() override;

    static void Describe(engine::TypeBuilder<GameInterfaceController>& t);
};

}  // namespace ui::hud
