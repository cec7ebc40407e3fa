/*
 * Keeps a list of live cameras and converts between world units and target pixels. Awake adds a
 * camera to the list, the destructor takes it out, and Main picks from it. Point conversions,
 * ViewBounds and Sees go through WorldToScreenMatrix or its inverse, so a change to that matrix
 * moves them together. They share one target size, set through SetTargetSize; the logical view
 * ignores both that size and the camera's rotation.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <vector>

#include "engine/object/game_object.h"

namespace engine::render {

SPROUT_REGISTER_COMPONENT(Camera, engine::Component)

namespace {
// The list owns nothing: a camera must leave it on destruction, or Main would read a dead object.
std::vector<Camera*>& Cameras() {
    static std::vector<Camera*> list;
    return list;
}
int g_targetW = 640, g_targetH = 360;
}  // namespace

void Camera::Awake() {
    if (std::find(Cameras().begin(), Cameras().end(), this) == Cameras().end()) Cameras().push_back(this);
}

Camera::~Camera() { std::erase(Cameras(), this); }

Camera* Camera::Main() {
    for (Camera* c : Cameras())
        if (c->IsActiveAndEnabled() && !c->IsDestroying()) return c;
    return nullptr;
}

void Camera::SetTargetSize(int width, int height) {
    // At least 1, so aspect and the viewport conversion do not divide by zero.
    g_targetW = std::max(1, width);
    g_targetH = std::max(1, height);
}

Vec2 Camera::TargetSize() { return {static_cast<float>(g_targetW), static_cast<float>(g_targetH)}; }

float Camera::aspect() const { return static_cast<float>(g_targetW) / static_cast<float>(g_targetH); }

Affine2D Camera::WorldToScreenMatrix() const {
    const Transform& t = transform();
    Vec3 pos = t.Position();
    // A zero, negative or NaN size becomes a tiny positive one, which keeps the division below
    // finite.
    float size = orthographicSize > 1e-6f ? orthographicSize : 1e-6f;
    float k = static_cast<float>(g_targetH) / (2 * size);  // pixels per world unit
    // screen = centre + flipY * k * R(-angle) * (world - position)
    Affine2D view = Affine2D::Then(Affine2D::Rotation(-t.RotationZ()), Affine2D::Translation({-pos.x, -pos.y}));
    // With size 5 and a 360 pixel high target k is 36, so a point one unit above an unturned
    // camera lands at y = 180 - 36 = 144.
    Affine2D toScreen{k, 0, 0, -k, g_targetW * 0.5f, g_targetH * 0.5f};
    return Affine2D::Then(toScreen, view);
}

Vec2 Camera::WorldToScreenPoint(Vec2 world) const { return WorldToScreenMatrix().Apply(world); }

Vec2 Camera::ScreenToWorldPoint(Vec2 screen) const { return WorldToScreenMatrix().Inverse().Apply(screen); }

Vec2 Camera::WorldToViewportPoint(Vec2 world) const {
    Vec2 s = WorldToScreenPoint(world);
    return {s.x / g_targetW, 1 - s.y / g_targetH};
}

Rect Camera::ViewBounds() const {
    Affine2D inv = WorldToScreenMatrix().Inverse();
    Vec2 c[4] = {inv.Apply({0, 0}), inv.Apply({float(g_targetW), 0}), inv.Apply({float(g_targetW), float(g_targetH)}),
                 inv.Apply({0, float(g_targetH)})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    // Once the camera is turned, any of the four corners can be the extreme one.
    for (Vec2 p : c) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Vec2 Camera::LogicalViewHalfSize() const {
    const float half = orthographicSize > 1e-6f ? orthographicSize : 1e-6f;
    // Size 5 gives 5 * 640 / 360, about 8.89, by 5.
    return {half * static_cast<float>(kLogicalWidth) / static_cast<float>(kLogicalHeight), half};
}

Rect Camera::LogicalViewBounds(Vec2 centre) const {
    const Vec2 half = LogicalViewHalfSize();
    return {centre.x - half.x, centre.y - half.y, 2 * half.x, 2 * half.y};
}

Rect Camera::LogicalViewBounds() const { return LogicalViewBounds(transform().Position().xy()); }

bool Camera::Sees(const Rect& b) const {
    Affine2D m = WorldToScreenMatrix();
    Vec2 c[4] = {m.Apply({b.x, b.y}), m.Apply({b.x + b.width, b.y}), m.Apply({b.x + b.width, b.y + b.height}),
                 m.Apply({b.x, b.y + b.height})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (Vec2 p : c) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    // Compares the rectangle's pixel bounding box, so touching edges count, and with a turned
    // camera a rectangle just off a corner can still pass.
    return x1 >= 0 && y1 >= 0 && x0 <= g_targetW && y0 <= g_targetH;
}

}  // namespace engine::render
