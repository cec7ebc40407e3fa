#pragma once
// The title scene's panels: which one is shown (MenuState) and, per panel,
// its canvas group, whether the orb shows day under it, and its prompts.
#include <array>
#include <vector>

#include "core/seams/core_popups.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "engine/ui/canvas_group.h"

namespace ui::title {
enum class MenuState : int { Title = 0, Menu = 1, Options = 2, New = 3 };
}  // namespace ui::title

template <>
struct engine::EnumNames<ui::title::MenuState> {
    static constexpr std::array names{"Title", "Menu", "Options", "New"};
};

namespace ui::title {

struct MenuPanel {
    SPROUT_RECORD(MenuPanel)
public:
    MenuState menuState = MenuState::Title;
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;
    bool Day = false;
    std::vector<core::seams::Prompt> Prompts;
    static void Describe(engine::TypeBuilder<MenuPanel>& t) {
        t.Field("MenuState", &MenuPanel::menuState)
            .Field("CanvasGroup", &MenuPanel::canvasGroup)
            .Field("Day", &MenuPanel::Day)
            .Field("Prompts", &MenuPanel::Prompts);
    }
};

}  // namespace ui::title
