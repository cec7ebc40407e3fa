#pragma once
// One keyed track target on one animated object, resolved once: the component
// (or object) behind its handle, the shape of its value, and a scratch value
// through which interpolated numbers reach the field's own loader without
// allocating on each write.
#include <string>

#include "engine/anim/animation_clip.h"
#include "engine/object/game_object.h"

namespace engine::anim {

class KeyedTarget {
public:
    // Finds the target below `root`. False (and `reason` set) when it is missing.
    bool Resolve(GameObject& root, const AnimationTrack& track, std::string& reason);
    void Clear() { *this = KeyedTarget{}; }

    // The target still exists and no bad value has stopped it.
    bool Live() const;
    // Numbers the value interpolates over (0: the value only steps).
    int Width() const { return width_; }
    // Defaults for the numbers a key leaves out (alpha and scale default to 1), Width() of them.
    const float* Fallbacks() const { return fallbacks_; }

    // A key's value as written. False when the field refused it (the target stops).
    bool WriteKey(const AnimationKey& key, LoadContext& ctx);
    // Interpolated numbers, Width() of them.
    bool WriteNumbers(const float* numbers, LoadContext& ctx);

private:
    bool Finish(LoadContext& ctx, int errorsBefore);
    Object* Resolved() const { return HandleTable::Resolve(id_); }

    TrackTarget kind_ = TrackTarget::ComponentField;
    ObjectId id_;  // the component, or the object for active flags and transforms
    const FieldInfo* field_ = nullptr;
    TransformProperty property_ = TransformProperty::LocalPosition;
    int width_ = 0;
    float fallbacks_[4]{};
    json scratch_;
    bool broken_ = false;
};

}  // namespace engine::anim
