/*
 * Ties one animation track to a live object and writes its values there. Resolve comes first: it
 * stores an object id and works out how many numbers the value has. WriteKey then writes a key as
 * authored, while WriteNumbers writes blended numbers. Both look the id up again on each call, so
 * they return false once the target is gone. A field that reports a load error sets broken_, which
 * blocks further writes until the next Resolve or Clear.
 */
#include "engine/anim/keyed_target.h"

namespace engine::anim {

namespace {

Vec3 ReadTransform(const Transform& t, TransformProperty p) {
    switch (p) {
        case TransformProperty::LocalPosition: return t.LocalPosition();
        case TransformProperty::LocalScale: return t.LocalScale();
        case TransformProperty::LocalEulerAngles: return t.LocalEulerAngles();
    }
    return {};
}

void WriteTransform(Transform& t, TransformProperty p, Vec3 v) {
    switch (p) {
        case TransformProperty::LocalPosition: t.SetLocalPosition(v); break;
        case TransformProperty::LocalScale: t.SetLocalScale(v); break;
        case TransformProperty::LocalEulerAngles: t.SetLocalEulerAngles(v); break;
    }
}

// How many numbers a saved field value is made of (0: not numeric).
int NumericWidth(const json& saved) {
    // A lone number counts only when saved as floating point: 3.0 gives 1 and the integer 3 gives
    // 0, so integer fields step. In an array integers count too, so [1, 0.5, 0] gives 3.
    if (saved.is_number_float()) return 1;
    if (saved.is_array() && saved.size() >= 2 && saved.size() <= 4) {
        for (const json& e : saved)
            if (!e.is_number()) return 0;
        return static_cast<int>(saved.size());
    }
    return 0;
}

}  // namespace

bool KeyedTarget::Resolve(GameObject& root, const AnimationTrack& track, std::string& reason) {
    // This also lifts an earlier broken_ mark, so resolving again gives the target a new chance.
    Clear();
    kind_ = track.target;
    GameObject* go = track.childPath.empty() ? &root : root.FindChild(track.childPath);
    if (!go) {
        reason = "no child \"" + track.childPath + "\"";
        return false;
    }
    switch (kind_) {
        case TrackTarget::ActiveFlag:
            // The width stays 0 here, so an active flag only steps.
            id_ = go->Id();
            return true;
        case TrackTarget::TransformProperty:
            id_ = go->Id();
            property_ = track.transformProperty;
            width_ = 3;
            if (property_ == TransformProperty::LocalScale) fallbacks_[0] = fallbacks_[1] = fallbacks_[2] = 1;
            return true;
        case TrackTarget::ComponentField: break;
    }
    Component* c = track.componentType ? go->GetComponent(*track.componentType) : nullptr;
    if (!c) {
        reason = "no " + (track.componentType ? track.componentType->name : std::string("component")) + " on \"" +
                 go->name() + "\"";
        return false;
    }
    id_ = c->Id();
    field_ = track.field;
    // The field's saved form tells whether it is a float, vector or colour (numbers to
    // blend) or something that only steps (integers, bools, sprites, names).
    width_ = NumericWidth(field_->save(c->Type().castComponent(c)));
    fallbacks_[3] = 1;  // a colour key of three numbers is opaque
    // The 0.0 matters: WriteNumbers takes a double reference into this value, and the json library
    // throws if an integer is stored there.
    if (width_ == 1) scratch_ = 0.0;
    else if (width_ > 1) {
        scratch_ = json::array();
        for (int i = 0; i < width_; ++i) scratch_.push_back(0.0);
    }
    return true;
}

bool KeyedTarget::Live() const { return !broken_ && Resolved() != nullptr; }

bool KeyedTarget::Finish(LoadContext& ctx, int errorsBefore) {
    // The count is compared with the one before the write, since the context may already hold
    // errors from elsewhere: 2 before and 3 after breaks this target, 2 and 2 does not.
    if (ctx.errors == errorsBefore) return true;
    broken_ = true;  // the caller logs once; the track stays quiet from then on
    return false;
}

bool KeyedTarget::WriteKey(const AnimationKey& key, LoadContext& ctx) {
    Object* o = Resolved();
    if (!o || broken_) return false;
    switch (kind_) {
        case TrackTarget::ActiveFlag: {
            // Without a boolean the first number decides, and anything but 0 means active. A key
            // with neither switches the object off.
            bool on = key.value.is_boolean() ? key.value.get<bool>() : (key.count > 0 && key.numbers[0] != 0);
            static_cast<GameObject*>(o)->SetActive(on);
            return true;
        }
        case TrackTarget::TransformProperty: {
            auto* go = static_cast<GameObject*>(o);
            // The current value is read first because a key may hold fewer than three numbers.
            // Writing {5, 7} over (1, 2, 3) gives (5, 7, 3).
            Vec3 v = ReadTransform(go->transform(), property_);
            float* out[3] = {&v.x, &v.y, &v.z};
            for (int i = 0; i < key.count && i < 3; ++i) *out[i] = key.numbers[i];
            WriteTransform(go->transform(), property_, v);
            return true;
        }
        case TrackTarget::ComponentField: break;
    }
    auto* c = static_cast<Component*>(o);
    int before = ctx.errors;
    field_->load(c->Type().castComponent(c), key.value, ctx);
    return Finish(ctx, before);
}

bool KeyedTarget::WriteNumbers(const float* numbers, LoadContext& ctx) {
    Object* o = Resolved();
    // `numbers` must hold Width() entries. Refusing width 0 also keeps active flags out of the
    // component cast further down, where their object would be the wrong type.
    if (!o || broken_ || width_ == 0) return false;
    if (kind_ == TrackTarget::TransformProperty) {
        WriteTransform(static_cast<GameObject*>(o)->transform(), property_, {numbers[0], numbers[1], numbers[2]});
        return true;
    }
    // Numbers are written in place: no json value is made or destroyed per write.
    if (width_ == 1) {
        scratch_.get_ref<double&>() = numbers[0];
    } else {
        auto& list = scratch_.get_ref<json::array_t&>();
        for (int i = 0; i < width_; ++i) list[static_cast<size_t>(i)].get_ref<double&>() = numbers[i];
    }
    auto* c = static_cast<Component*>(o);
    int before = ctx.errors;
    field_->load(c->Type().castComponent(c), scratch_, ctx);
    return Finish(ctx, before);
}

}  // namespace engine::anim
