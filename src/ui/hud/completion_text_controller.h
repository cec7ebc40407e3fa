#pragma once
// CompletionTextController: the completion percentage ("42%"), refreshed when
// it starts and whenever the pause menu opens (Refresh).
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"

namespace engine::ui {
class Text;
}  // namespace engine::ui

namespace ui::hud {

class CompletionTextController : public engine::Component {
    SPROUT_COMPONENT(CompletionTextController)
public:
    engine::Ref<engine::ui::Text> text;

    void Start() override { Refresh(); }
    void Refresh();

    static void Describe(engine::TypeBuilder<CompletionTextController>& t);
};

}  // namespace ui::hud
