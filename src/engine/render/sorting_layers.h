#pragma once
// Sorting layers: named bands drawn in the order listed in
// data/sorting_layers.json ({"layers": ["Background", "Default", ...]});
// within a band, sorting order decides. "Default" always exists.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/field_traits.h"

namespace engine::render {

class SortingLayers {
public:
    // Index of the layer (its drawing rank); -1 when unknown.
    static int Find(std::string_view name);
    // Index of the layer; an unknown name logs once and gives "Default".
    static int IndexOf(std::string_view name);
    static int DefaultIndex();
    static const std::string& Name(int index);
    static const std::vector<std::string>& All();

    // Reads the list from a file (bad or missing file: the built-in list, logged).
    static void Load(const std::string& path);
    // Replaces the list (tests, tools); "Default" is added at the start when missing.
    static void Set(std::vector<std::string> names);
    // Forget the list so the next use reads the data file again.
    static void Reset();
};

// A sorting layer held by index; data names it ("Effects").
struct SortingLayer {
    int index = -1;  // -1 = "Default"
    SortingLayer() = default;
    explicit SortingLayer(std::string_view name) : index(SortingLayers::IndexOf(name)) {}
    int Rank() const { return index < 0 ? SortingLayers::DefaultIndex() : index; }
    const std::string& Name() const { return SortingLayers::Name(Rank()); }
    bool operator==(const SortingLayer& o) const { return Rank() == o.Rank(); }
};

}  // namespace engine::render

namespace engine {

template <>
struct FieldTraits<render::SortingLayer> {
    static void Load(render::SortingLayer& v, const json& j, LoadContext& ctx);
    static json Save(const render::SortingLayer& v) { return v.Name(); }
    static void Copy(render::SortingLayer& d, const render::SortingLayer& s, const CloneContext&) { d = s; }
};

}  // namespace engine
