/*
 * Holds colour keys sorted by time and blends between neighbours to give a colour for any t.
 * FromKeys and Load both sort before handing a gradient over, because Evaluate walks the keys once
 * from the front and relies on rising times. Only the first `count` slots of the fixed array mean
 * anything. Load and Save move the same keys to and from JSON.
 */
#include "engine/render/gradient.h"

#include <algorithm>

#include "engine/render/color_json.h"

namespace engine::render {

// Keys past the limit are dropped in list order, before sorting, so a late-listed key is lost even
// if its time is early.
Gradient Gradient::FromKeys(std::initializer_list<Key> list) {
    Gradient g;
    g.count = 0;
    for (const Key& k : list)
        if (g.count < kMaxKeys) g.keys[g.count++] = k;
    // A stable sort keeps keys of equal time in listed order, which fixes the direction of a hard
    // colour step.
    std::stable_sort(g.keys.begin(), g.keys.begin() + g.count, [](const Key& a, const Key& b) { return a.time < b.time; });
    // An empty list becomes the default all-white gradient rather than one with no keys.
    if (g.count == 0) g = Gradient();
    return g;
}

Color Gradient::Evaluate(float t) const {
    if (count <= 0) return Color::White();
    if (t <= keys[0].time) return keys[0].color;
    // The first key not before t ends the segment, so t is past key i - 1 and u falls in (0, 1].
    // With keys at 0, 0.5 and 1, t = 0.75 stops at i = 2 with u = 0.5. Times outside the keys take
    // the nearest end colour.
    for (int i = 1; i < count; ++i) {
        if (t <= keys[i].time) {
            float span = keys[i].time - keys[i - 1].time;
            float u = span > 0 ? (t - keys[i - 1].time) / span : 1.0f;
            return Color::Lerp(keys[i - 1].color, keys[i].color, u);
        }
    }
    return keys[count - 1].color;
}

bool Gradient::operator==(const Gradient& o) const {
    if (count != o.count) return false;
    for (int i = 0; i < count; ++i)
        if (keys[i].time != o.keys[i].time || !(keys[i].color == o.keys[i].color)) return false;
    return true;
}

}  // namespace engine::render

namespace engine {

// Assigns v only once the whole value has parsed, so after an error it keeps its earlier contents.
void FieldTraits<render::Gradient>::Load(render::Gradient& v, const json& j, LoadContext& ctx) {
    render::Gradient g;
    if (j.is_object() && j.contains("start") && j.contains("end")) {
        Color a, b;
        if (!render::ParseColor(j["start"], a) || !render::ParseColor(j["end"], b)) {
            ctx.Error("gradient \"start\" and \"end\" must be colours");
            return;
        }
        v = render::Gradient(a, b);
        return;
    }
    if (!j.is_array() || j.empty()) {
        ctx.Error("expected a gradient: [[time, colour], ...] or {\"start\": colour, \"end\": colour}");
        return;
    }
    // A default gradient already holds two keys, so the count must restart at zero.
    g.count = 0;
    for (const json& k : j) {
        Color c;
        if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !render::ParseColor(k[1], c)) {
            ctx.Error("gradient keys are [time, colour]");
            return;
        }
        if (g.count == render::Gradient::kMaxKeys) {
            ctx.Warning("a gradient keeps at most 8 keys; the rest are ignored");
            break;
        }
        g.keys[g.count++] = {std::clamp(k[0].get<float>(), 0.0f, 1.0f), c};
    }
    std::stable_sort(g.keys.begin(), g.keys.begin() + g.count,
                     [](const render::Gradient::Key& a, const render::Gradient::Key& b) { return a.time < b.time; });
    v = g;
}

// Writes the list form even for a gradient loaded from the start/end form.
json FieldTraits<render::Gradient>::Save(const render::Gradient& v) {
    json a = json::array();
    for (int i = 0; i < v.count; ++i) {
        const Color& c = v.keys[i].color;
        a.push_back(json::array({v.keys[i].time, json::array({c.r, c.g, c.b, c.a})}));
    }
    return a;
}

}  // namespace engine
