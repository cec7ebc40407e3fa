#pragma once
// Type descriptions: every component, asset and data record type registers its
// name and describes its settings (fields) and callable methods once. That one
// description loads it from scene, template, map and asset data, clones it,
// hashes it for the headless state summary and names it in logs.
//
// A field that is the player's preference rather than the simulation's state
// (a volume, a screen setting) is described with `.NotHashed()` after it: it
// still loads and clones, but the state hash (state_hash.h) leaves it out, so
// a replay played with other settings ends in the same hash. A component that
// moves its object for show only (a sway from the effect generator, a fit to
// the screen) says `.TransformNotHashed()`: its object's transform is left out.
//
//   class Mover : public engine::Component {
//       SPROUT_COMPONENT(Mover)
//   public:
//       float speed = 1;
//       void Jump();
//       static void Describe(engine::TypeBuilder<Mover>& t) {
//           t.Field("speed", &Mover::speed).Method("Jump", &Mover::Jump);
//       }
//   };
//   SPROUT_REGISTER_COMPONENT(Mover, engine::Component)   // in the .cpp
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/object/object.h"
#include "engine/runtime/state_hash.h"

namespace engine {

using json = nlohmann::json;

class Component;
class Asset;
class GameObject;
class LoadContext;
class CloneContext;

// The argument of a method bound from data (scene events, animation events).
struct MethodArg {
    enum class Kind { None, Bool, Int, Float, String };
    Kind kind = Kind::None;
    bool b = false;
    int i = 0;
    float f = 0;
    std::string s;
    static MethodArg FromJson(const json& v);
};

struct FieldInfo {
    std::string name;
    // obj points at an object of the described type (see TypeInfo::Cast*).
    std::function<void(void* obj, const json& value, LoadContext& ctx)> load;
    std::function<json(const void* obj)> save;
    std::function<void(void* dst, const void* src, const CloneContext& ctx)> copy;
    std::function<void(const void* obj, StateHasher& hasher)> hash;
    bool hashed = true;  // false: a preference, left out of the state hash
};

struct MethodInfo {
    std::string name;
    MethodArg::Kind argKind = MethodArg::Kind::None;
    std::function<void(void* self, const MethodArg& arg)> call;
};

enum class TypeKind { Component, Asset, Record };

class TypeInfo {
public:
    std::string name;
    TypeKind kind = TypeKind::Record;
    std::string file;  // the source file that registers it, below src/ when it is there
    const TypeInfo* base = nullptr;
    std::vector<FieldInfo> fields;  // base fields first
    std::vector<MethodInfo> methods;
    bool transformHashed = true;  // false: moves its object for show; the transform is not hashed
    std::function<Component*()> createComponent;  // null for abstract types
    std::function<Asset*()> createAsset;
    std::function<void*(Component*)> castComponent;
    std::function<void*(Asset*)> castAsset;

    bool IsA(const TypeInfo& other) const {
        for (const TypeInfo* t = this; t; t = t->base)
            if (t == &other) return true;
        return false;
    }
    const FieldInfo* FindField(std::string_view n) const;
    const MethodInfo* FindMethod(std::string_view n) const;

    // Copy every described field from src to dst (same dynamic type).
    void CopyFields(Component* dst, const Component* src, const CloneContext& ctx) const;
    json SaveFields(const Component* c) const;
    json SaveFields(const Asset* a) const;
    // Each hashed field's name and saved value, in description order.
    void HashFields(const Component* c, StateHasher& hasher) const;
    // Loads the members of `data` that name fields; other members (except the
    // ones listed in `reserved`) are reported as unknown fields.
    void LoadFields(void* obj, const json& data, LoadContext& ctx,
                    std::initializer_list<std::string_view> reserved = {}) const;
    bool CallMethod(Component* c, std::string_view method, const MethodArg& arg) const;
};

class TypeRegistry {
public:
    static void Add(const TypeInfo* type);
    static const TypeInfo* Find(std::string_view name);
    static const std::vector<const TypeInfo*>& All();
};

// ---------------------------------------------------------------------------
// Loading and cloning contexts.

class LoadContext {
public:
    std::string file;        // data file being read
    std::string objectPath;  // object being filled
    std::string fieldPath;   // field being filled
    GameObject* self = nullptr;               // the object that owns the component being filled
    std::vector<GameObject*> roots;           // roots of the file, for absolute paths
    std::vector<std::function<void()>> pending;  // reference fixups, run after the tree is built
    int errors = 0;

    void Error(std::string_view message);
    void Warning(std::string_view message);
    // "." is `self`, "./A/B" is below `self`, "A/B" starts at a root of the file.
    GameObject* ResolvePath(std::string_view path, GameObject* from) const;
    void RunPending();
};

class CloneContext {
public:
    std::unordered_map<const Object*, Object*> map;  // original -> copy
    template <class T>
    T* Remap(T* original) const {
        if (!original) return nullptr;
        auto it = map.find(static_cast<const Object*>(original));
        return it == map.end() ? original : static_cast<T*>(it->second);
    }
};

// ---------------------------------------------------------------------------
// Field traits: how one value type loads, saves and copies.

template <class V, class Enable = void>
struct FieldTraits;  // specialised in field_traits.h

template <class V>
void LoadValue(V& v, const json& j, LoadContext& ctx) {
    FieldTraits<V>::Load(v, j, ctx);
}
template <class V>
json SaveValue(const V& v) {
    return FieldTraits<V>::Save(v);
}
template <class V>
void CopyValue(V& dst, const V& src, const CloneContext& ctx) {
    FieldTraits<V>::Copy(dst, src, ctx);
}

// The saved form's values, without writing it out as text.
void HashJson(const json& j, StateHasher& hasher);
// Plain values go straight in; the rest as saved (references as paths, so the
// hash does not depend on where objects sit in memory).
template <class V>
void HashValue(const V& v, StateHasher& h) {
    if constexpr (std::is_same_v<V, bool>) h.AddBool(v);
    else if constexpr (std::is_integral_v<V> || std::is_enum_v<V>) h.AddInt(static_cast<std::int64_t>(v));
    else if constexpr (std::is_floating_point_v<V>) h.AddDouble(static_cast<double>(v));
    else if constexpr (std::is_same_v<V, std::string>) h.Add(v);
    else HashJson(SaveValue(v), h);
}

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class C, class V>
    TypeBuilder& Field(const char* name, V C::*member) {
        static_assert(std::is_base_of_v<C, T>, "field of another class");
        FieldInfo f;
        f.name = name;
        f.load = [member](void* obj, const json& j, LoadContext& ctx) {
            LoadValue(static_cast<T*>(obj)->*member, j, ctx);
        };
        f.save = [member](const void* obj) { return SaveValue(static_cast<const T*>(obj)->*member); };
        f.copy = [member](void* dst, const void* src, const CloneContext& ctx) {
            CopyValue(static_cast<T*>(dst)->*member, static_cast<const T*>(src)->*member, ctx);
        };
        f.hash = [member](const void* obj, StateHasher& h) { HashValue(static_cast<const T*>(obj)->*member, h); };
        Replace(std::move(f));
        return *this;
    }

    // The field described last is a preference: not in the state hash.
    TypeBuilder& NotHashed() {
        if (last_ < info_.fields.size()) info_.fields[last_].hashed = false;
        return *this;
    }
    // The component moves its object for show: the object's transform is not hashed.
    TypeBuilder& TransformNotHashed() {
        info_.transformHashed = false;
        return *this;
    }

    template <class C>
    TypeBuilder& Method(const char* name, void (C::*method)()) {
        MethodInfo m;
        m.name = name;
        m.call = [method](void* self, const MethodArg&) { (static_cast<T*>(self)->*method)(); };
        info_.methods.push_back(std::move(m));
        return *this;
    }
    template <class C, class A>
    TypeBuilder& Method(const char* name, void (C::*method)(A)) {
        using Arg = std::decay_t<A>;
        MethodInfo m;
        m.name = name;
        if constexpr (std::is_same_v<Arg, bool>) {
            m.argKind = MethodArg::Kind::Bool;
            m.call = [method](void* self, const MethodArg& a) { (static_cast<T*>(self)->*method)(a.b); };
        } else if constexpr (std::is_integral_v<Arg> || std::is_enum_v<Arg>) {
            m.argKind = MethodArg::Kind::Int;
            m.call = [method](void* self, const MethodArg& a) {
                (static_cast<T*>(self)->*method)(static_cast<Arg>(a.kind == MethodArg::Kind::Float ? static_cast<int>(a.f) : a.i));
            };
        } else if constexpr (std::is_floating_point_v<Arg>) {
            m.argKind = MethodArg::Kind::Float;
            m.call = [method](void* self, const MethodArg& a) {
                (static_cast<T*>(self)->*method)(static_cast<Arg>(a.kind == MethodArg::Kind::Int ? static_cast<float>(a.i) : a.f));
            };
        } else if constexpr (std::is_same_v<Arg, std::string>) {
            m.argKind = MethodArg::Kind::String;
            m.call = [method](void* self, const MethodArg& a) { (static_cast<T*>(self)->*method)(a.s); };
        } else {
            static_assert(sizeof(Arg) == 0, "bindable methods take nothing, bool, int, float or string");
        }
        info_.methods.push_back(std::move(m));
        return *this;
    }

private:
    void Replace(FieldInfo f) {
        for (size_t i = 0; i < info_.fields.size(); ++i)
            if (info_.fields[i].name == f.name) {
                info_.fields[i] = std::move(f);
                last_ = i;
                return;
            }
        last_ = info_.fields.size();
        info_.fields.push_back(std::move(f));
    }
    TypeInfo& info_;
    size_t last_ = static_cast<size_t>(-1);
};

namespace detail {

template <class T>
concept HasDescribe = requires(TypeBuilder<T>& b) { T::Describe(b); };

// Re-targets a base type's fields and methods at a derived type.
template <class T, class Base>
void InheritFrom(TypeInfo& info) {
    const TypeInfo& b = Base::StaticType();
    info.base = &b;
    info.transformHashed = b.transformHashed;
    for (const FieldInfo& bf : b.fields) {
        FieldInfo f;
        f.name = bf.name;
        f.hashed = bf.hashed;
        f.load = [l = bf.load](void* obj, const json& j, LoadContext& ctx) {
            l(static_cast<Base*>(static_cast<T*>(obj)), j, ctx);
        };
        f.save = [s = bf.save](const void* obj) { return s(static_cast<const Base*>(static_cast<const T*>(obj))); };
        f.copy = [c = bf.copy](void* dst, const void* src, const CloneContext& ctx) {
            c(static_cast<Base*>(static_cast<T*>(dst)), static_cast<const Base*>(static_cast<const T*>(src)), ctx);
        };
        f.hash = [hh = bf.hash](const void* obj, StateHasher& h) {
            hh(static_cast<const Base*>(static_cast<const T*>(obj)), h);
        };
        info.fields.push_back(std::move(f));
    }
    for (const MethodInfo& bm : b.methods) {
        MethodInfo m;
        m.name = bm.name;
        m.argKind = bm.argKind;
        m.call = [c = bm.call](void* self, const MethodArg& a) { c(static_cast<Base*>(static_cast<T*>(self)), a); };
        info.methods.push_back(std::move(m));
    }
}

// A compiler's path of a source file made relative to the project's src/
// folder (".../src/core/game_manager.cpp" -> "core/game_manager.cpp");
// a path outside src/ is kept whole.
std::string PathBelowSources(std::string_view path);

template <class T, class Base>
TypeInfo* BuildType(const char* name, TypeKind kind, const char* file) {
    auto* info = new TypeInfo();  // lives for the whole program
    info->name = name;
    info->kind = kind;
    info->file = PathBelowSources(file);
    if constexpr (!std::is_void_v<Base>) {
        if constexpr (requires { Base::StaticType(); }) InheritFrom<T, Base>(*info);
    }
    if constexpr (std::is_base_of_v<Component, T>) {
        info->castComponent = [](Component* c) -> void* { return static_cast<T*>(c); };
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            info->createComponent = []() -> Component* { return new T(); };
    }
    if constexpr (std::is_base_of_v<Asset, T>) {
        info->castAsset = [](Asset* a) -> void* { return static_cast<T*>(a); };
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            info->createAsset = []() -> Asset* { return new T(); };
    }
    if constexpr (HasDescribe<T>) {
        TypeBuilder<T> builder(*info);
        T::Describe(builder);
    }
    return info;
}

struct Registrar {
    explicit Registrar(const TypeInfo& type) { TypeRegistry::Add(&type); }
};

}  // namespace detail
}  // namespace engine

// In the class body of a component or asset.
#define SPROUT_COMPONENT(Class)                                                   \
public:                                                                           \
    static const ::engine::TypeInfo& StaticType();                                \
    const ::engine::TypeInfo& Type() const override { return StaticType(); }      \
                                                                                  \
private:
#define SPROUT_ASSET(Class) SPROUT_COMPONENT(Class)
// In the body of a plain data record (no virtual functions needed).
#define SPROUT_RECORD(Class)                       \
public:                                            \
    static const ::engine::TypeInfo& StaticType(); \
                                                   \
private:

#define SPROUT_DEFINE_TYPE_(Class, Base, Kind)                                                                  \
    const ::engine::TypeInfo& Class::StaticType() {                                                             \
        static const ::engine::TypeInfo* info = ::engine::detail::BuildType<Class, Base>(#Class, Kind, __FILE__); \
        return *info;                                                                                           \
    }

// In one .cpp file. Base is the parent class (engine::Component, engine::Asset or another).
#define SPROUT_REGISTER_COMPONENT(Class, Base)                             \
    SPROUT_DEFINE_TYPE_(Class, Base, ::engine::TypeKind::Component)        \
    static const ::engine::detail::Registrar sprout_registrar_##Class##_{Class::StaticType()};
#define SPROUT_REGISTER_ASSET(Class, Base)                              \
    SPROUT_DEFINE_TYPE_(Class, Base, ::engine::TypeKind::Asset)         \
    static const ::engine::detail::Registrar sprout_registrar_##Class##_{Class::StaticType()};
#define SPROUT_REGISTER_RECORD(Class) SPROUT_DEFINE_TYPE_(Class, void, ::engine::TypeKind::Record)
