/*
 * Registers the concrete shape components and applies size or outline changes made at run time.
 * Each setter stores the value before calling GeometryChanged, because the rebuild reads the
 * fields through BuildShapes.
 */
#include "engine/physics/colliders.h"

namespace engine::physics {

// Building a type's description calls its parent's StaticType, so Collider is described first
// whichever .cpp file initialises first.
SPROUT_REGISTER_COMPONENT(CircleCollider2D, Collider)
SPROUT_REGISTER_COMPONENT(BoxCollider2D, Collider)
SPROUT_REGISTER_COMPONENT(CapsuleCollider2D, Collider)
SPROUT_REGISTER_COMPONENT(PolygonCollider2D, Collider)
SPROUT_REGISTER_COMPONENT(EdgeCollider2D, Collider)
SPROUT_REGISTER_COMPONENT(TilemapCollider2D, Collider)

void CircleCollider2D::SetRadius(float radius) {
    if (radius_ == radius) return;
    radius_ = radius;
    GeometryChanged();
}

void BoxCollider2D::SetSize(Vec2 size) {
    if (size_ == size) return;
    size_ = size;
    GeometryChanged();
}

void CapsuleCollider2D::SetSize(Vec2 size) {
    if (size_ == size) return;
    size_ = size;
    GeometryChanged();
}

void CapsuleCollider2D::SetDirection(CapsuleDirection2D direction) {
    if (direction_ == direction) return;
    direction_ = direction;
    GeometryChanged();
}

// Lists are not compared with the old ones, so even an identical outline triggers a geometry
// update.
void PolygonCollider2D::SetPoints(std::vector<Vec2> points) {
    points_ = std::move(points);
    GeometryChanged();
}

void EdgeCollider2D::SetPoints(std::vector<Vec2> points) {
    points_ = std::move(points);
    GeometryChanged();
}

void TilemapCollider2D::SetBoxes(std::vector<Rect> boxes) {
    boxes_ = std::move(boxes);
    GeometryChanged();
}

}  // namespace engine::physics
