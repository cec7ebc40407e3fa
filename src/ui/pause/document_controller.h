#pragma once
// DocumentController: one line of the pause menu's document list. A torn
// document shows its name in lower case and a check mark; any other shows
// hiddenString.
#include <string>

#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"

namespace engine {
class GameObject;
namespace ui {
class Text;
}
}  // namespace engine

namespace player::progress {
struct Document;
}

namespace ui::pause {

class DocumentController : public engine::Component {
    SPROUT_COMPONENT(DocumentController)
public:
    std::string hiddenString;
    engine::Ref<engine::GameObject> checkmarkImage;
    engine::Ref<engine::ui::Text> nameText;

    void Setup(const player::progress::Document& document);

    static void Describe(engine::TypeBuilder<DocumentController>& t);
};

}  // namespace ui::pause
