#pragma once
// Templates (prefabs): one object tree described in data/templates/NAME.json.
// The tree is built once into a hidden prototype; Instantiate copies it.
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/base/math.h"

namespace engine {

class GameObject;

class Template {
public:
    Template(std::string name, nlohmann::json data, std::string file);
    ~Template();
    const std::string& name() const { return name_; }
    // The hidden original, built on first use; null when its data is malformed.
    GameObject* Prototype() const;

private:
    std::string name_;
    nlohmann::json data_;
    std::string file_;
    mutable GameObject* prototype_ = nullptr;
    mutable bool built_ = false;
};

class Templates {
public:
    static void SetRoot(std::string templatesRoot);  // normally "data/templates"
    // Loads data/templates/NAME.json on first use; null (and an error) when missing.
    static const Template* Get(std::string_view name);
    // Registers a template from JSON (tests, generated maps); replaces one of the same name.
    static const Template* Add(std::string name, nlohmann::json data, std::string file = "<memory>");
    static void Clear();
};

// Copies of templates and of live objects. With no parent the copy joins the
// active scene. The copy's creation callbacks run before these return.
GameObject* Instantiate(const Template* original, GameObject* parent = nullptr);
GameObject* Instantiate(const Template* original, Vec3 position, Vec3 eulerAngles = {}, GameObject* parent = nullptr);
GameObject* Instantiate(const GameObject* original, GameObject* parent = nullptr);
GameObject* Instantiate(const GameObject* original, Vec3 position, Vec3 eulerAngles = {}, GameObject* parent = nullptr);

}  // namespace engine
