/*
 * Turns JSON object descriptions into GameObject trees, and keeps the table of 32 layer names they
 * refer to. BuildObject starts from a bare object or from a clone of a template's prototype;
 * either way ApplyOverrides then applies the JSON, going back to BuildObject for each child. Every
 * new object is marked as constructing and appended to `built`. Once the whole tree stands, Finish
 * clears those marks and has the runtime activate the roots. One LoadContext goes through all of
 * it, carrying the path that errors are reported under.
 */
#include "engine/scene/scene_builder.h"

#include <array>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/object/field_traits.h"
#include "engine/object/game_object.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/scene.h"
#include "engine/scene/template.h"

namespace engine {

namespace {
// Filled on first use, so layer 0 is "Default" even if Layers::Load never runs.
std::array<std::string, 32>& layerNames() {
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n{};
        n[0] = "Default";
        return n;
    }();
    return names;
}

}  // namespace

// Each member starts from the object's current value, and a missing one is left alone, so an
// instance keeps its template's placement wherever the JSON is silent.
void SceneBuilder::LoadTransform(GameObject* go, const json& data, LoadContext& ctx) {
    Transform& t = go->transform();
    if (data.contains("position")) {
        Vec3 p = t.LocalPosition();
        ctx.fieldPath = "position";
        LoadValue(p, data["position"], ctx);
        t.SetLocalPosition(p);
    }
    if (data.contains("rotation")) {
        Vec3 r = t.LocalEulerAngles();
        ctx.fieldPath = "rotation";
        // A single number is a turn about z, as in 2D: 90 gives (0, 0, 90), dropping any x and y
        // the template had.
        if (data["rotation"].is_number()) r = {0, 0, data["rotation"].get<float>()};
        else LoadValue(r, data["rotation"], ctx);
        t.SetLocalEulerAngles(r);
    }
    if (data.contains("scale")) {
        Vec3 s = t.LocalScale();
        ctx.fieldPath = "scale";
        if (data["scale"].is_number()) {
            float f = data["scale"].get<float>();
            s = {f, f, f};
        } else {
            // Resets z before loading, so a template's z scale does not carry over where the JSON
            // gives none.
            s.z = 1;
            LoadValue(s, data["scale"], ctx);
        }
        t.SetLocalScale(s);
    }
    ctx.fieldPath.clear();
}

// The name comes first because the object's path, under which later errors are reported, is built
// from it. A value of the wrong type keeps the old one, except for the layer, which falls back to
// 0. The active flag is written directly, without going through the runtime; Finish activates the
// tree later.
void SceneBuilder::LoadHeader(GameObject* go, const json& data, LoadContext& ctx) {
    if (data.contains("name")) {
        if (data["name"].is_string()) go->SetName(data["name"].get<std::string>());
        else ctx.Error("\"name\" must be a string");
    }
    ctx.objectPath = go->Path();
    if (data.contains("tag")) {
        if (data["tag"].is_string()) go->SetTag(data["tag"].get<std::string>());
        else ctx.Error("\"tag\" must be a string");
    }
    if (data.contains("layer")) go->SetLayer(SceneBuilder::LayerFromJson(data["layer"], ctx));
    if (data.contains("active")) {
        if (data["active"].is_boolean()) go->activeSelf_ = data["active"].get<bool>();
        else ctx.Error("\"active\" must be true or false");
    }
    LoadTransform(go, data, ctx);
}

// With `mergeByType`, used for template instances, an entry changes the component of its type that
// the clone already has and adds one only if there is none. Otherwise each entry adds a component.
// A bad entry is reported and skipped, and the rest still load.
void SceneBuilder::LoadComponents(GameObject* go, const json& list, LoadContext& ctx, bool mergeByType) {
    if (!list.is_array()) {
        ctx.Error("\"components\" must be a list");
        return;
    }
    for (const json& cd : list) {
        ctx.fieldPath.clear();
        if (!cd.is_object() || !cd.contains("type") || !cd["type"].is_string()) {
            ctx.Error("a component needs a \"type\"");
            continue;
        }
        std::string typeName = cd["type"].get<std::string>();
        const TypeInfo* type = TypeRegistry::Find(typeName);
        if (!type || type->kind != TypeKind::Component) {
            ctx.Error("unknown component type \"" + typeName + "\"");
            continue;
        }
        Component* c = mergeByType ? go->GetComponent(*type) : nullptr;
        if (!c) c = go->AddComponent(*type);
        if (!c) {
            ctx.Error("component type \"" + typeName + "\" cannot be created");
            continue;
        }
        if (cd.contains("enabled") && cd["enabled"].is_boolean()) c->enabled_ = cd["enabled"].get<bool>();
        GameObject* savedSelf = ctx.self;
        ctx.self = go;
        type->LoadFields(type->castComponent(c), cd, ctx, {"type", "enabled"});
        ctx.self = savedSelf;
    }
    ctx.fieldPath.clear();
}

// First half of a clone: copies the shape of the tree, parents before children, but no component
// fields. `map` records which copy stands for which original, and `pairs` lists the components
// whose fields CloneTree copies afterwards. Anything being destroyed is left out, for an object
// together with its subtree.
void SceneBuilder::CloneInto(const GameObject* src, GameObject* parent, Scene* scene, bool prototype,
               std::vector<GameObject*>& built, CloneContext& map,
               std::vector<std::pair<Component*, const Component*>>& pairs, GameObject** out) {
    auto* go = new GameObject(src->name());
    go->prototype_ = prototype;
    go->constructing_ = true;
    go->SetTag(src->tag());
    go->SetLayer(src->layer());
    go->activeSelf_ = src->activeSelf();
    go->AttachTo(parent, scene);
    // Set after attaching, so the local values end up equal to the original's whatever attaching
    // does to the transform.
    go->transform().SetLocalPosition(src->transform().LocalPosition());
    go->transform().SetLocalEulerAngles(src->transform().LocalEulerAngles());
    go->transform().SetLocalScale(src->transform().LocalScale());
    built.push_back(go);
    map.map[src] = go;
    for (const auto& sc : src->components()) {
        if (sc->IsDestroying()) continue;
        Component* dc = go->AddComponent(sc->Type());
        if (!dc) continue;
        dc->enabled_ = sc->enabled();
        map.map[sc.get()] = dc;
        pairs.emplace_back(dc, sc.get());
    }
    for (const GameObject* child : src->children()) {
        if (child->IsDestroying()) continue;
        GameObject* ignored = nullptr;
        CloneInto(child, go, scene, prototype, built, map, pairs, &ignored);
    }
    *out = go;
}

// Every failure is reported and gives layer 0, so the object is still built. A number must be
// written as an integer: 2 is accepted, 2.0 is not.
int SceneBuilder::LayerFromJson(const json& v, LoadContext& ctx) {
    if (v.is_number_integer()) {
        int l = v.get<int>();
        if (l < 0 || l > 31) {
            ctx.Error("layer must be 0 to 31");
            return 0;
        }
        return l;
    }
    if (v.is_string()) {
        int l = Layers::NameToLayer(v.get<std::string>());
        if (l < 0) {
            ctx.Error("unknown layer \"" + v.get<std::string>() + "\"");
            return 0;
        }
        return l;
    }
    ctx.Error("layer must be a name or a number");
    return 0;
}

// Returns null, with nothing built, when the data or its template is unusable. Otherwise the
// caller's object path is put back, so its next error is not reported under this object.
GameObject* SceneBuilder::BuildObject(const json& data, GameObject* parent, Scene* scene, LoadContext& ctx,
                                      bool prototype, std::vector<GameObject*>& built) {
    if (!data.is_object()) {
        ctx.Error("an object must be a JSON object");
        return nullptr;
    }
    std::string savedPath = ctx.objectPath;
    if (data.contains("template")) {
        if (!data["template"].is_string()) {
            ctx.Error("\"template\" must be a template name");
            return nullptr;
        }
        const Template* t = Templates::Get(data["template"].get<std::string>());
        GameObject* proto = t ? t->Prototype() : nullptr;
        if (!proto) {
            ctx.Error("cannot instantiate template \"" + data["template"].get<std::string>() + "\"");
            return nullptr;
        }
        // The clone is complete, fields included, before the overrides go on, so the JSON wins
        // over the template.
        GameObject* go = CloneTree(proto, parent, scene, prototype, built);
        go->SetSourceTemplate(t);
        ApplyOverrides(go, data, ctx, prototype, built);
        ctx.objectPath = savedPath;
        return go;
    }
    auto* go = new GameObject("GameObject");
    go->prototype_ = prototype;
    go->constructing_ = true;
    go->AttachTo(parent, scene);
    built.push_back(go);
    ApplyOverrides(go, data, ctx, prototype, built);
    ctx.objectPath = savedPath;
    return go;
}

void SceneBuilder::ApplyOverrides(GameObject* go, const json& data, LoadContext& ctx, bool prototype,
                                  std::vector<GameObject*>& built) {
    static const char* known[] = {"name", "tag", "layer", "active", "position", "rotation", "scale",
                                  "components", "children", "template", "id", "comment"};
    // An unknown member, such as a misspelt "postion", only warns; the rest of the object still
    // loads.
    for (auto it = data.begin(); it != data.end(); ++it) {
        bool ok = false;
        for (const char* k : known) ok = ok || it.key() == k;
        if (!ok) ctx.Warning("unknown object member \"" + it.key() + "\"");
    }
    LoadHeader(go, data, ctx);
    if (data.contains("components")) LoadComponents(go, data["components"], ctx, data.contains("template"));
    if (data.contains("children")) {
        if (!data["children"].is_array()) {
            ctx.Error("\"children\" must be a list");
        } else {
            // Children are always added, never matched by name: a "Gun" here becomes a second
            // "Gun" beside one from the template.
            for (const json& child : data["children"]) {
                BuildObject(child, go, go->scene(), ctx, prototype, built);
                ctx.objectPath = go->Path();
            }
        }
    }
}

// Fields are copied only once every object and component has its copy. By then `map` is complete,
// even for a parent's field that refers to something in a child.
GameObject* SceneBuilder::CloneTree(const GameObject* original, GameObject* parent, Scene* scene, bool prototype,
                                    std::vector<GameObject*>& built) {
    CloneContext map;
    std::vector<std::pair<Component*, const Component*>> pairs;
    GameObject* root = nullptr;
    CloneInto(original, parent, scene, prototype, built, map, pairs, &root);
    for (auto& [dst, src] : pairs) src->Type().CopyFields(dst, src, map);
    return root;
}

// Clears every mark before activating any root, so a creation callback that reaches another object
// of this build finds it finished. Null roots, left by failed builds, are skipped, and prototypes
// are never activated.
void SceneBuilder::Finish(const std::vector<GameObject*>& built, const std::vector<GameObject*>& roots) {
    for (GameObject* go : built) go->constructing_ = false;
    Runtime* rt = Runtime::Current();
    if (!rt) return;
    for (GameObject* r : roots)
        if (r && !r->IsPrototype()) rt->ActivateBuiltTree(r);
}

// --- layers ---

void Layers::Load(const std::string& file) {
    auto& names = layerNames();
    // Drops the names of an earlier Load, which a shorter list would otherwise leave behind.
    names = {};
    names[0] = "Default";
    auto text = files::ReadText(file);
    if (!text) return;  // no file: only "Default"
    json doc = json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.contains("layers") || !doc["layers"].is_array()) {
        log::Error(file + ": expected {\"layers\": [names...]}");
        return;
    }
    const json& list = doc["layers"];
    // The position in the list is the layer number: ["Default", "", "Player"] makes "Player" layer
    // 2 and leaves 1 unnamed. Entries past the 32nd are ignored.
    for (size_t i = 0; i < list.size() && i < names.size(); ++i)
        if (list[i].is_string()) names[i] = list[i].get<std::string>();
}

// Unnamed slots are skipped, so looking up "" gives -1 rather than the first free layer. A name
// listed twice gives its lowest number.
int Layers::NameToLayer(std::string_view name) {
    const auto& names = layerNames();
    for (size_t i = 0; i < names.size(); ++i)
        if (!names[i].empty() && names[i] == name) return static_cast<int>(i);
    return -1;
}

// An empty result means either an unnamed layer or a number out of range. The reference is into
// the table, so the next Load changes what it reads.
const std::string& Layers::LayerToName(int layer) {
    static const std::string none;
    if (layer < 0 || layer >= 32) return none;
    return layerNames()[static_cast<size_t>(layer)];
}

int Layers::Count() { return 32; }

}  // namespace engine
