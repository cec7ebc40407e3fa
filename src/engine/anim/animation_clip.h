#pragma once
// Animation clips: keyframed values of fields on an object or its children, and
// events that call a named method at a clip time. A clip lives inline in an
// animator controller's state or as its own asset (type "AnimationClip").
//
//   {"length": 0.5, "loop": true,
//    "tracks": [
//      {"path": ":SpriteRenderer.sprite", "keys": [[0, "idle_0"], [0.25, "idle_1"]]},
//      {"path": "Glow:SpriteRenderer.color", "keys": [[0, "#FFFFFF00"], [0.5, [1, 1, 1, 1]]]},
//      {"path": "Shadow:GameObject.active", "keys": [[0, true], [0.4, false]]},
//      {"path": ":Transform.localScale", "interpolation": "step", "keys": [[0, [1, 1, 1]]]}],
//    "events": [{"time": 0.25, "function": "PlayStepAudio"},
//               {"time": 0.4, "function": "Squash", "arg": 0.5}]}
//
// A track path is "ChildPath:Target.field": the child path below the animated
// object ("" is the object itself, "Body/Arm" a grandchild), then a registered
// component type and one of its described fields, or "GameObject.active", or
// "Transform.localPosition" / "localScale" / "localEulerAngles" (3-vectors).
// Keys are [time, value] with the value written as the field's own data format.
// Numeric keys (numbers, number lists, "#RRGGBB[AA]" colours) interpolate
// linearly on float, vector and colour fields; everything else (sprites, bools,
// integers, strings, enums) steps: a key holds until the next one.
// Without "length" a clip lasts until its last key or event (an empty clip 1 s).
#include <memory>
#include <string>
#include <vector>

#include "engine/object/field_traits.h"
#include "engine/scene/asset.h"

namespace engine::anim {

enum class TrackTarget { ComponentField, ActiveFlag, TransformProperty };
enum class TransformProperty { LocalPosition, LocalScale, LocalEulerAngles };
enum class Interpolation { Auto, Step, Linear };

struct AnimationKey {
    float time = 0;
    json value;            // as written; step tracks hand it to the field's loader
    float numbers[4]{};    // the value as numbers, when it is numeric
    int count = 0;         // how many numbers (0: not numeric)
};

struct AnimationTrack {
    std::string path;
    std::string childPath;
    TrackTarget target = TrackTarget::ComponentField;
    const TypeInfo* componentType = nullptr;  // ComponentField
    const FieldInfo* field = nullptr;         // ComponentField
    TransformProperty transformProperty = TransformProperty::LocalPosition;
    Interpolation interpolation = Interpolation::Auto;
    std::vector<AnimationKey> keys;  // sorted by time
    bool valid = false;              // the path named something that exists
    bool numeric = false;            // every key has numbers

    bool Numeric() const;  // every key has numbers (computed; `numeric` caches it)
    float EndTime() const { return keys.empty() ? 0 : keys.back().time; }
    // Index of the key that holds at `time` (the last one at or before it; the first before the start).
    int KeyIndexAt(float time) const;
    // Linear sample of the first `count` numbers at `time`; `fallbacks` where a key lacks one.
    void SampleNumbers(float time, int count, const float* fallbacks, float* out) const;
};

struct AnimationEventKey {
    float time = 0;
    std::string function;
    MethodArg arg;
};

class AnimationClip : public Asset {
    SPROUT_ASSET(AnimationClip)
public:
    float length = -1;  // seconds; < 0 means "from the keys"
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEventKey> events;  // sorted by time

    // The playing length: `length` when set, else the last key or event time, else 1 s.
    float Duration() const;
    void OnLoaded() override;  // sorts the events by time

    static void Describe(TypeBuilder<AnimationClip>& t);
};

// Parses a track path ("Child:Type.field"); false with a reason when it names nothing.
bool ParseTrackPath(const std::string& path, AnimationTrack& track, std::string& error);

}  // namespace engine::anim

namespace engine {

template <>
struct FieldTraits<anim::AnimationTrack> {
    static void Load(anim::AnimationTrack& v, const json& j, LoadContext& ctx);
    static json Save(const anim::AnimationTrack& v);
    static void Copy(anim::AnimationTrack& d, const anim::AnimationTrack& s, const CloneContext&) { d = s; }
};

template <>
struct FieldTraits<anim::AnimationEventKey> {
    static void Load(anim::AnimationEventKey& v, const json& j, LoadContext& ctx);
    static json Save(const anim::AnimationEventKey& v);
    static void Copy(anim::AnimationEventKey& d, const anim::AnimationEventKey& s, const CloneContext&) { d = s; }
};

}  // namespace engine
