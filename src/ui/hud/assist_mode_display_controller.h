#pragma once
// AssistModeDisplayController: the assist badge, shown while assist mode is in
// use (god mode, or a damage modifier above 1); its crossed-out image shows
// when a daily run disables it.
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"

namespace engine::ui {
class Image;
}  // namespace engine::ui

namespace ui::hud {

class AssistModeDisplayController : public engine::Component {
    SPROUT_COMPONENT(AssistModeDisplayController)
public:
    engine::Ref<engine::ui::Image> disabledImage;
    engine::Ref<engine::ui::Image> image;

    void Update() override;

    static void Describe(engine::TypeBuilder<AssistModeDisplayController>& t);
};

}  // namespace ui::hud
