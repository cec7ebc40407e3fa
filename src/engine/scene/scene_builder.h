#pragma once
// Builds object trees from scene/template data and copies trees (internal to
// the runtime, maps and templates).
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/object/type_info.h"

namespace engine {

class Component;
class GameObject;
class Scene;

class SceneBuilder {
public:
    // One OBJECT (see scene.h). Objects are left "constructing" (no creation
    // callbacks yet) and appended to `built`.
    static GameObject* BuildObject(const json& data, GameObject* parent, Scene* scene, LoadContext& ctx,
                                   bool prototype, std::vector<GameObject*>& built);
    // Copies `original` under `parent` (or into `scene` as a root). Left constructing.
    static GameObject* CloneTree(const GameObject* original, GameObject* parent, Scene* scene, bool prototype,
                                 std::vector<GameObject*>& built);
    // Applies instance overrides (name, transform, active, tag, layer, component
    // settings, extra children) to a built object.
    static void ApplyOverrides(GameObject* go, const json& data, LoadContext& ctx, bool prototype,
                               std::vector<GameObject*>& built);
    // Ends construction: clears the flags, and (unless prototype) runs creation callbacks.
    static void Finish(const std::vector<GameObject*>& built, const std::vector<GameObject*>& roots);
    // Layer names from data/layers.json ("Default" is 0).
    static int LayerFromJson(const json& v, LoadContext& ctx);

private:
    static void LoadTransform(GameObject* go, const json& data, LoadContext& ctx);
    static void LoadHeader(GameObject* go, const json& data, LoadContext& ctx);
    static void LoadComponents(GameObject* go, const json& list, LoadContext& ctx, bool mergeByType);
    static void CloneInto(const GameObject* src, GameObject* parent, Scene* scene, bool prototype,
                          std::vector<GameObject*>& built, CloneContext& map,
                          std::vector<std::pair<Component*, const Component*>>& pairs, GameObject** out);
};

// Physics layers by name, read from data/layers.json: {"layers": ["Default", ...]}.
class Layers {
public:
    static void Load(const std::string& file);
    static int NameToLayer(std::string_view name);  // -1 when unknown
    static const std::string& LayerToName(int layer);
    static int Count();
};

}  // namespace engine
