#pragma once
// Physics layers. Every object has a layer index 0..31 (names come from
// data/layers.json through engine::Layers). A LayerMask selects layers by bit;
// the CollisionMatrix says which pairs of layers collide.
//
// data/layers.json:
//   {"layers": ["Default", "TransparentFX", ...],        // the index is the position
//    "ignoreCollisions": [["Knocked", "Player"], ...]}  // pairs of layers that never touch
// Every pair that is not listed collides (a layer with itself too, unless it
// is listed as [name, name]).
//
// In data a mask is a number (the bits), a layer name, "Everything",
// "Nothing", or a list of names and indices: "wallLayer": ["Wall", "Default"].
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/object/field_traits.h"

namespace engine::physics {

inline constexpr int kLayerCount = 32;
inline constexpr int kIgnoreRaycastLayer = 2;

struct LayerMask {
    std::uint32_t value = 0;

    constexpr LayerMask() = default;
    constexpr explicit LayerMask(std::uint32_t bits) : value(bits) {}
    static constexpr LayerMask Everything() { return LayerMask(0xFFFFFFFFu); }
    static constexpr LayerMask Nothing() { return LayerMask(0); }
    static constexpr LayerMask Layer(int layer) {
        return layer >= 0 && layer < kLayerCount ? LayerMask(1u << layer) : LayerMask();
    }
    // Layers by name; an unknown name is logged and left out.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
    // -1 for an unknown name.
    static int NameToLayer(std::string_view name);
    static const std::string& LayerToName(int layer);

    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < kLayerCount && ((value >> layer) & 1u) != 0;
    }
    constexpr LayerMask operator|(LayerMask o) const { return LayerMask(value | o.value); }
    constexpr LayerMask operator&(LayerMask o) const { return LayerMask(value & o.value); }
    constexpr LayerMask operator~() const { return LayerMask(~value); }
    constexpr bool operator==(const LayerMask&) const = default;
};

// What queries hit when the caller gives no mask: every layer but "Ignore Raycast".
inline constexpr LayerMask kDefaultQueryLayers = ~LayerMask::Layer(kIgnoreRaycastLayer);

class CollisionMatrix {
public:
    CollisionMatrix();  // every layer collides with every layer

    // Reads "ignoreCollisions" from a layers file. A missing file means
    // "everything collides"; a damaged one is logged and changes nothing.
    bool Load(const std::string& file);
    bool LoadFromText(std::string_view text, std::string_view sourceName);

    bool Collides(int a, int b) const {
        return a >= 0 && a < kLayerCount && b >= 0 && b < kLayerCount && ((masks_[a] >> b) & 1u) != 0;
    }
    void SetCollides(int a, int b, bool collide);
    LayerMask CollidesWith(int layer) const {
        return layer >= 0 && layer < kLayerCount ? LayerMask(masks_[layer]) : LayerMask();
    }

private:
    std::array<std::uint32_t, kLayerCount> masks_;
};

}  // namespace engine::physics

namespace engine {

template <>
struct FieldTraits<physics::LayerMask> {
    static void Load(physics::LayerMask& v, const json& j, LoadContext& ctx);
    static json Save(physics::LayerMask v) { return v.value; }
    static void Copy(physics::LayerMask& d, const physics::LayerMask& s, const CloneContext&) { d = s; }
};

}  // namespace engine
