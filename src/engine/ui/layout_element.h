#pragma once
// LayoutElement: overrides the sizes an element reports to layout groups and
// size fitters (a negative value leaves that size to the element's texts,
// images or layout group), or takes it out of its parent's layout.
#include "engine/object/component.h"
#include "engine/object/field_traits.h"

namespace engine::ui {

class LayoutElement : public Component {
    SPROUT_COMPONENT(LayoutElement)
public:
    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;

    static void Describe(TypeBuilder<LayoutElement>& t) {
        t.Field("ignoreLayout", &LayoutElement::ignoreLayout)
            .Field("minWidth", &LayoutElement::minWidth)
            .Field("minHeight", &LayoutElement::minHeight)
            .Field("preferredWidth", &LayoutElement::preferredWidth)
            .Field("preferredHeight", &LayoutElement::preferredHeight)
            .Field("flexibleWidth", &LayoutElement::flexibleWidth)
            .Field("flexibleHeight", &LayoutElement::flexibleHeight);
    }
};

}  // namespace engine::ui
