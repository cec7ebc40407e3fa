#pragma once
// GetBarElement: marks an object of a bar for the interface code that reads it.
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"

namespace ui::title {

class GetBarElement : public engine::Component {
    SPROUT_COMPONENT(GetBarElement)
public:
    engine::Ref<engine::GameObject> BarElement;
    static void Describe(engine::TypeBuilder<GetBarElement>& t) { t.Field("BarElement", &GetBarElement::BarElement); }
};

}  // namespace ui::title
