#pragma once
// TextProcessorManager: turns plain text into rich text line by line. A line
// holding "==text==" becomes the header template, "=text=" the sub-header
// template, any other line the normal template; "$text" in a template is
// replaced by the line's text. Used by the credits.
#include <regex>
#include <string>

#include "core/base/singleton.h"
#include "engine/object/field_traits.h"

namespace ui::dialogue {

class TextProcessorManager : public core::base::Singleton<TextProcessorManager> {
    SPROUT_COMPONENT(TextProcessorManager)
public:
    void Awake() override { RegisterSingleton(); }

    std::string ProcessText(const std::string& input, const std::string& headerTemplate,
                            const std::string& subHeaderTemplate, const std::string& normalTemplate) const;

    static void Describe(engine::TypeBuilder<TextProcessorManager>& t) { (void)t; }

private:
    std::regex headerRegex_{"==(.+?)=="};
    std::regex subHeaderRegex_{"=(.+?)="};
};

}  // namespace ui::dialogue
