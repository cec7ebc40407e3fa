/*
 * Keeps JSON templates by name and turns them into live object trees. Templates::Get reads a file
 * once and remembers the outcome, good or bad, in one shared library. Prototype then builds a
 * hidden tree on first request, and the Instantiate overloads funnel into InstantiateImpl, which
 * clones a prototype or a live object and finishes the copy. Template pointers handed out stay
 * valid until Add replaces that name or Clear empties the library.
 */
#include "engine/scene/template.h"

#include <map>
#include <memory>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/object/game_object.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/scene_builder.h"

namespace engine {

namespace {
struct Library {
    std::string root = "data/templates";
    // The transparent comparator lets Get search with a string_view without building a string.
    std::map<std::string, std::unique_ptr<Template>, std::less<>> byName;
    // Names that failed once, so the error is logged and the disk read only the first time; Add or
    // Clear makes such a name usable again.
    std::map<std::string, bool, std::less<>> missing;
};
Library& library() {
    static Library l;
    return l;
}

// Frees the children before their parent; null is accepted because a template may never have built
// its prototype.
void DeletePrototype(GameObject* go) {
    if (!go) return;
    for (GameObject* c : go->children()) DeletePrototype(c);
    delete go;
}
}  // namespace

Template::Template(std::string name, nlohmann::json data, std::string file)
    : name_(std::move(name)), data_(std::move(data)), file_(std::move(file)) {}

Template::~Template() { DeletePrototype(prototype_); }

GameObject* Template::Prototype() const {
    if (built_) return prototype_;
    static thread_local int depth = 0;
    // Counts builds nested on this thread, across all templates. The test comes before built_ is
    // set, so a template refused here can still be built by a later, shallower request.
    if (depth > 16) {
        log::Error(file_ + ": templates nest too deeply (does \"" + name_ + "\" include itself?)");
        return nullptr;
    }
    // Set before building, so a nested request for this same template gets the still-null
    // prototype_ instead of recursing, and a failed build is not repeated.
    built_ = true;
    ++depth;
    LoadContext ctx;
    ctx.file = file_;
    std::vector<GameObject*> built;
    GameObject* root = SceneBuilder::BuildObject(data_, nullptr, nullptr, ctx, true, built);
    ctx.roots = {root};
    ctx.RunPending();
    SceneBuilder::Finish(built, {});
    --depth;
    prototype_ = root;
    // A tree whose data gives no name takes the template's.
    if (root && !data_.contains("name")) root->SetName(name_);
    return prototype_;
}

// Affects only files read from now on; templates already loaded and names already marked missing
// stay as they are.
void Templates::SetRoot(std::string templatesRoot) { library().root = std::move(templatesRoot); }

const Template* Templates::Get(std::string_view name) {
    Library& lib = library();
    auto it = lib.byName.find(name);
    if (it != lib.byName.end()) return it->second.get();
    if (lib.missing.count(name)) return nullptr;
    // Names are plain file names: nothing may reach outside the templates folder.
    if (name.empty() || name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos ||
        name.find("..") != std::string_view::npos) {
        log::Error("bad template name \"" + std::string(name) + "\"");
        lib.missing.emplace(std::string(name), true);
        return nullptr;
    }
    std::string file = lib.root + "/" + std::string(name) + ".json";
    auto text = files::ReadText(file);
    if (!text) {
        log::Error("no template \"" + std::string(name) + "\" (" + file + ")");
        lib.missing.emplace(std::string(name), true);
        return nullptr;
    }
    // With exceptions turned off, a syntax error comes back as a discarded value, tested next.
    json data = json::parse(*text, nullptr, false);
    if (data.is_discarded() || !data.is_object()) {
        log::Error(file + ": not a JSON object");
        lib.missing.emplace(std::string(name), true);
        return nullptr;
    }
    auto t = std::make_unique<Template>(std::string(name), std::move(data), file);
    const Template* p = t.get();
    lib.byName.emplace(std::string(name), std::move(t));
    return p;
}

const Template* Templates::Add(std::string name, nlohmann::json data, std::string file) {
    Library& lib = library();
    auto t = std::make_unique<Template>(name, std::move(data), std::move(file));
    const Template* p = t.get();
    lib.missing.erase(name);
    lib.byName[name] = std::move(t);
    return p;
}

void Templates::Clear() {
    library().byName.clear();
    library().missing.clear();
}

namespace {
// Returns null for a null original. A parent decides the scene; without one the active scene is
// used.
GameObject* InstantiateImpl(const GameObject* original, const Template* from, GameObject* parent, const Vec3* position,
                            const Vec3* euler) {
    if (!original) return nullptr;
    Runtime& rt = Runtime::Get();
    std::vector<GameObject*> built;
    Scene* scene = parent ? parent->scene() : rt.ActiveScene();
    GameObject* root = SceneBuilder::CloneTree(original, parent, scene, false, built);
    // A copy of a live object inherits that object's source template, so copies of copies still
    // lead back to it.
    root->SetSourceTemplate(from ? from : original->sourceTemplate());
    // Placement comes before Finish so that creation callbacks already see the final position and
    // rotation.
    if (position) root->transform().SetPosition(*position);
    if (euler) root->transform().SetEulerAngles(*euler);
    SceneBuilder::Finish(built, {root});
    return root;
}
}  // namespace

GameObject* Instantiate(const Template* original, GameObject* parent) {
    GameObject* proto = original ? original->Prototype() : nullptr;
    if (!proto) {
        log::Error("Instantiate: no template");
        return nullptr;
    }
    return InstantiateImpl(proto, original, parent, nullptr, nullptr);
}

GameObject* Instantiate(const Template* original, Vec3 position, Vec3 eulerAngles, GameObject* parent) {
    GameObject* proto = original ? original->Prototype() : nullptr;
    if (!proto) {
        log::Error("Instantiate: no template");
        return nullptr;
    }
    return InstantiateImpl(proto, original, parent, &position, &eulerAngles);
}

GameObject* Instantiate(const GameObject* original, GameObject* parent) {
    return InstantiateImpl(original, nullptr, parent, nullptr, nullptr);
}

GameObject* Instantiate(const GameObject* original, Vec3 position, Vec3 eulerAngles, GameObject* parent) {
    return InstantiateImpl(original, nullptr, parent, &position, &eulerAngles);
}

}  // namespace engine
