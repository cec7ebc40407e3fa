#pragma once
// AboutText: the options' about text, "popup_options_about_message" with
// every "#####" replaced by the game's version; refreshed when the language
// changes while it is enabled.
#include <string_view>

#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"

namespace engine::ui {
class Text;
}

namespace ui::title {

class AboutText : public engine::Component {
    SPROUT_COMPONENT(AboutText)
public:
    static constexpr std::string_view kVersion = "0.1.0";
    engine::Ref<engine::ui::Text> text;

    void OnEnable() override;
    void OnDisable() override;
    void Refresh();

    static void Describe(engine::TypeBuilder<AboutText>& t) { t.Field("text", &AboutText::text); }
};

}  // namespace ui::title
