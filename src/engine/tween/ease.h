#pragma once
// Eases: how a tween's progress (0..1 of its time) maps to progress along its
// value. The standard set (Penner's equations, written here) and curves.
//
// In data an ease is its name: "OutQuad". An EaseCurve field also takes a list
// of keys [time, value] or [time, value, inTangent, outTangent] (or objects
// {"time", "value", "inTangent", "outTangent"}), or {"keys": [...]}; tangents
// left out are made smooth from the neighbouring keys. A curve is played over
// its own time span (first to last key), so [[0, 0], [2, 1]] eases like [[0, 0], [1, 1]].
#include <array>
#include <initializer_list>
#include <vector>

#include "engine/object/field_traits.h"

namespace engine::tween {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};
inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// Progress t in 0..1 (clamped) to eased progress; 0 -> 0 and 1 -> 1 exactly.
// Back and Elastic overshoot in between.
float Evaluate(Ease ease, float t);

struct CurveKey {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

// An AnimationCurve-like piecewise cubic (Hermite) through its keys, or a
// standard ease when it has no keys.
class EaseCurve {
public:
    EaseCurve() = default;
    EaseCurve(Ease e) : ease_(e) {}  // NOLINT: an ease is a curve
    // Keys in time order. With `smoothTangents`, tangents are computed from the
    // neighbours (the ones given are ignored).
    static EaseCurve FromKeys(std::vector<CurveKey> keys, bool smoothTangents = false);

    float Evaluate(float t) const;  // t in 0..1 across the keys' time span
    bool HasKeys() const { return !keys_.empty(); }
    Ease ease() const { return ease_; }
    const std::vector<CurveKey>& keys() const { return keys_; }

private:
    friend struct engine::FieldTraits<EaseCurve>;
    Ease ease_ = Ease::Linear;
    std::vector<CurveKey> keys_;
};

}  // namespace engine::tween

namespace engine {

template <>
struct EnumNames<tween::Ease> {
    static constexpr std::array names{
        "Linear",    "InSine",     "OutSine",     "InOutSine",  "InQuad",    "OutQuad",   "InOutQuad",
        "InCubic",   "OutCubic",   "InOutCubic",  "InQuart",    "OutQuart",  "InOutQuart", "InQuint",
        "OutQuint",  "InOutQuint", "InExpo",      "OutExpo",    "InOutExpo", "InCirc",    "OutCirc",
        "InOutCirc", "InBack",     "OutBack",     "InOutBack",  "InElastic", "OutElastic", "InOutElastic",
        "InBounce",  "OutBounce",  "InOutBounce"};
};

template <>
struct FieldTraits<tween::EaseCurve> {
    static void Load(tween::EaseCurve& v, const json& j, LoadContext& ctx);
    static json Save(const tween::EaseCurve& v);
    static void Copy(tween::EaseCurve& d, const tween::EaseCurve& s, const CloneContext&) { d = s; }
};

}  // namespace engine
