#pragma once
// The transform of a GameObject: local position (z is depth), Euler rotation in
// degrees (z turns in the 2D plane; (0,180,0) faces left) and local scale.
// World values are derived through the parent chain and cached.
#include <cstdint>

#include "engine/base/math.h"

namespace engine {

class GameObject;

// Column-major affine 3x4 matrix (rotation/scale in m[0..8], translation in t).
struct Affine {
    float m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};  // columns: x axis, y axis, z axis
    Vec3 t;
    Vec3 Apply(Vec3 p) const {
        return {m[0] * p.x + m[3] * p.y + m[6] * p.z + t.x, m[1] * p.x + m[4] * p.y + m[7] * p.z + t.y,
                m[2] * p.x + m[5] * p.y + m[8] * p.z + t.z};
    }
    Vec3 ApplyVector(Vec3 v) const {
        return {m[0] * v.x + m[3] * v.y + m[6] * v.z, m[1] * v.x + m[4] * v.y + m[7] * v.z,
                m[2] * v.x + m[5] * v.y + m[8] * v.z};
    }
    static Affine Compose(const Affine& a, const Affine& b);  // a then b applied first: a*b
    Affine Inverse() const;
    static Affine FromTRS(Vec3 position, Vec3 eulerDegrees, Vec3 scale);
};

class Transform {
public:
    explicit Transform(GameObject* owner);
    ~Transform();
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* gameObject() const { return owner_; }

    Vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p);
    Vec3 LocalEulerAngles() const { return localEuler_; }
    void SetLocalEulerAngles(Vec3 e);
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec3 s);

    Vec3 Position() const;  // world
    void SetPosition(Vec3 p);
    // World rotation as Euler angles (exact for the usual z-only and (0,180,0) cases).
    Vec3 EulerAngles() const;
    void SetEulerAngles(Vec3 e);
    // World z rotation in degrees, taking mirrored parents into account.
    float RotationZ() const;
    Vec3 LossyScale() const;

    Vec3 Right() const;  // world direction of local x
    Vec3 Up() const;
    // Turn about z so that Right() points along `direction` (2D).
    void SetRight(Vec2 direction);

    Vec3 TransformPoint(Vec3 local) const { return World().Apply(local); }
    Vec3 InverseTransformPoint(Vec3 world) const { return World().Inverse().Apply(world); }
    Vec3 TransformDirection(Vec3 local) const;

    void Translate(Vec3 delta) { SetLocalPosition(localPosition_ + delta); }

    // Cached; recomputed only after a move (inline: asked of every renderer every frame).
    const Affine& World() const { return (worldDirty_ || localDirty_) ? ComputeWorld() : world_; }
    const Affine& Local() const;

    // Bumped whenever this transform or an ancestor moves; lets physics and
    // rendering notice teleports cheaply.
    unsigned Version() const { return version_; }
    // Every live transform's Version() packed by slot, for systems that check
    // many transforms a frame (render culling) without touching each one.
    // Valid until a transform is created; a slot is reused once its transform
    // is gone, so hold a slot only while the transform lives.
    std::uint32_t VersionSlot() const { return slot_; }
    static const unsigned* PackedVersions();

private:
    friend class GameObject;
    void MarkDirty();
    const Affine& ComputeWorld() const;

    GameObject* owner_;
    Vec3 localPosition_{};
    Vec3 localEuler_{};
    Vec3 localScale_{1, 1, 1};
    mutable Affine local_{};
    mutable Affine world_{};
    mutable bool localDirty_ = false;
    mutable bool worldDirty_ = false;
    unsigned version_ = 0;
    std::uint32_t slot_;
};

}  // namespace engine
