#pragma once
// RectTransform: the rectangle of an interface element, read in its parent's
// rectangle. It does not replace the object's Transform; it drives the
// Transform's local position (x, y) from the anchors, the pivot and the
// anchored position, and leaves its rotation, scale and depth alone. So a
// tween or code that moves the Transform moves the rectangle too (the
// anchored position follows), and the world matrix of an element is its
// Transform's.
//
//   anchorMin/anchorMax  corners of the anchor box, as fractions of the parent's rectangle
//   pivot                the point of this rectangle that sits at the anchored position (0..1)
//   anchoredPosition     the pivot's offset from the anchor reference point
//                        (the anchor box's point at the pivot's fraction)
//   sizeDelta            size beyond the anchor box: the size itself when both anchors are equal
//
// Units are canvas units (reference pixels on a scaled screen canvas), y up.
// Children of a canvas without a RectTransform of their own are not
// interface elements and are neither drawn nor hit.
#include <cstdint>

#include "engine/base/math.h"
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/transform.h"

namespace engine::ui {

class Canvas;
class CanvasGroup;
class ContentSizeFitter;
class Graphic;
class LayoutElement;
class LayoutGroup;
class LayoutSource;
class Mask;

// The interface components on one object, found once and kept until the
// object's components change (so per-frame passes need no searches).
// Entries may be destroying (check IsDestroying) until the end of the frame.
struct UiParts {
    Canvas* canvas = nullptr;
    CanvasGroup* group = nullptr;
    Mask* mask = nullptr;
    Graphic* graphic = nullptr;
    LayoutGroup* layoutGroup = nullptr;
    ContentSizeFitter* fitter = nullptr;
    LayoutElement* layoutElement = nullptr;
    struct Source {
        LayoutSource* source = nullptr;
        Component* component = nullptr;
    };
    Source sources[4];
    int sourceCount = 0;
};

class RectTransform : public Component {
    SPROUT_COMPONENT(RectTransform)
public:
    Vec2 AnchorMin() const { return anchorMin_; }
    Vec2 AnchorMax() const { return anchorMax_; }
    Vec2 Pivot() const { return pivot_; }
    Vec2 SizeDelta() const { return sizeDelta_; }
    Vec2 AnchoredPosition();
    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 v);
    void SetSizeDelta(Vec2 v);
    void SetAnchoredPosition(Vec2 v);
    // Sets the rectangle's size along x (0) or y (1), keeping the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);

    // Size of the rectangle (parent size × anchor span + sizeDelta).
    Vec2 Size() const;
    float Width() const { return Size().x; }
    float Height() const { return Size().y; }
    // In the element's own space, relative to the pivot.
    Rect LocalRect() const;

    RectTransform* ParentRect() const;
    const UiParts& Parts() const;
    // The canvas this element belongs to (the nearest root canvas above it or on it).
    Canvas* RootCanvas() const;

    // From the element's own space to canvas space: screen pixels (y up,
    // origin bottom-left) for a screen canvas, world units for a world canvas.
    Affine CanvasMatrix();
    // The rectangle's corners in canvas space: bottom-left, top-left, top-right, bottom-right.
    void CanvasCorners(Vec2 out[4]);
    // Axis-aligned bounds of those corners.
    Rect CanvasBounds();
    bool ContainsCanvasPoint(Vec2 p);

    // Brings the Transform and the anchored position in line: run before
    // reading the Transform of an element whose parent may have resized.
    void Sync();
    // The same, for a caller walking down the tree that knows the parent's
    // rectangle already (saves climbing to the canvas for every element).
    void SyncIn(const Rect& parentRect);
    Vec2 SizeIn(Vec2 parentSize) const {
        return {parentSize.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
                parentSize.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
    }
    Rect LocalRectIn(Vec2 parentSize) const {
        Vec2 s = SizeIn(parentSize);
        return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
    }

    static void Describe(TypeBuilder<RectTransform>& t);

    RectTransform();

private:
    Vec2 AnchorReference() const;  // in the parent's space
    Vec2 AnchorReferenceIn(const Rect& parentRect) const;
    void Apply();
    void ApplyAt(Vec2 reference);
    void SyncAt(Vec2 reference, GameObject* parent);

    Vec2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f};
    Vec2 anchoredPosition_{};
    Vec2 sizeDelta_{100, 100};
    Vec2 pivot_{0.5f, 0.5f};

    bool synced_ = false;
    GameObject* syncedParent_ = nullptr;
    Vec2 writtenLocal_{};

    mutable UiParts parts_;
    mutable size_t partsCount_ = static_cast<size_t>(-1);
    mutable ObjectId partsLast_;
    mutable GameObject* parentObject_ = nullptr;
    mutable Ref<RectTransform> parentRect_;
    mutable std::uint64_t parentGeneration_ = 0;
};

// The RectTransform of an object, or null.
RectTransform* RectOf(const GameObject* go);

// The RectTransform of an object, added when it has none.
RectTransform& EnsureRectTransform(GameObject& go);

}  // namespace engine::ui
