/*
 * Keeps the process-wide store of data assets: reads them from JSON, owns them and finds them by
 * path or short name. LoadAll works in passes so that assets can refer to each other in any order:
 * it creates, names and registers them first, then fills in their fields, and calls OnLoaded last.
 * Add registers its single asset only after the fields load without error. Lookups hand out plain
 * pointers into the store, which end with Clear or a replacing Add.
 */
#include "engine/scene/asset.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>

#include "engine/base/files.h"
#include "engine/base/log.h"

namespace engine {

const TypeInfo& Asset::StaticType() {
    static const TypeInfo* info = [] {
        auto* t = new TypeInfo();
        t->name = "Asset";
        t->kind = TypeKind::Asset;
        t->castAsset = [](Asset* a) -> void* { return a; };
        return t;
    }();
    return *info;
}

namespace {
// `all` owns the assets and both maps only point into it, so an asset must leave the maps whenever
// it leaves `all`.
struct Store {
    std::vector<std::unique_ptr<Asset>> all;  // ordered by path
    std::map<std::string, Asset*, std::less<>> byPath;
    std::map<std::string, Asset*, std::less<>> byName;
};
Store& store() {
    static Store s;
    return s;
}

// Returns a blank asset that the caller owns, with no name, path or fields yet; on null the error
// is already in `ctx`.
Asset* Create(const std::string& path, const json& data, LoadContext& ctx) {
    if (!data.is_object() || !data.contains("type") || !data["type"].is_string()) {
        ctx.Error("an asset needs a \"type\"");
        return nullptr;
    }
    const TypeInfo* type = TypeRegistry::Find(data["type"].get<std::string>());
    if (!type || type->kind != TypeKind::Asset || !type->createAsset) {
        ctx.Error("unknown asset type \"" + data["type"].get<std::string>() + "\"");
        return nullptr;
    }
    (void)path;
    return type->createAsset();
}
}  // namespace

struct AssetAccess {
    static void Name(Asset* a, const std::string& path) {
        a->path_ = path;
        size_t slash = path.rfind('/');
        a->name_ = slash == std::string::npos ? path : path.substr(slash + 1);
    }
};

// emplace leaves an existing entry alone, so a short name stays with its first holder: after
// "A/sword" and then "B/sword", "sword" finds "A/sword".
static void Register(Asset* a) {
    Store& s = store();
    s.byPath[a->Path()] = a;
    auto [it, inserted] = s.byName.emplace(a->Name(), a);
    if (!inserted && it->second != a)
        log::Warning("asset name \"" + a->Name() + "\" is used by " + it->second->Path() + " and " + a->Path() +
                     "; refer to the second by its path");
}

int Assets::LoadAll(const std::string& assetsRoot) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(assetsRoot, ec)) return 0;
    std::vector<fs::path> filesFound;
    for (auto it = fs::recursive_directory_iterator(assetsRoot, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".json") filesFound.push_back(it->path());
    // Directory iteration has no set order; sorting makes the winner of a shared short name the
    // same on every run.
    std::sort(filesFound.begin(), filesFound.end());

    int errors = 0;
    struct Loaded {
        Asset* asset;
        json data;
        std::string file;
    };
    std::vector<Loaded> loaded;
    // First create and name every asset, so references between them resolve in any order.
    for (const fs::path& f : filesFound) {
        LoadContext ctx;
        ctx.file = f.string();
        auto text = files::ReadText(ctx.file);
        json data = text ? json::parse(*text, nullptr, false) : json();
        if (!text || data.is_discarded()) {
            ctx.Error("not valid JSON");
            ++errors;
            continue;
        }
        // "<root>/Items/sword.json" becomes "Items/sword", with forward slashes on every platform,
        // as the folder prefixes in All expect.
        std::string rel = fs::relative(f, assetsRoot, ec).replace_extension().generic_string();
        Asset* a = Create(rel, data, ctx);
        if (!a) {
            ++errors;
            continue;
        }
        AssetAccess::Name(a, rel);
        // Reached when the path is already in the store, from an earlier LoadAll or Add; the asset
        // stored first stays.
        if (store().byPath.count(rel)) {
            ctx.Error("asset loaded twice");
            delete a;
            ++errors;
            continue;
        }
        store().all.emplace_back(a);
        Register(a);
        loaded.push_back({a, std::move(data), ctx.file});
    }
    for (Loaded& l : loaded) {
        LoadContext ctx;
        ctx.file = l.file;
        ctx.objectPath = l.asset->Path();
        const TypeInfo& type = l.asset->Type();
        type.LoadFields(type.castAsset(l.asset), l.data, ctx, {"type"});
        errors += ctx.errors;
    }
    // The file order above is not enough: paths compare folder by folder, strings by character.
    // "a/x" precedes "a-b/x" as a path but follows it as a string, since '-' sorts before '/'.
    std::sort(store().all.begin(), store().all.end(),
              [](const auto& a, const auto& b) { return a->Path() < b->Path(); });
    for (Loaded& l : loaded) l.asset->OnLoaded();
    return errors;
}

const Asset* Assets::Add(const std::string& path, const json& data) {
    LoadContext ctx;
    ctx.file = "<asset " + path + ">";
    ctx.objectPath = path;
    Asset* a = Create(path, data, ctx);
    if (!a) return nullptr;
    AssetAccess::Name(a, path);
    const TypeInfo& type = a->Type();
    type.LoadFields(type.castAsset(a), data, ctx, {"type"});
    if (ctx.errors) {
        delete a;
        return nullptr;
    }
    Store& s = store();
    auto old = s.byPath.find(path);
    if (old != s.byPath.end()) {
        log::Warning("asset \"" + path + "\" replaced");
        // Both erasures compare against `old->second`, so the path entry has to go last. The new
        // asset has the same path and thus the same short name, which Register can then claim
        // again.
        std::erase_if(s.byName, [&](const auto& kv) { return kv.second == old->second; });
        std::erase_if(s.all, [&](const auto& p) { return p.get() == old->second; });
        s.byPath.erase(old);
    }
    s.all.emplace_back(a);
    std::sort(s.all.begin(), s.all.end(), [](const auto& x, const auto& y) { return x->Path() < y->Path(); });
    Register(a);
    a->OnLoaded();
    return a;
}

void Assets::Clear() {
    Store& s = store();
    s.byPath.clear();
    s.byName.clear();
    s.all.clear();
}

// A full path wins over a short name. If the path matches an asset of the wrong type, the result
// is null and the short names are not tried. Get's static_cast relies on this type check.
const Asset* Assets::Find(std::string_view nameOrPath, const TypeInfo& type) {
    Store& s = store();
    auto it = s.byPath.find(nameOrPath);
    Asset* a = it != s.byPath.end() ? it->second : nullptr;
    if (!a) {
        auto jt = s.byName.find(nameOrPath);
        a = jt != s.byName.end() ? jt->second : nullptr;
    }
    if (a && !a->Type().IsA(type)) return nullptr;
    return a;
}

std::vector<const Asset*> Assets::All(const TypeInfo& type, std::string_view folder) {
    std::vector<const Asset*> out;
    std::string prefix(folder);
    // The closing slash keeps "Items" from matching "ItemsOld/sword"; subfolders of "Items" still
    // match.
    if (!prefix.empty() && prefix.back() != '/') prefix += '/';
    for (const auto& a : store().all)
        if (a->Type().IsA(type) && (prefix.empty() || a->Path().starts_with(prefix))) out.push_back(a.get());
    return out;
}

}  // namespace engine
