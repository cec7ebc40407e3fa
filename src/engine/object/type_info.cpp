/*
 * Implements the run-time type descriptions through which components and assets are handled by
 * field and method name. A TypeInfo walks its field list to copy, save, hash or load an object,
 * passing each field's function an untyped pointer. A process-wide registry maps type names to
 * these descriptions. LoadContext accompanies a load: it tracks the current position for messages,
 * resolves object paths and runs the fixups that were put off.
 */
#include "engine/object/type_info.h"

#include <algorithm>
#include <map>

#include "engine/base/log.h"
#include "engine/object/game_object.h"
#include "engine/scene/asset.h"

namespace engine {

// Numbers fill both i and f, so either can be read whichever way the number was written. Null,
// arrays and objects leave the argument at its defaults.
MethodArg MethodArg::FromJson(const json& v) {
    MethodArg a;
    if (v.is_boolean()) {
        a.kind = Kind::Bool;
        a.b = v.get<bool>();
    } else if (v.is_number_integer()) {
        // Must come before is_number(), which is also true for integers.
        a.kind = Kind::Int;
        a.i = v.get<int>();
        a.f = static_cast<float>(a.i);
    } else if (v.is_number()) {
        a.kind = Kind::Float;
        a.f = v.get<float>();
        // The conversion truncates: 2.7 leaves i at 2.
        a.i = static_cast<int>(a.f);
    } else if (v.is_string()) {
        a.kind = Kind::String;
        a.s = v.get<std::string>();
    }
    return a;
}

const FieldInfo* TypeInfo::FindField(std::string_view n) const {
    for (const FieldInfo& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view n) const {
    // Later entries (derived classes) win over inherited ones of the same name.
    for (auto it = methods.rbegin(); it != methods.rend(); ++it)
        if (it->name == n) return &*it;
    return nullptr;
}

void TypeInfo::CopyFields(Component* dst, const Component* src, const CloneContext& ctx) const {
    // Field functions work on the pointer castComponent yields, not on the Component pointer, so
    // both components must be of the type described here.
    void* d = castComponent(dst);
    const void* s = castComponent(const_cast<Component*>(src));
    for (const FieldInfo& f : fields) f.copy(d, s, ctx);
}

json TypeInfo::SaveFields(const Component* c) const {
    json o = json::object();
    const void* p = castComponent(const_cast<Component*>(c));
    for (const FieldInfo& f : fields) o[f.name] = f.save(p);
    return o;
}

void TypeInfo::HashFields(const Component* c, StateHasher& hasher) const {
    const void* p = castComponent(const_cast<Component*>(c));
    for (const FieldInfo& f : fields) {
        if (!f.hashed) continue;
        // The name is mixed in so that equal values in different fields do not hash alike. The
        // order of `fields` affects the result too.
        hasher.Add(f.name);
        f.hash(p, hasher);
    }
}

void HashJson(const json& j, StateHasher& h) {
    // The type goes in first, so 1, 1.0 and true differ. Signed and unsigned integers also differ,
    // even when they compare equal.
    h.AddInt(static_cast<std::int64_t>(j.type()));
    switch (j.type()) {
        case json::value_t::boolean: h.AddBool(j.get<bool>()); break;
        case json::value_t::number_integer: h.AddInt(j.get<std::int64_t>()); break;
        case json::value_t::number_unsigned: h.AddU64(j.get<std::uint64_t>()); break;
        case json::value_t::number_float: h.AddDouble(j.get<double>()); break;
        case json::value_t::string: h.Add(j.get_ref<const std::string&>()); break;
        case json::value_t::array:
            // Without the length, [[1],2] and [[1,2]] would feed the hasher the same sequence.
            h.AddU64(j.size());
            for (const json& e : j) HashJson(e, h);
            break;
        case json::value_t::object:
            h.AddU64(j.size());
            for (auto it = j.begin(); it != j.end(); ++it) {
                h.Add(it.key());
                HashJson(it.value(), h);
            }
            break;
        default: break;  // null, binary, discarded: the type says it all
    }
}

json TypeInfo::SaveFields(const Asset* a) const {
    json o = json::object();
    const void* p = castAsset(const_cast<Asset*>(a));
    for (const FieldInfo& f : fields) o[f.name] = f.save(p);
    return o;
}

// `obj` goes straight to the field loaders, so the caller must already have cast it, unlike in
// SaveFields. Fields absent from `data` are not touched.
void TypeInfo::LoadFields(void* obj, const json& data, LoadContext& ctx,
                          std::initializer_list<std::string_view> reserved) const {
    if (!data.is_object()) {
        ctx.Error("expected an object of settings for " + name);
        return;
    }
    std::string base = ctx.fieldPath;
    for (auto it = data.begin(); it != data.end(); ++it) {
        const std::string& key = it.key();
        // Reserved keys are passed over without an error.
        if (std::find(reserved.begin(), reserved.end(), key) != reserved.end()) continue;
        // Nested loads extend the path: key "hp" inside field "stats" reports as "stats.hp".
        ctx.fieldPath = base.empty() ? key : base + "." + key;
        const FieldInfo* f = FindField(key);
        if (!f) {
            ctx.Error("unknown field of " + name);
            // Loading carries on after a bad key, so one pass reports all the mistakes.
            continue;
        }
        try {
            f->load(obj, it.value(), ctx);
        } catch (const std::exception& e) {
            ctx.Error(std::string("bad value: ") + e.what());
        }
    }
    // Gives the caller its own path back, so its later messages name the right field.
    ctx.fieldPath = base;
}

bool TypeInfo::CallMethod(Component* c, std::string_view method, const MethodArg& arg) const {
    const MethodInfo* m = FindMethod(method);
    // False means there is no such method; it says nothing about how the call went.
    if (!m) return false;
    m->call(castComponent(c), arg);
    return true;
}

namespace {
struct RegistryData {
    // std::less<> lets Find look up a string_view without building a string.
    std::map<std::string, const TypeInfo*, std::less<>> byName;
    std::vector<const TypeInfo*> all;
};
RegistryData& registry() {
    // Built on first use, so types can be added during static initialization whatever the order of
    // the source files.
    static RegistryData r;
    return r;
}
}  // namespace

void TypeRegistry::Add(const TypeInfo* type) {
    auto& r = registry();
    auto [it, inserted] = r.byName.emplace(type->name, type);
    // Adding the same description again does nothing. A different one under a taken name is logged
    // and the first stays.
    if (!inserted && it->second != type) {
        log::Error("type name registered twice: " + type->name);
        return;
    }
    if (inserted) r.all.push_back(type);
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    auto& r = registry();
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second;
}

const std::vector<const TypeInfo*>& TypeRegistry::All() { return registry().all; }

std::string detail::PathBelowSources(std::string_view path) {
    // The last src/ folder: a checkout may itself sit below another "src".
    const size_t at = path.rfind("/src/");
    // Skips the five characters of "/src/": "/home/src/game/src/ui/a.cpp" becomes "ui/a.cpp".
    if (at != std::string_view::npos) return std::string(path.substr(at + 5));
    // Handles a relative path whose only src folder comes first and so has no leading slash.
    if (path.starts_with("src/")) return std::string(path.substr(4));
    return std::string(path);
}

// --- LoadContext ---

namespace {
std::string Where(const LoadContext& ctx) {
    // Builds text such as: a.json: object "A/B": field "stats.hp". Empty parts are left out.
    std::string w = ctx.file.empty() ? "<data>" : ctx.file;
    if (!ctx.objectPath.empty()) w += ": object \"" + ctx.objectPath + "\"";
    if (!ctx.fieldPath.empty()) w += ": field \"" + ctx.fieldPath + "\"";
    return w;
}
}  // namespace

void LoadContext::Error(std::string_view message) {
    // Errors are counted, while warnings are merely logged.
    ++errors;
    log::Error(Where(*this) + ": " + std::string(message));
}

void LoadContext::Warning(std::string_view message) { log::Warning(Where(*this) + ": " + std::string(message)); }

// "." and "./..." start at `from`; other paths begin with the name of a root.
GameObject* LoadContext::ResolvePath(std::string_view path, GameObject* from) const {
    if (path == ".") return from;
    if (path.starts_with("./")) return from ? from->FindChild(path.substr(2)) : nullptr;
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (GameObject* r : roots)
        if (r && r->name() == first) {
            if (rest.empty()) return r;
            // If this root lacks the rest of the path, the search goes on to other roots of the
            // same name.
            if (GameObject* g = r->FindChild(rest)) return g;
        }
    return nullptr;
}

void LoadContext::RunPending() {
    // Fixups may queue more fixups (nested records); run until none remain.
    for (size_t i = 0; i < pending.size(); ++i) {
        // Moved out before the call because a fixup that queues another may reallocate `pending`
        // while it runs. Indexing survives that growth where an iterator would not.
        auto fn = std::move(pending[i]);
        fn();
    }
    pending.clear();
}

}  // namespace engine
