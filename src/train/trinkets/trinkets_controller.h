#pragma once
// TrinketsController: the HUD's row of held trinket icons, in taking order.
// The row is rebuilt only when the number of held trinkets changes.
#include <vector>

#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "engine/scene/template.h"

namespace engine::ui {
class Image;
}

namespace train::trinkets {

class TrinketsController : public engine::Component {
    SPROUT_COMPONENT(TrinketsController)
public:
    const engine::Template* trinketPrefab = nullptr;  // one icon
    std::vector<engine::Ref<engine::GameObject>> trinketImages;

    void Start() override;
    void Update() override;
    // `instant` is accepted for callers that refresh on a scene start; icons appear at once either way.
    void Refresh(bool instant);

    static void Describe(engine::TypeBuilder<TrinketsController>& t);
};

}  // namespace train::trinkets
