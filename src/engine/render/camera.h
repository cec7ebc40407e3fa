#pragma once
// Camera: an orthographic 2D view. It looks from its transform's position
// (its depth is kept, never used for size) turned by its world rotation about
// z; `orthographicSize` is half the view height in world units and the width
// follows the target's aspect. The main camera is the first enabled one in
// creation order; the render system draws the world through it.
#include "engine/base/math.h"
#include "engine/object/field_traits.h"
#include "engine/render/affine2d.h"

namespace engine::render {

class Camera : public Component {
    SPROUT_COMPONENT(Camera)
public:
    float orthographicSize = 5;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};

    static void Describe(TypeBuilder<Camera>& t) {
        t.Field("orthographicSize", &Camera::orthographicSize).Field("backgroundColor", &Camera::backgroundColor);
    }

    ~Camera() override;
    void Awake() override;

    // The first enabled camera on an active object, or null.
    static Camera* Main();

    // The size of what cameras draw into, in pixels (set by the render system;
    // 640 x 360 until one exists).
    static void SetTargetSize(int width, int height);
    static Vec2 TargetSize();

    float aspect() const;
    float ViewHalfHeight() const { return orthographicSize; }
    float ViewHalfWidth() const { return orthographicSize * aspect(); }
    // World rectangle seen (the bounding box when the camera is turned).
    Rect ViewBounds() const;

    // The fixed logical resolution the simulation reasons in: what counts as
    // "on screen" for game rules, whatever the window's size or shape.
    static constexpr int kLogicalWidth = 640, kLogicalHeight = 360;
    // Half the view at the logical resolution (world units).
    Vec2 LogicalViewHalfSize() const;
    // The unturned world rectangle of that view centred on `centre`.
    Rect LogicalViewBounds(Vec2 centre) const;
    // ... centred on this camera.
    Rect LogicalViewBounds() const;

    // Screen points are target pixels from the top-left corner, y down.
    Affine2D WorldToScreenMatrix() const;
    Vec2 WorldToScreenPoint(Vec2 world) const;
    Vec2 ScreenToWorldPoint(Vec2 screen) const;
    // 0..1 across the view, (0, 0) bottom-left.
    Vec2 WorldToViewportPoint(Vec2 world) const;
    // True when a world rectangle overlaps what this camera sees.
    bool Sees(const Rect& worldBounds) const;
};

}  // namespace engine::render
