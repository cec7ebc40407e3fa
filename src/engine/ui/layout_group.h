#pragma once
// Horizontal and vertical layout groups: place the active children (in
// sibling order) in a row or a column inside the padding, `spacing` apart.
// Along the row, children get their preferred sizes, shrunk towards their
// minimum sizes when space is short and grown by their flexible shares when
// there is more (childForceExpand counts every child as flexible); without
// childControl a child keeps its own size and is only moved. A row that does
// not fill the group sits where childAlignment says.
//
// While enabled a group lays out every frame. LayoutNow() lays it (and the
// groups and fitters below it) out at once, also when switched off; switched
// off afterwards, the children keep their places.
#include <cstdint>

#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/ui/layout_source.h"
#include "engine/ui/text_layout.h"

namespace engine::ui {

class RectTransform;

struct Padding {
    SPROUT_RECORD(Padding)
public:
    float left = 0, right = 0, top = 0, bottom = 0;
    static void Describe(TypeBuilder<Padding>& t);
};

class LayoutGroup : public Component, public LayoutSource {
    SPROUT_COMPONENT(LayoutGroup)
public:
    Padding padding;
    float spacing = 0;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool reverseArrangement = false;

    virtual bool IsVertical() const = 0;

    // Lays out this group and everything below it now.
    void LayoutNow();
    // Places the direct children along one axis (0 = x, 1 = y).
    void Arrange(int axis);
    LayoutSizes GetLayoutSizes(int axis) override;

    static void Describe(TypeBuilder<LayoutGroup>& t);

private:
    template <class Fn>
    void ForEachChild(Fn&& fn) const;
};

class HorizontalLayoutGroup : public LayoutGroup {
    SPROUT_COMPONENT(HorizontalLayoutGroup)
public:
    bool IsVertical() const override { return false; }
};

class VerticalLayoutGroup : public LayoutGroup {
    SPROUT_COMPONENT(VerticalLayoutGroup)
public:
    bool IsVertical() const override { return true; }
};

// Sizes of an element for layout: its layout sources combined, then its
// LayoutElement's overrides.
LayoutSizes ElementLayoutSizes(GameObject& go, int axis);
// Lays out the enabled fitters and groups of a subtree now (x first, then y,
// so heights of wrapped text see their final widths).
void RebuildLayout(GameObject& root);

}  // namespace engine::ui
