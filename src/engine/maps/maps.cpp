/*
 * Reads Tiled map files, converts them to templates and keeps the results in one process-wide
 * library. A lookup by name goes from Get through Load to ParseFile and ParseDocument, and
 * Register then converts the parsed map and checks that it builds. Only Get consults the template
 * and failure caches; Load and LoadDocument parse afresh and replace the stored map. Data shares
 * the parsed maps by path and makes no template.
 */
#include "engine/maps/maps.h"

#include <filesystem>
#include <map>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/maps/map_report.h"
#include "engine/maps/tile_atlas.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/template.h"

namespace engine::maps {

namespace {
struct Library {
    std::string root;  // empty: follow the runtime's data root
    std::map<std::string, std::shared_ptr<const LoadedMap>, std::less<>> maps;        // by file path
    std::map<std::string, std::shared_ptr<const Tileset>, std::less<>> tilesets;      // by file path
    std::map<std::string, const Template*, std::less<>> templates;                   // by map name
    // Keeps a broken name from being read and logged again on each Get; the entry lasts until
    // Clear.
    std::map<std::string, bool, std::less<>> failed;                                 // names that did not load
};
Library& library() {
    static Library l;
    return l;
}

std::shared_ptr<const Tileset> SharedTileset(const std::string& path, MapReport& report) {
    auto& cache = library().tilesets;
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    auto ts = LoadTilesetFile(path, report);
    // Only a successful load is cached, so the next map that names a failed file tries it again
    // with its own report.
    if (ts) cache.emplace(path, ts);
    return ts;
}

std::shared_ptr<LoadedMap> ParseDocument(const json& doc, const std::string& path, MapReport& report) {
    auto loaded = std::make_shared<LoadedMap>();
    if (!ParseMap(doc, path, SharedTileset, report, loaded->map)) return nullptr;
    loaded->unitsPerPixel = UnitsPerPixel(loaded->map);
    // Must follow ParseMap: the index holds pointers to the map's layers, so changing the layer
    // lists later would leave them dangling.
    loaded->IndexLayers();
    return loaded;
}

std::shared_ptr<LoadedMap> ParseFile(const std::string& path, MapReport& report) {
    auto text = files::ReadText(path);
    if (!text) {
        report.Error("cannot read the map file");
        return nullptr;
    }
    // With exceptions off, malformed text yields a discarded value instead of a throw.
    json doc = json::parse(*text, nullptr, false);
    if (doc.is_discarded()) {
        report.Error("not valid JSON");
        return nullptr;
    }
    return ParseDocument(doc, path, report);
}

// Checks each part between slashes, so "caves/room" passes while "../room" and "a//b" are refused.
bool SafeMapName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos) return false;
    // The bound includes size() to catch a trailing slash: for "a/" the second pass starts at 2,
    // equal to the size, and finds an empty part.
    for (size_t start = 0; start <= name.size();) {
        size_t slash = name.find('/', start);
        std::string_view part = name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}
}  // namespace

LoadedMap::~LoadedMap() = default;

void LoadedMap::IndexLayers() {
    byIndex_.clear();
    map.ForEachLayer([&](const TiledLayer& l) { byIndex_.push_back(&l); });
}

const TiledLayer* LoadedMap::LayerByIndex(int index) const {
    return index >= 0 && static_cast<size_t>(index) < byIndex_.size() ? byIndex_[static_cast<size_t>(index)] : nullptr;
}

// Built on first use from the map and its scale, so both must be final by then; later calls return
// the same atlas.
const TileAtlas& LoadedMap::Atlas() const {
    if (!atlas_) atlas_ = std::make_unique<TileAtlas>(map, unitsPerPixel);
    return *atlas_;
}

// Leaves the caches alone: a name that Get has already resolved or failed keeps its answer until
// Clear.
void Maps::SetRoot(std::string folder) { library().root = std::move(folder); }

std::string Maps::Root() {
    if (!library().root.empty()) return library().root;
    if (Runtime* rt = Runtime::Current()) return rt->options().dataRoot + "/maps";
    return "data/maps";
}

const Template* Maps::Get(std::string_view name) {
    Library& lib = library();
    if (auto it = lib.templates.find(name); it != lib.templates.end()) return it->second;
    if (lib.failed.count(name)) return nullptr;
    if (!SafeMapName(name)) {
        log::Error("bad map name \"" + std::string(name) + "\"");
        lib.failed.emplace(std::string(name), true);
        return nullptr;
    }
    // With the fallback root, "caves/room" reads "data/maps/caves/room.tmj" and becomes the
    // template "maps/caves/room".
    std::string path = Root() + "/" + std::string(name) + ".tmj";
    Result r = Load(path, "maps/" + std::string(name));
    if (!r.tmpl) {
        lib.failed.emplace(std::string(name), true);
        return nullptr;
    }
    lib.templates.emplace(std::string(name), r.tmpl);
    return r.tmpl;
}

namespace {
Maps::Result Register(std::shared_ptr<LoadedMap> loaded, const std::string& path, const std::string& templateName,
                      MapReport& report) {
    Maps::Result result;
    if (loaded) {
        // Stored before the tree is built, so a Data call for this path during the build finds
        // this map instead of reading a file. Holders of a replaced map keep their own copy alive
        // through the shared pointer.
        library().maps[path] = loaded;
        std::string rootName = std::filesystem::path(path).stem().string();
        json tree = ConvertMap(loaded->map, rootName, report, &result.stats);
        result.tmpl = Templates::Add(templateName, std::move(tree), path);
        // Build the prototype now, so problems in the generated tree show up
        // with the map's other problems rather than at the first instance.
        if (!result.tmpl->Prototype()) {
            report.Error("the map's objects could not be built");
            result.tmpl = nullptr;
        }
    }
    // Read last, so the counts take in parsing, conversion and the prototype build; a map that
    // failed to parse still returns its errors.
    result.errors = report.errors();
    result.warnings = report.warnings();
    if (result.tmpl && report.errors())
        log::Warning(path + ": loaded with " + std::to_string(report.errors()) + " problem(s) left out");
    return result;
}
}  // namespace

Maps::Result Maps::Load(const std::string& path, const std::string& templateName) {
    MapReport report(path);
    return Register(ParseFile(path, report), path, templateName, report);
}

Maps::Result Maps::LoadDocument(const json& doc, const std::string& path, const std::string& templateName) {
    MapReport report(path);
    return Register(ParseDocument(doc, path, report), path, templateName, report);
}

// A failure is not remembered here, so each call for an unreadable path tries the file and logs
// again.
std::shared_ptr<const LoadedMap> Maps::Data(const std::string& path) {
    Library& lib = library();
    if (auto it = lib.maps.find(path); it != lib.maps.end()) return it->second;
    MapReport report(path);
    std::shared_ptr<LoadedMap> loaded = ParseFile(path, report);
    if (loaded) lib.maps.emplace(path, loaded);
    return loaded;
}

// Drops the library's own references only: parsed maps held elsewhere stay alive, and the root set
// by SetRoot is kept.
void Maps::Clear() {
    Library& lib = library();
    lib.maps.clear();
    lib.tilesets.clear();
    lib.templates.clear();
    lib.failed.clear();
}

}  // namespace engine::maps
