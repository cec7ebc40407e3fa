/*
 * Computes eased progress, either from a fixed formula per Ease or from a curve through keys, and
 * reads and writes such curves as JSON. EaseCurve::Evaluate() uses the formulas while it has no
 * keys and cubic interpolation once it has. Loading checks the keys, fills in missing tangents
 * with the help of FromKeys(), and replaces the target only when the whole input is valid.
 */
#include "engine/tween/ease.h"

#include <algorithm>
#include <cmath>

namespace engine::tween {

namespace {

constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;
constexpr float kElasticPeriod = 0.3f;
constexpr float kElasticInOutPeriod = 0.45f;

// Four parabolas of the same steepness, each shifted to its own low point and raised so that
// neighbours meet at 1. At t = 2 / d, for example, the second gives 0.25 + 0.75 and the third
// 0.0625 + 0.9375.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float Power(float t, int n) {
    float r = 1;
    for (int i = 0; i < n; ++i) r *= t;
    return r;
}

float InPower(float t, int n) { return Power(t, n); }
float OutPower(float t, int n) { return 1 - Power(1 - t, n); }
// Two half-size copies that meet at 0.5. The factor 2^(n-1) makes the first half reach it: for n =
// 2, t = 0.25 gives 2 * 0.0625 = 0.125, and t = 0.75 gives 1 - 0.25 / 2 = 0.875.
float InOutPower(float t, int n) {
    return t < 0.5f ? Power(2, n - 1) * Power(t, n) : 1 - Power(-2 * t + 2, n) / 2;
}

}  // namespace

float Evaluate(Ease ease, float t) {
    // The ends are settled before the switch because some formulas miss them: InExpo at 0 would
    // give 2^-10, about 0.001.
    if (!(t > 0)) return 0;  // also NaN
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine: return std::sin(t * kPi / 2);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad: return InPower(t, 2);
        case Ease::OutQuad: return OutPower(t, 2);
        case Ease::InOutQuad: return InOutPower(t, 2);
        case Ease::InCubic: return InPower(t, 3);
        case Ease::OutCubic: return OutPower(t, 3);
        case Ease::InOutCubic: return InOutPower(t, 3);
        case Ease::InQuart: return InPower(t, 4);
        case Ease::OutQuart: return OutPower(t, 4);
        case Ease::InOutQuart: return InOutPower(t, 4);
        case Ease::InQuint: return InPower(t, 5);
        case Ease::OutQuint: return OutPower(t, 5);
        case Ease::InOutQuint: return InOutPower(t, 5);
        case Ease::InExpo: return std::pow(2.0f, 10 * t - 10);
        case Ease::OutExpo: return 1 - std::pow(2.0f, -10 * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
        case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                            : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
        // Negative until t reaches kBack / (kBack + 1), about 0.63, with its lowest point near
        // -0.1 at t = 0.42.
        case Ease::InBack: return t * t * ((kBack + 1) * t - kBack);
        case Ease::OutBack: {
            float u = t - 1;
            return 1 + u * u * ((kBack + 1) * u + kBack);
        }
        case Ease::InOutBack:
            return t < 0.5f ? (4 * t * t * ((kBackInOut + 1) * 2 * t - kBackInOut)) / 2
                            : ((2 * t - 2) * (2 * t - 2) * ((kBackInOut + 1) * (2 * t - 2) + kBackInOut) + 2) / 2;
        case Ease::InElastic: {
            // The shift by a quarter period puts the sine at -1 when u is 0, so the curve lands on
            // 1 at the end. OutElastic uses the same shift to start from 0.
            float s = kElasticPeriod / 4;
            float u = t - 1;
            return -std::pow(2.0f, 10 * u) * std::sin((u - s) * 2 * kPi / kElasticPeriod);
        }
        case Ease::OutElastic: {
            float s = kElasticPeriod / 4;
            return std::pow(2.0f, -10 * t) * std::sin((t - s) * 2 * kPi / kElasticPeriod) + 1;
        }
        case Ease::InOutElastic: {
            float s = kElasticInOutPeriod / 4;
            float u = 2 * t - 1;
            // At u = 0 the sine is -1, so this half ends at 0.5 and the next one starts there.
            if (u < 0) return -0.5f * std::pow(2.0f, 10 * u) * std::sin((u - s) * 2 * kPi / kElasticInOutPeriod);
            return 0.5f * std::pow(2.0f, -10 * u) * std::sin((u - s) * 2 * kPi / kElasticInOutPeriod) + 1;
        }
        // OutBounce() played backwards and upside down; InOutBounce joins a half-size copy of each
        // at 0.5.
        case Ease::InBounce: return 1 - OutBounce(1 - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce: return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    // Reached only by a value outside the enumerators, which then acts as Linear.
    return t;
}

EaseCurve EaseCurve::FromKeys(std::vector<CurveKey> keys, bool smoothTangents) {
    EaseCurve c;
    // A stable sort keeps keys with equal times in the order given, which decides the direction of
    // a jump between them.
    std::stable_sort(keys.begin(), keys.end(), [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
    c.keys_ = std::move(keys);
    if (smoothTangents) {
        auto& k = c.keys_;
        const size_t n = k.size();
        for (size_t i = 0; i < n; ++i) {
            // The slope runs from the previous key to the next one; an end key stands in for its
            // missing neighbour. Keys (0, 0), (1, 2), (2, 2) get slopes 2, 1 and 0. Neighbours at
            // the same time give 0 instead of a division by zero.
            size_t a = i > 0 ? i - 1 : i, b = i + 1 < n ? i + 1 : i;
            float dt = k[b].time - k[a].time;
            float slope = dt > 0 ? (k[b].value - k[a].value) / dt : 0;
            k[i].inTangent = k[i].outTangent = slope;
        }
    }
    return c;
}

float EaseCurve::Evaluate(float t) const {
    if (keys_.empty()) return tween::Evaluate(ease_, t);
    if (keys_.size() == 1) return keys_[0].value;
    t = std::clamp(t, 0.0f, 1.0f);
    const float start = keys_.front().time, end = keys_.back().time;
    const float x = start + t * (end - start);
    // Finds the first key later than x, so the segment starts at the last key not after x. With
    // keys at 0, 1, 1 and 2, x = 1 starts from the second key at 1, which makes the value jump
    // there.
    auto it = std::upper_bound(keys_.begin(), keys_.end(), x, [](float v, const CurveKey& k) { return v < k.time; });
    if (it == keys_.begin()) return keys_.front().value;
    // At t = 1 no key is later than x, and the last value is returned as it stands.
    if (it == keys_.end()) return keys_.back().value;
    const CurveKey& a = *(it - 1);
    const CurveKey& b = *it;
    const float dt = b.time - a.time;
    if (dt <= 0) return b.value;
    // Example: keys (0, 0) and (2, 1) with flat tangents at t = 0.5 give x = 1, s = 0.5 and the
    // value 0.5. The tangents are multiplied by dt below because s runs from 0 to 1 whatever the
    // length of the segment.
    const float s = (x - a.time) / dt;
    const float s2 = s * s, s3 = s2 * s;
    // Cubic Hermite with tangents in value per unit of curve time.
    return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * dt * a.outTangent + (-2 * s3 + 3 * s2) * b.value +
           (s3 - s2) * dt * b.inTangent;
}

}  // namespace engine::tween

namespace engine {

void FieldTraits<tween::EaseCurve>::Load(tween::EaseCurve& v, const json& j, LoadContext& ctx) {
    using namespace tween;
    if (j.is_string() || j.is_number_integer()) {
        Ease e = Ease::Linear;
        // The error count is compared because LoadValue() reports through ctx; a bad name leaves v
        // as it was.
        int before = ctx.errors;
        LoadValue(e, j, ctx);
        if (ctx.errors == before) v = EaseCurve(e);
        return;
    }
    const json* list = &j;
    if (j.is_object() && j.contains("keys")) list = &j["keys"];
    if (!list->is_array() || list->empty()) {
        ctx.Error("an ease is a name (\"OutQuad\") or a list of keys [time, value, inTangent, outTangent]");
        return;
    }
    std::vector<CurveKey> keys;
    // Runs parallel to keys and marks the ones that brought their own tangents.
    std::vector<bool> given;
    for (const json& k : *list) {
        CurveKey key;
        bool tangents = false;
        if (k.is_array() && (k.size() == 2 || k.size() == 4) &&
            std::all_of(k.begin(), k.end(), [](const json& e) { return e.is_number(); })) {
            key.time = k[0].get<float>();
            key.value = k[1].get<float>();
            if (k.size() == 4) {
                key.inTangent = k[2].get<float>();
                key.outTangent = k[3].get<float>();
                tangents = true;
            }
        } else if (k.is_object() && k.contains("time") && k["time"].is_number() && k.contains("value") &&
                   k["value"].is_number()) {
            key.time = k["time"].get<float>();
            key.value = k["value"].get<float>();
            // Both tangents are needed; a key with only one is treated as having none, and both
            // are computed.
            if (k.contains("inTangent") && k.contains("outTangent") && k["inTangent"].is_number() &&
                k["outTangent"].is_number()) {
                key.inTangent = k["inTangent"].get<float>();
                key.outTangent = k["outTangent"].get<float>();
                tangents = true;
            }
        } else {
            ctx.Error("a curve key is [time, value] or [time, value, inTangent, outTangent]");
            return;
        }
        keys.push_back(key);
        given.push_back(tangents);
    }
    // FromKeys() would sort the keys silently, and the indices of smooth would then no longer
    // match keys and given. Equal times pass, as the stable sort leaves them in place.
    for (size_t i = 1; i < keys.size(); ++i)
        if (keys[i].time < keys[i - 1].time) {
            ctx.Error("curve keys must be in time order");
            return;
        }
    // Keys without tangents get smooth ones; keys that gave theirs keep them.
    std::vector<CurveKey> smooth = EaseCurve::FromKeys(keys, true).keys();
    for (size_t i = 0; i < keys.size(); ++i)
        if (!given[i]) {
            keys[i].inTangent = smooth[i].inTangent;
            keys[i].outTangent = smooth[i].outTangent;
        }
    v = EaseCurve::FromKeys(std::move(keys));
}

json FieldTraits<tween::EaseCurve>::Save(const tween::EaseCurve& v) {
    if (!v.HasKeys()) return SaveValue(v.ease());
    json a = json::array();
    // Writes all four numbers, so that loading keeps these tangents and does not smooth them
    // again.
    for (const auto& k : v.keys()) a.push_back(json::array({k.time, k.value, k.inTangent, k.outTangent}));
    return a;
}

}  // namespace engine
