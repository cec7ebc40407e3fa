/*
 * Turns layer names, indices and JSON values into 32-bit masks, and fills the table of which
 * layers collide. Name lookups go to the shared Layers registry, except while collision pairs are
 * read, when the same file's own list is used. The matrix starts full and loading only clears
 * bits, so a second load adds to the exclusions of the first. An unknown layer is reported and
 * left out while the rest still counts.
 */
#include "engine/physics/layer_mask.h"

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/scene/scene_builder.h"

namespace engine::physics {

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    LayerMask mask;
    for (std::string_view n : names) {
        int layer = NameToLayer(n);
        if (layer < 0) {
            log::Warning("LayerMask: unknown layer \"" + std::string(n) + "\"");
            continue;
        }
        mask.value |= 1u << layer;
    }
    return mask;
}

int LayerMask::NameToLayer(std::string_view name) { return Layers::NameToLayer(name); }

const std::string& LayerMask::LayerToName(int layer) { return Layers::LayerToName(layer); }

CollisionMatrix::CollisionMatrix() { masks_.fill(0xFFFFFFFFu); }

// Both rows are written, so Collides(a, b) and Collides(b, a) agree. SetCollides(3, 5, false)
// clears bit 5 of row 3 and bit 3 of row 5; an index outside 0..31 changes nothing.
void CollisionMatrix::SetCollides(int a, int b, bool collide) {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return;
    if (collide) {
        masks_[a] |= 1u << b;
        masks_[b] |= 1u << a;
    } else {
        masks_[a] &= ~(1u << b);
        masks_[b] &= ~(1u << a);
    }
}

bool CollisionMatrix::Load(const std::string& file) {
    auto text = files::ReadText(file);
    if (!text) return true;  // no file: everything collides
    return LoadFromText(*text, file);
}

bool CollisionMatrix::LoadFromText(std::string_view text, std::string_view sourceName) {
    const std::string source(sourceName);
    // With exceptions off, a syntax error comes back as a discarded value and takes the ordinary
    // failure path.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        log::Error(source + ": not a JSON object; every layer collides with every layer");
        return false;
    }
    if (!doc.contains("ignoreCollisions")) return true;
    const json& list = doc["ignoreCollisions"];
    if (!list.is_array()) {
        log::Error(source + ": \"ignoreCollisions\" must be a list of [layer, layer] pairs");
        return false;
    }
    // Names are resolved against the same file's "layers", so the matrix does
    // not depend on which file the runtime happened to load.
    std::array<std::string, kLayerCount> names;
    if (doc.contains("layers") && doc["layers"].is_array())
        for (size_t i = 0; i < doc["layers"].size() && i < names.size(); ++i)
            if (doc["layers"][i].is_string()) names[i] = doc["layers"][i].get<std::string>();
    // An index is taken as it is; a name gives the lowest index that carries it. Unnamed slots
    // hold empty strings and must not match, or an entry of "" would pick the first of them.
    auto find = [&](const json& v) -> int {
        if (v.is_number_integer()) {
            int i = v.get<int>();
            return i >= 0 && i < kLayerCount ? i : -1;
        }
        if (!v.is_string()) return -1;
        for (int i = 0; i < kLayerCount; ++i)
            if (!names[i].empty() && names[i] == v.get<std::string>()) return i;
        return -1;
    };
    bool ok = true;
    // A bad entry makes the result false, yet the good ones before and after it are still applied.
    for (const json& pair : list) {
        if (!pair.is_array() || pair.size() != 2) {
            log::Error(source + ": an \"ignoreCollisions\" entry must be [layer, layer], got " + pair.dump());
            ok = false;
            continue;
        }
        int a = find(pair[0]), b = find(pair[1]);
        if (a < 0 || b < 0) {
            log::Error(source + ": unknown layer in \"ignoreCollisions\" entry " + pair.dump());
            ok = false;
            continue;
        }
        SetCollides(a, b, false);
    }
    return ok;
}

}  // namespace engine::physics

namespace engine {

// A bare number is the mask itself, but a number inside a list is a layer index: 8 selects layer
// 3, while [8] selects layer 8.
void FieldTraits<physics::LayerMask>::Load(physics::LayerMask& v, const json& j, LoadContext& ctx) {
    using physics::LayerMask;
    auto one = [&ctx](const json& e, std::uint32_t& bits) {
        if (e.is_number_integer()) {
            int i = e.get<int>();
            if (i < 0 || i >= physics::kLayerCount) ctx.Error("layer index out of range: " + e.dump());
            else bits |= 1u << i;
            return;
        }
        if (!e.is_string()) {
            ctx.Error("a layer must be a name or an index");
            return;
        }
        const std::string name = e.get<std::string>();
        if (name == "Everything") {
            bits = 0xFFFFFFFFu;
            return;
        }
        if (name == "Nothing" || name.empty()) return;
        int layer = LayerMask::NameToLayer(name);
        if (layer < 0) ctx.Error("unknown layer \"" + name + "\"");
        else bits |= 1u << layer;
    };
    if (j.is_number_integer() || j.is_number_unsigned()) {
        // Going through long long lets 4294967295 and -1 both end as all 32 bits set.
        v.value = static_cast<std::uint32_t>(j.get<long long>());
        return;
    }
    std::uint32_t bits = 0;
    if (j.is_string()) {
        one(j, bits);
    } else if (j.is_array()) {
        for (const json& e : j) one(e, bits);
    } else {
        // v keeps its earlier value here, whereas a list with bad elements still stores its good
        // ones.
        ctx.Error("a layer mask must be a number, a layer name or a list of layers");
        return;
    }
    v.value = bits;
}

}  // namespace engine
