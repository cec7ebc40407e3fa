/*
 * Turns local position, rotation and scale into cached matrices and converts world values back to
 * local ones. Setters store a local value and call MarkDirty, which flags the whole subtree; the
 * matrices are rebuilt later, when World() or Local() is read, pulling fresh ancestors on the way
 * up. Each transform also holds a slot in a shared version table, kept equal to its own version_,
 * so changes can be checked in bulk.
 */
#include "engine/object/transform.h"

#include <cmath>
#include <vector>

#include "engine/object/game_object.h"

namespace engine {

// Applying the result to a point equals applying b, then a. ComputeWorld therefore passes the
// parent as a and the child's local matrix as b.
Affine Affine::Compose(const Affine& a, const Affine& b) {
    Affine r;
    for (int c = 0; c < 3; ++c)
        for (int row = 0; row < 3; ++row)
            r.m[c * 3 + row] = a.m[0 * 3 + row] * b.m[c * 3 + 0] + a.m[1 * 3 + row] * b.m[c * 3 + 1] +
                               a.m[2 * 3 + row] * b.m[c * 3 + 2];
    r.t = a.Apply(b.t);
    return r;
}

Affine Affine::Inverse() const {
    const float* a = m;
    // 3x3 inverse via cofactors (column-major storage: a[col*3+row]).
    auto at = [a](int row, int col) { return a[col * 3 + row]; };
    float c00 = at(1, 1) * at(2, 2) - at(1, 2) * at(2, 1);
    float c01 = at(1, 2) * at(2, 0) - at(1, 0) * at(2, 2);
    float c02 = at(1, 0) * at(2, 1) - at(1, 1) * at(2, 0);
    float det = at(0, 0) * c00 + at(0, 1) * c01 + at(0, 2) * c02;
    Affine r;
    // A zero scale on an axis makes the matrix singular. The result is then all zeros and sends
    // every point to the origin instead of producing infinities.
    if (std::fabs(det) < 1e-12f) {
        for (float& v : r.m) v = 0;
        r.t = {};
        return r;
    }
    float inv = 1.0f / det;
    float b[3][3];
    b[0][0] = c00 * inv;
    b[0][1] = (at(0, 2) * at(2, 1) - at(0, 1) * at(2, 2)) * inv;
    b[0][2] = (at(0, 1) * at(1, 2) - at(0, 2) * at(1, 1)) * inv;
    b[1][0] = c01 * inv;
    b[1][1] = (at(0, 0) * at(2, 2) - at(0, 2) * at(2, 0)) * inv;
    b[1][2] = (at(0, 2) * at(1, 0) - at(0, 0) * at(1, 2)) * inv;
    b[2][0] = c02 * inv;
    b[2][1] = (at(0, 1) * at(2, 0) - at(0, 0) * at(2, 1)) * inv;
    b[2][2] = (at(0, 0) * at(1, 1) - at(0, 1) * at(1, 0)) * inv;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) r.m[col * 3 + row] = b[row][col];
    // Solving p = M*x + t gives x = M^-1*p - M^-1*t. With scale 2 and t.x = 4 the inverse has
    // scale 0.5 and translation -2, so 10 maps to 3, and 3*2 + 4 is 10 again.
    Vec3 t = r.ApplyVector(this->t);
    r.t = -t;
    return r;
}

Affine Affine::FromTRS(Vec3 p, Vec3 e, Vec3 s) {
    // Rotation order z, then x, then y (applied to a vector: y * x * z).
    float cx = std::cos(e.x * kDeg2Rad), sx = std::sin(e.x * kDeg2Rad);
    float cy = std::cos(e.y * kDeg2Rad), sy = std::sin(e.y * kDeg2Rad);
    float cz = std::cos(e.z * kDeg2Rad), sz = std::sin(e.z * kDeg2Rad);
    // R = Ry * Rx * Rz, row-major r[row][col]
    float r[3][3];
    r[0][0] = cy * cz + sy * sx * sz;
    r[0][1] = -cy * sz + sy * sx * cz;
    r[0][2] = sy * cx;
    r[1][0] = cx * sz;
    r[1][1] = cx * cz;
    r[1][2] = -sx;
    r[2][0] = -sy * cz + cy * sx * sz;
    r[2][1] = sy * sz + cy * sx * cz;
    r[2][2] = cy * cx;
    Affine a;
    float sc[3] = {s.x, s.y, s.z};
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row) a.m[col * 3 + row] = r[row][col] * sc[col];
    a.t = p;
    return a;
}

namespace {
// Versions by slot, and the slots free for reuse. Never destroyed: objects
// held by statics are destroyed at exit in no order known here.
std::vector<unsigned>& VersionTable() {
    static auto* table = new std::vector<unsigned>;
    return *table;
}
std::vector<std::uint32_t>& FreeSlots() {
    static auto* free = new std::vector<std::uint32_t>;
    return *free;
}
}  // namespace

Transform::Transform(GameObject* owner) : owner_(owner) {
    auto& table = VersionTable();
    auto& free = FreeSlots();
    if (!free.empty()) {
        slot_ = free.back();
        free.pop_back();
        // Overwrites the version left by the slot's previous holder.
        table[slot_] = version_;
    } else {
        slot_ = static_cast<std::uint32_t>(table.size());
        // Growth may move the array, which invalidates pointers obtained from PackedVersions().
        table.push_back(version_);
    }
}

Transform::~Transform() { FreeSlots().push_back(slot_); }

const unsigned* Transform::PackedVersions() { return VersionTable().data(); }

// Has no early exit for an already dirty transform, because each move must still raise the version
// of every descendant. The children need their own flag since World() does not look at the
// parent's.
void Transform::MarkDirty() {
    worldDirty_ = true;
    VersionTable()[slot_] = ++version_;
    for (GameObject* c : owner_->children()) c->transform().MarkDirty();
}

void Transform::SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    localDirty_ = true;
    MarkDirty();
}
void Transform::SetLocalEulerAngles(Vec3 e) {
    localEuler_ = e;
    localDirty_ = true;
    MarkDirty();
}
void Transform::SetLocalScale(Vec3 s) {
    localScale_ = s;
    localDirty_ = true;
    MarkDirty();
}

const Affine& Transform::Local() const {
    if (localDirty_) {
        local_ = Affine::FromTRS(localPosition_, localEuler_, localScale_);
        // worldDirty_ stays set, so reading Local() alone cannot hide a pending world update.
        localDirty_ = false;
    }
    return local_;
}

const Affine& Transform::ComputeWorld() const {
    const Affine& l = Local();
    GameObject* p = owner_->parent();
    // The parent's World() brings its own ancestors up to date first.
    world_ = p ? Affine::Compose(p->transform().World(), l) : l;
    worldDirty_ = false;
    return world_;
}

Vec3 Transform::Position() const { return World().t; }

void Transform::SetPosition(Vec3 p) {
    GameObject* parent = owner_->parent();
    // The parent's inverse takes the world point into its space: under a parent at x 10 with scale
    // 2, world x 16 becomes local 3. A parent with a zero scale axis gives a local position of
    // zero.
    SetLocalPosition(parent ? parent->transform().World().Inverse().Apply(p) : p);
}

float Transform::RotationZ() const {
    // Measured from the actual x axis, so the result lies within -180 to 180. Local z 30 under a
    // parent turned (0,180,0) gives 150.
    Vec3 r = Right();
    float angle = std::atan2(r.y, r.x) * kRad2Deg;
    return angle;
}

Vec3 Transform::EulerAngles() const {
    GameObject* p = owner_->parent();
    // A root returns its stored angles unwrapped, so -30 stays -30, whereas the same angle under
    // an unrotated parent comes back as 330.
    if (!p) return localEuler_;
    Vec3 pe = p->transform().EulerAngles();
    // Exact for rotations about z and the (0,180,0) turn, which is what 2D uses.
    float ySign = (std::fabs(std::fmod(std::fabs(pe.y), 360.0f) - 180.0f) < 0.01f) ? -1.0f : 1.0f;
    Vec3 e{pe.x + localEuler_.x, pe.y + localEuler_.y, pe.z + ySign * localEuler_.z};
    auto wrap = [](float a) {
        a = std::fmod(a, 360.0f);
        return a < 0 ? a + 360.0f : a;
    };
    return {wrap(e.x), wrap(e.y), wrap(e.z)};
}

void Transform::SetEulerAngles(Vec3 e) {
    GameObject* p = owner_->parent();
    if (!p) {
        SetLocalEulerAngles(e);
        return;
    }
    Vec3 pe = p->transform().EulerAngles();
    float ySign = (std::fabs(std::fmod(std::fabs(pe.y), 360.0f) - 180.0f) < 0.01f) ? -1.0f : 1.0f;
    // Reverses the sum in EulerAngles, so reading back yields e up to whole turns. Both functions
    // must change together.
    SetLocalEulerAngles({e.x - pe.x, e.y - pe.y, ySign * (e.z - pe.z)});
}

Vec3 Transform::LossyScale() const {
    Vec3 s = localScale_;
    // Multiplies axis by axis and ignores rotation between the levels.
    for (GameObject* p = owner_->parent(); p; p = p->parent()) s = Vec3::Scale(s, p->transform().LocalScale());
    return s;
}

Vec3 Transform::Right() const {
    Vec3 v = World().ApplyVector({1, 0, 0});
    float l = v.Length();
    // An axis squashed to nothing has no direction, so the unit axis is returned.
    return l > 1e-6f ? v * (1.0f / l) : Vec3{1, 0, 0};
}
Vec3 Transform::Up() const {
    Vec3 v = World().ApplyVector({0, 1, 0});
    float l = v.Length();
    return l > 1e-6f ? v * (1.0f / l) : Vec3{0, 1, 0};
}
Vec3 Transform::TransformDirection(Vec3 local) const {
    Vec3 v = World().ApplyVector(local);
    float l = v.Length(), ll = local.Length();
    // Rescaled to the input's length, so scale in the chain does not stretch the vector. A
    // collapsed vector becomes zero.
    return l > 1e-6f ? v * (ll / l) : Vec3{};
}

void Transform::SetRight(Vec2 direction) {
    // A near-zero direction has no angle, so the current rotation is kept.
    if (direction.SqrLength() < 1e-12f) return;
    float worldAngle = std::atan2(direction.y, direction.x) * kRad2Deg;
    Vec3 e = EulerAngles();
    e.x = 0;
    e.y = 0;
    e.z = worldAngle;
    SetEulerAngles(e);
}

}  // namespace engine
