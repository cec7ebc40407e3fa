#pragma once
// A colour gradient over 0..1 (up to 8 keys, alpha included in each colour),
// for trails and particle colour over life. Data:
//   [[0, "#FFFFFF"], [1, "#FFFFFF00"]]            time and colour pairs, or
//   {"start": "#FFFFFF", "end": [1, 1, 1, 0]}     the two-key short form.
#include <array>

#include "engine/base/math.h"
#include "engine/object/field_traits.h"

namespace engine::render {

struct Gradient {
    static constexpr int kMaxKeys = 8;
    struct Key {
        float time = 0;
        Color color;
    };
    std::array<Key, kMaxKeys> keys{Key{0, Color::White()}, Key{1, Color::White()}};
    int count = 2;

    Gradient() = default;
    Gradient(Color start, Color end) : keys{Key{0, start}, Key{1, end}}, count(2) {}
    // Keys in any order (sorted here); more than 8 are dropped.
    static Gradient FromKeys(std::initializer_list<Key> keys);

    Color Evaluate(float t) const;
    bool operator==(const Gradient& o) const;
};

}  // namespace engine::render

namespace engine {

template <>
struct FieldTraits<render::Gradient> {
    static void Load(render::Gradient& v, const json& j, LoadContext& ctx);
    static json Save(const render::Gradient& v);
    static void Copy(render::Gradient& d, const render::Gradient& s, const CloneContext&) { d = s; }
};

}  // namespace engine
