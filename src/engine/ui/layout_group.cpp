/*
 * Sizes and places the children of layout groups and fits elements to their content. LayoutAxis
 * walks down the tree one axis at a time, parents before children, so a nested group arranges
 * itself in the size its parent has just given it. Wanted sizes come the other way: a group's
 * GetLayoutSizes asks its children through ElementLayoutSizes, which asks the sources on each
 * child. Arrange turns both into positions.
 */
#include "engine/ui/layout_group.h"

#include <algorithm>
#include <cmath>

#include "engine/object/game_object.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

SPROUT_REGISTER_RECORD(Padding)
SPROUT_REGISTER_COMPONENT(LayoutGroup, engine::Component)
SPROUT_REGISTER_COMPONENT(HorizontalLayoutGroup, engine::ui::LayoutGroup)
SPROUT_REGISTER_COMPONENT(VerticalLayoutGroup, engine::ui::LayoutGroup)
SPROUT_REGISTER_COMPONENT(LayoutElement, engine::Component)
SPROUT_REGISTER_COMPONENT(ContentSizeFitter, engine::Component)

void Padding::Describe(TypeBuilder<Padding>& t) {
    t.Field("left", &Padding::left).Field("right", &Padding::right).Field("top", &Padding::top).Field("bottom", &Padding::bottom);
}

void LayoutGroup::Describe(TypeBuilder<LayoutGroup>& t) {
    t.Field("padding", &LayoutGroup::padding)
        .Field("spacing", &LayoutGroup::spacing)
        .Field("childAlignment", &LayoutGroup::childAlignment)
        .Field("childControlWidth", &LayoutGroup::childControlWidth)
        .Field("childControlHeight", &LayoutGroup::childControlHeight)
        .Field("childForceExpandWidth", &LayoutGroup::childForceExpandWidth)
        .Field("childForceExpandHeight", &LayoutGroup::childForceExpandHeight)
        .Field("reverseArrangement", &LayoutGroup::reverseArrangement)
        .Method("LayoutNow", &LayoutGroup::LayoutNow);
}

namespace {

// A disabled LayoutElement does not take its element out of the layout.
bool Ignored(const RectTransform& r) {
    LayoutElement* e = r.Parts().layoutElement;
    return e && !e->IsDestroying() && e->enabled() && e->ignoreLayout;
}

float Along(Vec2 v, int axis) { return axis == 0 ? v.x : v.y; }

// Places a child `pos` in from the parent's left (x) or top (y) edge.
void SetChildAlongAxis(RectTransform& r, int axis, float pos, float size, bool setSize) {
    // Only the given axis changes. Both anchors go to the left or top edge, so the position can be
    // counted from there. Each setter is called only for a value that differs, so laying out a
    // settled element again writes nothing.
    Vec2 amin = r.AnchorMin(), amax = r.AnchorMax();
    const float edge = axis == 0 ? 0.0f : 1.0f;
    if (axis == 0) amin.x = amax.x = edge;
    else amin.y = amax.y = edge;
    if (amin != r.AnchorMin() || amax != r.AnchorMax()) r.SetAnchors(amin, amax);
    Vec2 sd = r.SizeDelta();
    if (setSize) {
        if (axis == 0) sd.x = size;
        else sd.y = size;
        if (sd != r.SizeDelta()) r.SetSizeDelta(sd);
    } else {
        // The child keeps its own size, which is still needed to place its pivot.
        size = Along(sd, axis);
    }
    Vec2 ap = r.AnchoredPosition();
    const Vec2 pivot = r.Pivot();
    // The anchored position is that of the pivot, so its share of the size is added: pos 10, size
    // 100 and pivot 0.5 give x = 60. Since y points up and pos counts down from the top, the same
    // numbers give y = -60.
    if (axis == 0) ap.x = pos + size * pivot.x;
    else ap.y = -pos - size * (1 - pivot.y);
    if (ap != r.AnchoredPosition()) r.SetAnchoredPosition(ap);
}

}  // namespace

// Takes the largest of what the enabled sources ask for, then lets an enabled LayoutElement
// replace single values; 0 replaces, a negative number does not. Preferred is raised to min last:
// an image preferring 64 under a minWidth of 100 reports 100 for both. Arrange needs that order
// for its clamp.
LayoutSizes ElementLayoutSizes(GameObject& go, int axis) {
    LayoutSizes s;
    RectTransform* rect = RectOf(&go);
    if (!rect) return s;
    const UiParts& parts = rect->Parts();
    for (int i = 0; i < parts.sourceCount; ++i) {
        Component* c = parts.sources[i].component;
        if (c->IsDestroying() || !c->enabled()) continue;
        {
            LayoutSizes o = parts.sources[i].source->GetLayoutSizes(axis);
            s.min = std::max(s.min, o.min);
            s.preferred = std::max(s.preferred, o.preferred);
            s.flexible = std::max(s.flexible, o.flexible);
        }
    }
    if (LayoutElement* e = parts.layoutElement; e && !e->IsDestroying() && e->enabled()) {
        const float mn = axis == 0 ? e->minWidth : e->minHeight;
        const float pr = axis == 0 ? e->preferredWidth : e->preferredHeight;
        const float fl = axis == 0 ? e->flexibleWidth : e->flexibleHeight;
        if (mn >= 0) s.min = mn;
        if (pr >= 0) s.preferred = pr;
        if (fl >= 0) s.flexible = fl;
    }
    s.preferred = std::max(s.preferred, s.min);
    return s;
}

// Visits the children that take part, in the order they are placed. GetLayoutSizes and Arrange
// both go through here, so the sums and the placing agree on who counts.
template <class Fn>
void LayoutGroup::ForEachChild(Fn&& fn) const {
    const auto& children = gameObject()->children();
    const size_t n = children.size();
    for (size_t k = 0; k < n; ++k) {
        GameObject* child = children[reverseArrangement ? n - 1 - k : k];
        if (!child->activeSelf() || child->IsDestroying()) continue;
        if (RectTransform* r = RectOf(child); r && !Ignored(*r)) fn(*r);
    }
}

namespace {
struct ChildSizes {
    float min, preferred, flexible;
};
ChildSizes SizesOf(RectTransform& r, int axis, bool control, bool expand) {
    ChildSizes s{};
    if (control) {
        LayoutSizes l = ElementLayoutSizes(*r.gameObject(), axis);
        s = {l.min, l.preferred, l.flexible};
    } else {
        // A child the group does not control reports its present size as both min and preferred,
        // so it is neither squeezed nor stretched.
        const float size = Along(r.SizeDelta(), axis);
        s = {size, size, 0};
    }
    // Force expand gives a weight of at least 1; a larger weight of the child's own stays.
    if (expand) s.flexible = std::max(s.flexible, 1.0f);
    return s;
}
}  // namespace

// Adds the children up along the group's direction and takes the largest across it. Three children
// preferring 50 in a horizontal group with spacing 10 and 5 of padding on each side prefer 150 +
// 20 + 10 = 180 in width.
LayoutSizes LayoutGroup::GetLayoutSizes(int axis) {
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    // True for width in a horizontal group and for height in a vertical one.
    const bool main = (axis == 1) == IsVertical();
    const float pad = axis == 0 ? padding.left + padding.right : padding.top + padding.bottom;
    LayoutSizes s;
    bool first = true;
    ForEachChild([&](RectTransform& r) {
        ChildSizes c = SizesOf(r, axis, control, expand);
        if (main) {
            s.min += c.min;
            s.preferred += c.preferred;
            s.flexible += c.flexible;
            if (!first) {
                s.min += spacing;
                s.preferred += spacing;
            }
        } else {
            s.min = std::max(s.min, c.min);
            s.preferred = std::max(s.preferred, c.preferred);
            s.flexible = std::max(s.flexible, c.flexible);
        }
        first = false;
    });
    s.min += pad;
    s.preferred += pad;
    return s;
}

// Across the group's direction each child is placed on its own; along it the children share the
// space in turn. Reads the group's own size, so that must be settled for this axis before the
// call.
void LayoutGroup::Arrange(int axis) {
    auto* own = gameObject()->GetComponent<RectTransform>();
    if (!own) return;
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    const bool main = (axis == 1) == IsVertical();
    const float size = Along(own->Size(), axis);
    const float padStart = axis == 0 ? padding.left : padding.top;
    const float pad = axis == 0 ? padding.left + padding.right : padding.top + padding.bottom;
    const float inner = size - pad;
    const float align = axis == 0 ? AnchorX(childAlignment) : AnchorY(childAlignment);

    if (!main) {
        ForEachChild([&](RectTransform& child) {
            RectTransform* r = &child;
            ChildSizes c = SizesOf(*r, axis, control, expand);
            // A flexible child fills the inner space, others stop at their preferred size, and
            // neither goes below min. With inner 200, min 20, preferred 80 and centred alignment
            // the child gets 80 and starts 60 after the padding.
            const float space = std::clamp(inner, c.min, c.flexible > 0 ? std::max(inner, c.min) : c.preferred);
            const float start = padStart + (inner - space) * align;
            if (control) {
                SetChildAlongAxis(*r, axis, start, space, true);
            } else {
                // The space may be larger than a child that keeps its size, so the child is
                // aligned within it.
                const float offset = (space - Along(r->SizeDelta(), axis)) * align;
                SetChildAlongAxis(*r, axis, start + offset, 0, false);
            }
        });
        return;
    }

    // The totals include padding and spacing, so they are compared with the full size below, not
    // with inner.
    LayoutSizes total = GetLayoutSizes(axis);
    float pos = padStart;
    float perFlexible = 0, minToPreferred = 0;
    // Space beyond the preferred total goes to the children by flexible weight: 90 left over for
    // weights 1 and 2 adds 30 and 60. With no weights the whole row is shifted by the alignment
    // instead.
    const float surplus = size - total.preferred;
    if (surplus > 0) {
        if (total.flexible == 0) pos = padStart + surplus * align;
        else perFlexible = surplus / total.flexible;
    }
    // When space is short, each child gets the same share of the way from min to preferred: size
    // 150 between totals of 100 and 200 puts all of them half way. Below the total min the share
    // is 0 and the row runs past the end. The test avoids dividing by 0.
    if (total.min != total.preferred) minToPreferred = Clamp01((size - total.min) / (total.preferred - total.min));
    ForEachChild([&](RectTransform& child) {
        RectTransform* r = &child;
        ChildSizes c = SizesOf(*r, axis, control, expand);
        const float childSize = Lerp(c.min, c.preferred, minToPreferred) + c.flexible * perFlexible;
        if (control) {
            SetChildAlongAxis(*r, axis, pos, childSize, true);
        } else {
            const float offset = (childSize - Along(r->SizeDelta(), axis)) * align;
            SetChildAlongAxis(*r, axis, pos + offset, 0, false);
        }
        // Moves on by the space given, not by the child's own size, which may differ when the
        // group does not control it.
        pos += childSize + spacing;
    });
}

void ContentSizeFitter::Fit(int axis) {
    const FitMode mode = axis == 0 ? horizontalFit : verticalFit;
    if (mode == FitMode::Unconstrained) return;
    auto* r = gameObject()->GetComponent<RectTransform>();
    if (!r) return;
    LayoutSizes s = ElementLayoutSizes(*gameObject(), axis);
    const float want = mode == FitMode::MinSize ? s.min : s.preferred;
    // Differences from rounding alone do not write the size again.
    if (std::fabs(Along(r->Size(), axis) - want) > 1e-4f) r->SetSizeWithCurrentAnchors(axis, want);
}

namespace {
// Lays out one axis for an object and everything active below it. The group passed as forced is
// arranged even while disabled; the others must be enabled.
void LayoutAxis(GameObject& go, int axis, LayoutGroup* forced) {
    if (!go.activeInHierarchy()) return;
    RectTransform* rect = RectOf(&go);
    if (!rect) return;  // not an interface element: nothing below is laid out
    const UiParts& parts = rect->Parts();
    // The fitter runs before the group because it may change the size Arrange is about to divide.
    if (ContentSizeFitter* f = parts.fitter; f && !f->IsDestroying() && f->enabled()) f->Fit(axis);
    if (LayoutGroup* g = parts.layoutGroup; g && !g->IsDestroying() && (g == forced || g->enabled())) g->Arrange(axis);
    for (size_t i = 0; i < go.children().size(); ++i) LayoutAxis(*go.children()[i], axis, forced);
}
}  // namespace

// Widths are settled in the whole tree before any height is asked for, so a height that depends on
// width is measured at the final width.
void RebuildLayout(GameObject& root) {
    LayoutAxis(root, 0, nullptr);
    LayoutAxis(root, 1, nullptr);
}

// Starts at this group, so its parents are not laid out again even if its wanted size has changed.
void LayoutGroup::LayoutNow() {
    LayoutAxis(*gameObject(), 0, this);
    LayoutAxis(*gameObject(), 1, this);
}

}  // namespace engine::ui
