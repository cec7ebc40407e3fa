/*
 * Loads animation clips from JSON and samples their tracks. Each track's path is resolved at load
 * to an active flag, a transform property or a component field; its keys are then read, turned
 * into numbers where possible and sorted by time, the order that the binary search in KeyIndexAt
 * and the blending in SampleNumbers rely on. Problems go to the load context, and a track is
 * marked valid only at the end of its Load, so an early return leaves it unmarked.
 */
#include "engine/anim/animation_clip.h"

#include <algorithm>
#include <cstdio>

namespace engine::anim {

namespace {

// "#RRGGBB" or "#RRGGBBAA" as four 0..1 numbers.
bool ParseHexColour(const std::string& s, float out[4]) {
    // Alpha starts at 255 so that the six-digit form is opaque: "#FF8000" gives 1, about 0.502, 0
    // and 1.
    unsigned r = 0, g = 0, b = 0, a = 255;
    bool ok = false;
    if (s.size() == 7 && s[0] == '#') ok = std::sscanf(s.c_str() + 1, "%2x%2x%2x", &r, &g, &b) == 3;
    else if (s.size() == 9 && s[0] == '#') ok = std::sscanf(s.c_str() + 1, "%2x%2x%2x%2x", &r, &g, &b, &a) == 4;
    if (!ok) return false;
    out[0] = r / 255.0f;
    out[1] = g / 255.0f;
    out[2] = b / 255.0f;
    out[3] = a / 255.0f;
    return true;
}

// Fills the key's numbers from a number, a list of one to four numbers or a hex colour. A count of
// 0 marks a value that can't be blended; one non-numeric element is enough to make the whole list
// count as that.
void ReadNumbers(AnimationKey& key) {
    const json& v = key.value;
    key.count = 0;
    if (v.is_number()) {
        key.numbers[0] = v.get<float>();
        key.count = 1;
    } else if (v.is_array() && !v.empty() && v.size() <= 4) {
        for (size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_number()) {
                key.count = 0;
                return;
            }
            key.numbers[i] = v[i].get<float>();
        }
        key.count = static_cast<int>(v.size());
    } else if (v.is_string() && ParseHexColour(v.get<std::string>(), key.numbers)) {
        key.count = 4;
    }
}

}  // namespace

// Splits at the first colon, then at the first dot after it: "Arm:Transform.localScale" gives
// child "Arm", type "Transform" and field "localScale". Without a colon the child path is empty.
// The track may be partly filled when this returns false, so the caller must drop it.
bool ParseTrackPath(const std::string& path, AnimationTrack& track, std::string& error) {
    size_t colon = path.find(':');
    std::string child = colon == std::string::npos ? std::string() : path.substr(0, colon);
    std::string rest = colon == std::string::npos ? path : path.substr(colon + 1);
    size_t dot = rest.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == rest.size()) {
        error = "a track path is \"ChildPath:Type.field\"";
        return false;
    }
    std::string typeName = rest.substr(0, dot);
    std::string fieldName = rest.substr(dot + 1);
    track.childPath = child;
    if (typeName == "GameObject") {
        if (fieldName != "active") {
            error = "GameObject tracks key \"active\" only";
            return false;
        }
        track.target = TrackTarget::ActiveFlag;
        return true;
    }
    if (typeName == "Transform") {
        track.target = TrackTarget::TransformProperty;
        if (fieldName == "localPosition") track.transformProperty = TransformProperty::LocalPosition;
        else if (fieldName == "localScale") track.transformProperty = TransformProperty::LocalScale;
        else if (fieldName == "localEulerAngles") track.transformProperty = TransformProperty::LocalEulerAngles;
        else {
            error = "Transform tracks key localPosition, localScale or localEulerAngles";
            return false;
        }
        return true;
    }
    // Names other than the two built-in targets must be registered component types, and the field
    // must exist on them, so a misspelt path is reported at load.
    const TypeInfo* type = TypeRegistry::Find(typeName);
    if (!type || type->kind != TypeKind::Component) {
        error = "no component type \"" + typeName + "\"";
        return false;
    }
    const FieldInfo* field = type->FindField(fieldName);
    if (!field) {
        error = typeName + " has no field \"" + fieldName + "\"";
        return false;
    }
    track.target = TrackTarget::ComponentField;
    track.componentType = type;
    track.field = field;
    return true;
}

bool AnimationTrack::Numeric() const {
    if (keys.empty()) return false;
    for (const AnimationKey& k : keys)
        if (k.count == 0) return false;
    return true;
}

// Finds the last key at or before `time`, or key 0 when the time precedes them all. With keys at
// 0, 1, 1 and 2, time 1 gives index 2, the later of the equal pair. An empty track also gives 0,
// so callers must check for keys before indexing.
int AnimationTrack::KeyIndexAt(float time) const {
    auto it = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const AnimationKey& k) { return t < k.time; });
    if (it == keys.begin()) return 0;
    return static_cast<int>(it - keys.begin()) - 1;
}

void AnimationTrack::SampleNumbers(float time, int count, const float* fallbacks, float* out) const {
    // A key may hold fewer components than asked for; the missing ones come from the fallbacks.
    auto value = [&](const AnimationKey& k, int c) { return c < k.count ? k.numbers[c] : fallbacks[c]; };
    if (keys.empty()) {
        for (int c = 0; c < count; ++c) out[c] = fallbacks[c];
        return;
    }
    int i = KeyIndexAt(time);
    const AnimationKey& a = keys[i];
    // Outside the keyed range the first or last key's value is held, with no extrapolation.
    if (time <= a.time || i + 1 >= static_cast<int>(keys.size())) {
        for (int c = 0; c < count; ++c) out[c] = value(a, c);
        return;
    }
    const AnimationKey& b = keys[i + 1];
    float span = b.time - a.time;
    // Between keys at 1 and 3 seconds, time 1.5 gives t = 0.25, so values 10 and 20 blend to 12.5.
    float t = span > 0 ? (time - a.time) / span : 1.0f;
    for (int c = 0; c < count; ++c) out[c] = value(a, c) + (value(b, c) - value(a, c)) * t;
}

// An explicit length wins; otherwise the latest key or event sets the end. A clip with nothing
// after time 0 lasts one second, so the duration isn't zero.
float AnimationClip::Duration() const {
    if (length > 0) return length;
    float end = 0;
    for (const AnimationTrack& t : tracks) end = std::max(end, t.EndTime());
    for (const AnimationEventKey& e : events) end = std::max(end, e.time);
    return end > 0 ? end : 1.0f;
}

void AnimationClip::OnLoaded() {
    // A stable sort keeps events that share a time in the order they were written.
    std::stable_sort(events.begin(), events.end(),
                     [](const AnimationEventKey& a, const AnimationEventKey& b) { return a.time < b.time; });
}

void AnimationClip::Describe(TypeBuilder<AnimationClip>& t) {
    t.Field("length", &AnimationClip::length)
        .Field("loop", &AnimationClip::loop)
        .Field("tracks", &AnimationClip::tracks)
        .Field("events", &AnimationClip::events);
}

SPROUT_REGISTER_ASSET(AnimationClip, ::engine::Asset)

}  // namespace engine::anim

namespace engine {

void FieldTraits<anim::AnimationTrack>::Load(anim::AnimationTrack& v, const json& j, LoadContext& ctx) {
    using namespace anim;
    // Starts from a fresh track so that loading over an old one leaves none of its keys behind.
    v = AnimationTrack{};
    if (!j.is_object() || !j.contains("path") || !j["path"].is_string()) {
        ctx.Error("a track needs a \"path\"");
        return;
    }
    v.path = j["path"].get<std::string>();
    std::string error;
    if (!ParseTrackPath(v.path, v, error)) {
        ctx.Error("track \"" + v.path + "\": " + error);
        return;
    }
    if (j.contains("interpolation")) {
        const json& m = j["interpolation"];
        std::string mode = m.is_string() ? m.get<std::string>() : std::string();
        // An unknown mode is reported but doesn't reject the track, which keeps its default
        // interpolation, as it does when the entry is absent.
        if (mode == "step") v.interpolation = Interpolation::Step;
        else if (mode == "linear") v.interpolation = Interpolation::Linear;
        else if (mode == "auto") v.interpolation = Interpolation::Auto;
        else ctx.Error("track \"" + v.path + "\": interpolation is \"step\", \"linear\" or \"auto\"");
    }
    const json* keys = j.contains("keys") ? &j["keys"] : nullptr;
    if (!keys || !keys->is_array() || keys->empty()) {
        ctx.Error("track \"" + v.path + "\" needs \"keys\": [[time, value], ...]");
        return;
    }
    for (const json& k : *keys) {
        AnimationKey key;
        if (k.is_array() && k.size() == 2 && k[0].is_number()) {
            key.time = k[0].get<float>();
            key.value = k[1];
        } else if (k.is_object() && k.contains("time") && k["time"].is_number() && k.contains("value")) {
            key.time = k["time"].get<float>();
            key.value = k["value"];
        } else {
            // Only the malformed key is dropped; the others still load.
            ctx.Error("track \"" + v.path + "\": a key is [time, value]");
            continue;
        }
        ReadNumbers(key);
        v.keys.push_back(std::move(key));
    }
    // KeyIndexAt needs this order. Being stable, the sort keeps keys of equal time as written, so
    // a pair at one time makes a jump to the second value.
    std::stable_sort(v.keys.begin(), v.keys.end(),
                     [](const AnimationKey& a, const AnimationKey& b) { return a.time < b.time; });
    v.numeric = v.Numeric();
    if (v.target == TrackTarget::TransformProperty && !v.numeric) {
        ctx.Error("track \"" + v.path + "\": transform keys are lists of numbers");
        return;
    }
    // Unlike a non-numeric transform track, which is rejected above, this one stays usable by
    // stepping from key to key.
    if (v.interpolation == Interpolation::Linear && !v.numeric) {
        ctx.Error("track \"" + v.path + "\": linear keys must be numbers; the track steps");
        v.interpolation = Interpolation::Step;
    }
    v.valid = !v.keys.empty();
}

json FieldTraits<anim::AnimationTrack>::Save(const anim::AnimationTrack& v) {
    json keys = json::array();
    // Writes the original JSON value and not the parsed numbers, so a hex colour is saved as the
    // string it was.
    for (const auto& k : v.keys) keys.push_back(json::array({k.time, k.value}));
    // Indexed by the enum's value, so the names must stay in the order of Interpolation.
    const char* modes[] = {"auto", "step", "linear"};
    return {{"path", v.path}, {"interpolation", modes[static_cast<int>(v.interpolation)]}, {"keys", keys}};
}

void FieldTraits<anim::AnimationEventKey>::Load(anim::AnimationEventKey& v, const json& j, LoadContext& ctx) {
    // Presence is tested before each access, since indexing a const JSON object with a missing key
    // is undefined. On failure the event is left as it was.
    if (!j.is_object() || !j.contains("time") || !j["time"].is_number() || !j.contains("function") ||
        !j["function"].is_string() || j["function"].get<std::string>().empty()) {
        ctx.Error("an event is {\"time\": seconds, \"function\": \"Method\", \"arg\": optional}");
        return;
    }
    v.time = j["time"].get<float>();
    v.function = j["function"].get<std::string>();
    v.arg = j.contains("arg") ? MethodArg::FromJson(j["arg"]) : MethodArg{};
}

json FieldTraits<anim::AnimationEventKey>::Save(const anim::AnimationEventKey& v) {
    json o = {{"time", v.time}, {"function", v.function}};
    switch (v.arg.kind) {
        case MethodArg::Kind::Bool: o["arg"] = v.arg.b; break;
        case MethodArg::Kind::Int: o["arg"] = v.arg.i; break;
        case MethodArg::Kind::Float: o["arg"] = v.arg.f; break;
        case MethodArg::Kind::String: o["arg"] = v.arg.s; break;
        // No "arg" entry is written here; Load accepts its absence.
        case MethodArg::Kind::None: break;
    }
    return o;
}

}  // namespace engine
