/*
 * Holds one process-wide list of layer names, where a name's position is its drawing rank. The
 * list is read from the data file at the first lookup, and a file, a caller's list or the built-in
 * names all pass through Apply, which cleans them and marks the table loaded. Lookups by name or
 * index then fall back to "Default". The field loader at the end turns a name or an index in data
 * into a stored index.
 */
#include "engine/render/sorting_layers.h"

#include <algorithm>
#include <unordered_set>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/runtime/runtime.h"

namespace engine::render {

namespace {
struct LayerTable {
    bool loaded = false;
    std::vector<std::string> names;
    int defaultIndex = 0;
    std::unordered_set<std::string> warned;
};
LayerTable& table() {
    static LayerTable t;
    return t;
}

const std::vector<std::string>& BuiltIn() {
    static const std::vector<std::string> names{"Background", "Default", "Foreground", "Effects", "UI"};
    return names;
}

// Drops empty names and repeats, keeping the first of each. {"UI", "", "UI", "Effects"} becomes
// {"UI", "Effects"}, then "Default" goes in front, giving ranks Default 0, UI 1, Effects 2.
void Apply(std::vector<std::string> names) {
    LayerTable& t = table();
    std::vector<std::string> unique;
    for (auto& n : names)
        if (!n.empty() && std::find(unique.begin(), unique.end(), n) == unique.end()) unique.push_back(n);
    if (std::find(unique.begin(), unique.end(), "Default") == unique.end()) unique.insert(unique.begin(), "Default");
    if (unique.size() > 255) unique.resize(255);  // the sort key keeps 8 bits for the layer
    t.names = std::move(unique);
    t.defaultIndex = static_cast<int>(std::find(t.names.begin(), t.names.end(), "Default") - t.names.begin());
    t.loaded = true;
}

LayerTable& Loaded() {
    LayerTable& t = table();
    // Each path through Load ends in Apply, which sets loaded, so even a missing file is read and
    // logged once, not at every lookup.
    if (!t.loaded) {
        std::string root = Runtime::Current() ? Runtime::Current()->options().dataRoot : std::string("data");
        SortingLayers::Load(root + "/sorting_layers.json");
    }
    return t;
}
}  // namespace

void SortingLayers::Load(const std::string& path) {
    auto text = files::ReadText(path);
    if (!text) {
        log::Warning(path + ": missing; using the built-in sorting layers");
        Apply(BuiltIn());
        return;
    }
    // Exceptions are off: broken JSON yields a discarded value, which fails the is_object test
    // below.
    json j = json::parse(*text, nullptr, false);
    std::vector<std::string> names;
    bool ok = j.is_object() && j.contains("layers") && j["layers"].is_array();
    if (ok)
        for (const json& n : j["layers"]) {
            // One entry that is not a string rejects the whole list, since skipping it would hide
            // a mistake in the drawing order.
            if (!n.is_string()) {
                ok = false;
                break;
            }
            names.push_back(n.get<std::string>());
        }
    if (!ok) {
        log::Error(path + ": expected {\"layers\": [\"Default\", ...]}; using the built-in sorting layers");
        Apply(BuiltIn());
        return;
    }
    Apply(std::move(names));
}

void SortingLayers::Set(std::vector<std::string> names) { Apply(std::move(names)); }
// Also forgets which names were warned about. References got from Name or All do not outlive this
// or a new list, and stored layer indexes are not remapped.
void SortingLayers::Reset() { table() = LayerTable{}; }

int SortingLayers::Find(std::string_view name) {
    const LayerTable& t = Loaded();
    for (size_t i = 0; i < t.names.size(); ++i)
        if (t.names[i] == name) return static_cast<int>(i);
    return -1;
}

int SortingLayers::IndexOf(std::string_view name) {
    int i = Find(name);
    if (i >= 0) return i;
    // insert reports true only for a name not yet in the set, which keeps a lookup repeated each
    // frame from flooding the log.
    if (table().warned.insert(std::string(name)).second)
        log::Warning("unknown sorting layer \"" + std::string(name) + "\"; drawing on \"Default\"");
    return DefaultIndex();
}

int SortingLayers::DefaultIndex() { return Loaded().defaultIndex; }

const std::string& SortingLayers::Name(int index) {
    const LayerTable& t = Loaded();
    if (index < 0 || index >= static_cast<int>(t.names.size())) return t.names[t.defaultIndex];
    return t.names[index];
}

const std::vector<std::string>& SortingLayers::All() { return Loaded().names; }

}  // namespace engine::render

namespace engine {

void FieldTraits<render::SortingLayer>::Load(render::SortingLayer& v, const json& j, LoadContext& ctx) {
    if (j.is_string()) {
        // Find is used in place of IndexOf so that each bad field is reported through the load
        // context, not just the first use of the name.
        int i = render::SortingLayers::Find(j.get_ref<const std::string&>());
        if (i < 0) {
            ctx.Error("unknown sorting layer \"" + j.get<std::string>() + "\" (see sorting_layers.json); using \"Default\"");
            v.index = render::SortingLayers::DefaultIndex();
        } else {
            v.index = i;
        }
    } else if (j.is_number_integer() && j.get<int>() >= 0 &&
               j.get<int>() < static_cast<int>(render::SortingLayers::All().size())) {
        // A number is taken only when it is a rank in the current list; anything else is reported
        // and leaves v as it was.
        v.index = j.get<int>();
    } else {
        ctx.Error("expected a sorting layer name");
    }
}

}  // namespace engine
