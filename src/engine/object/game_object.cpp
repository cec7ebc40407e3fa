/*
 * Maintains the scene tree and the two values each node takes from its place in it: its scene and
 * its effective active state. A link is stored on both sides, as parent_ in the child and as a
 * pointer in the parent's children_ or the scene's roots_, so AttachTo updates the two together.
 * Create and SetParent call AttachTo first and UpdateActiveInHierarchy last, because the second
 * may run callbacks that expect a finished tree. Components belong to their object, while Runtime
 * handles their registration and awakening.
 */
#include "engine/object/game_object.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/scene.h"

namespace engine {

// transform_ is declared before parent_ and children_, so its constructor gets a pointer to a
// half-built object and may store it but not follow it.
GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(this) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    auto* go = new GameObject(std::move(name));
    Runtime& rt = Runtime::Get();
    go->AttachTo(parent, parent ? parent->scene_ : rt.ActiveScene());
    // activeInHierarchy_ starts false, so under an active parent this counts as a change and
    // notifies the runtime.
    go->UpdateActiveInHierarchy(parent ? parent->activeInHierarchy_ : true);
    return go;
}

void GameObject::Destroy(Object* object, float delaySeconds) {
    if (!object) return;
    // Zero and negative delays both take the undelayed queue.
    if (delaySeconds > 0) Runtime::Get().QueueDestroy(object, delaySeconds);
    else Runtime::Get().QueueDestroy(object);
}

void GameObject::SetLayer(int layer) { layer_ = layer; }

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (prototype_) return;
    UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

// Recurses even when this object's own state did not change.
void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    if (prototype_) return;
    bool now = parentActive && activeSelf_ && !constructing_;
    if (now != activeInHierarchy_) {
        // Stored before the runtime is told, so a callback sees the new state and a nested call
        // with the same result does not notify again.
        activeInHierarchy_ = now;
        if (Runtime* rt = Runtime::Current()) rt->SetObjectActive(this, now);
    }
    // Children copy: callbacks may re-parent or create children.
    std::vector<GameObject*> kids = children_;
    // A child that a callback moved away is skipped. activeInHierarchy_ is read afresh because a
    // callback may have changed it since `now` was computed.
    for (GameObject* c : kids)
        if (c->parent_ == this) c->UpdateActiveInHierarchy(activeInHierarchy_);
}

void GameObject::AttachTo(GameObject* parent, Scene* scene) {
    // Leave the old place.
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    } else if (scene_) {
        auto& roots = scene_->roots_;
        roots.erase(std::remove(roots.begin(), roots.end(), this), roots.end());
    }
    parent_ = parent;
    if (parent) {
        parent->children_.push_back(this);
        // The parent's scene overrides the argument, which counts only for roots.
        scene = parent->scene_;
    } else if (scene) {
        scene->roots_.push_back(this);
    }
    // The whole subtree moves to the new scene.
    std::vector<GameObject*> stack{this};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        g->scene_ = scene;
        for (GameObject* c : g->children_) stack.push_back(c);
    }
    // The cached world matrix was built from the old parent; this invalidates it for the whole
    // subtree.
    transform_.MarkDirty();
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // Starting at the new parent itself also rejects making an object its own parent.
    for (GameObject* p = parent; p; p = p->parent_)
        if (p == this) {
            log::Error("SetParent: \"" + name_ + "\" cannot become a child of its own descendant");
            return;
        }
    // World values must be read before AttachTo, since afterwards they would be derived through
    // the new parent.
    Vec3 worldPos = transform_.Position();
    Vec3 worldEuler = transform_.EulerAngles();
    Vec3 lossy = transform_.LossyScale();
    Scene* targetScene = parent ? parent->scene_ : (scene_ ? scene_ : Runtime::Get().ActiveScene());
    AttachTo(parent, targetScene);
    if (worldPositionStays) {
        transform_.SetPosition(worldPos);
        transform_.SetEulerAngles(worldEuler);
        Vec3 ps = parent ? parent->transform_.LossyScale() : Vec3{1, 1, 1};
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        // World scale is a product down the chain, so it is divided by the parent's: 6 under a
        // parent of 2 becomes 3. A zero parent axis leaves the value undivided.
        transform_.SetLocalScale({div(lossy.x, ps.x), div(lossy.y, ps.y), div(lossy.z, ps.z)});
    }
    // Comes after the transform is settled, so activation callbacks see the final pose.
    UpdateActiveInHierarchy(parent ? parent->activeInHierarchy_ : true);
}

int GameObject::SiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : (scene_ ? scene_->roots_ : std::vector<GameObject*>{});
    auto it = std::find(list.begin(), list.end(), this);
    // 0 also stands for an object that is in no list.
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void GameObject::SetSiblingIndex(int index) {
    auto* list = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
    if (!list) return;
    list->erase(std::remove(list->begin(), list->end(), this), list->end());
    // Clamped after removal, when the list is one shorter. With four siblings, index 9 becomes 3,
    // which is the end of the remaining three.
    index = std::clamp(index, 0, static_cast<int>(list->size()));
    list->insert(list->begin() + index, this);
}

// An empty path returns this object.
GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty parts and "." stay on the current node, so "A//B" equals "A/B".
        if (part.empty() || part == ".") continue;
        const GameObject* next = nullptr;
        // The first child of that name is taken with no backtracking: if only a second "A" holds
        // "B", "A/B" yields null.
        for (GameObject* c : cur->children_)
            if (c->name_ == part) {
                next = c;
                break;
            }
        cur = next;
    }
    return const_cast<GameObject*>(cur);
}

std::string GameObject::Path() const {
    std::string p = name_;
    for (GameObject* g = parent_; g; g = g->parent_) p = g->name_ + "/" + p;
    return p;
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    if (!type.createComponent) {
        log::Error("AddComponent: " + type.name + " cannot be created (abstract or not a component)");
        return nullptr;
    }
    Component* c = type.createComponent();
    c->owner_ = this;
    components_.emplace_back(c);
    // Prototype components stay unknown to the runtime.
    if (prototype_) return c;
    Runtime& rt = Runtime::Get();
    rt.RegisterComponent(c);
    // On an inactive object the component is registered but not awakened here.
    if (activeInHierarchy_) rt.AwakeAndEnable(c);
    return c;
}

Component* GameObject::GetComponent(const TypeInfo& type) const {
    for (const auto& c : components_)
        if (!c->IsDestroying() && c->Type().IsA(type)) return c.get();
    return nullptr;
}

Component* GameObject::GetComponent(std::string_view typeName) const {
    for (const auto& c : components_) {
        if (c->IsDestroying()) continue;
        // Walks the base chain, so a base class name also finds a derived component.
        for (const TypeInfo* t = &c->Type(); t; t = t->base)
            if (t->name == typeName) return c.get();
    }
    return nullptr;
}

Component* GameObject::GetComponentInChildren(const TypeInfo& type, bool includeInactive) const {
    // An inactive object hides its whole subtree. Prototypes are exempt because
    // UpdateActiveInHierarchy skips them and their flag stays false.
    if (!includeInactive && !activeInHierarchy_ && !prototype_) return nullptr;
    if (Component* c = GetComponent(type)) return c;
    for (GameObject* child : children_)
        if (Component* c = child->GetComponentInChildren(type, includeInactive)) return c;
    return nullptr;
}

// Appends to `out` without clearing it.
void GameObject::GetComponentsInChildren(const TypeInfo& type, std::vector<Component*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_ && !prototype_) return;
    for (const auto& c : components_)
        if (!c->IsDestroying() && c->Type().IsA(type)) out.push_back(c.get());
    for (GameObject* child : children_) child->GetComponentsInChildren(type, out, includeInactive);
}

Component* GameObject::GetComponentInParent(const TypeInfo& type) const {
    // Inactive ancestors are searched too.
    for (const GameObject* g = this; g; g = g->parent_)
        if (Component* c = g->GetComponent(type)) return c;
    return nullptr;
}

}  // namespace engine
