#pragma once
// GameObject: a named node of the scene tree with a tag, a physics layer, an
// active flag, a transform and its components.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/component.h"
#include "engine/object/transform.h"
#include "engine/object/type_info.h"

namespace engine {

class Scene;
class Template;

class GameObject final : public Object {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    // Creates an empty object: under `parent` when given, otherwise in the active scene.
    static GameObject* Create(std::string name, GameObject* parent = nullptr);
    // Deferred to the end of the frame; children and components go with it.
    static void Destroy(Object* object, float delaySeconds = 0);

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    // Keeps the world position when `worldPositionStays`, else keeps the local values.
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    GameObject* FindChild(std::string_view path) const;  // "A/B/C" below this object
    std::string Path() const;                             // names from the root, "/"-joined

    Scene* scene() const { return scene_; }
    // The template this object was instantiated from (identity usable as a key).
    const Template* sourceTemplate() const { return sourceTemplate_; }
    void SetSourceTemplate(const Template* t) { sourceTemplate_ = t; }

    // Components.
    Component* AddComponent(const TypeInfo& type);
    template <class T>
    T* AddComponent() {
        return static_cast<T*>(AddComponent(T::StaticType()));
    }
    Component* GetComponent(const TypeInfo& type) const;
    Component* GetComponent(std::string_view typeName) const;
    template <class T>
    T* GetComponent() const {
        return static_cast<T*>(GetComponent(T::StaticType()));
    }
    // This object, then its children depth first.
    Component* GetComponentInChildren(const TypeInfo& type, bool includeInactive = false) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        return static_cast<T*>(GetComponentInChildren(T::StaticType(), includeInactive));
    }
    void GetComponentsInChildren(const TypeInfo& type, std::vector<Component*>& out, bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<Component*> all;
        GetComponentsInChildren(T::StaticType(), all, includeInactive);
        std::vector<T*> out;
        out.reserve(all.size());
        for (Component* c : all) out.push_back(static_cast<T*>(c));
        return out;
    }
    // This object, then its parents.
    Component* GetComponentInParent(const TypeInfo& type) const;
    template <class T>
    T* GetComponentInParent() const {
        return static_cast<T*>(GetComponentInParent(T::StaticType()));
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    bool IsPrototype() const { return prototype_; }

private:
    friend class Runtime;
    friend class Transform;
    friend class Component;
    friend class SceneBuilder;
    friend class Scene;
    friend class Template;

    void UpdateActiveInHierarchy(bool parentActive);
    void AttachTo(GameObject* parent, Scene* scene);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool prototype_ = false;  // a template's hidden original: never awake, never updated
    bool constructing_ = false;  // being built from data: creation callbacks wait for the whole tree
    Transform transform_;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Scene* scene_ = nullptr;
    const Template* sourceTemplate_ = nullptr;
};

template <class T>
T* Component::GetComponent() const {
    return owner_ ? owner_->GetComponent<T>() : nullptr;
}

}  // namespace engine
