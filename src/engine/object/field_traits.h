/*
 * Gives each type of setting a Load, Save and Copy, picked at compile time from the field's type.
 * A JSON value of the wrong kind is reported through ctx.Error and the setting keeps what it had.
 * Lists and records call the traits of their parts, and lists extend ctx.fieldPath so that errors
 * name the exact element. References to scene objects are only queued in ctx.pending during Load,
 * so the loaded data must stay at the same address until that queue has run. Copy passes a
 * CloneContext down, which references use to find their new target.
 */
#pragma once
// How each kind of setting loads from data, saves and copies. Include this in
// any header whose Describe() lists fields.
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/base/math.h"
#include "engine/object/game_object.h"
#include "engine/object/type_info.h"
#include "engine/scene/asset.h"
#include "engine/scene/template.h"

namespace engine {

// Optional names for an enumeration, so data may say "Fog" instead of 1:
//   template <> struct EnumNames<LoadingScreenType> {
//       static constexpr std::array names{"Fade", "Fog", "Nuke", "Train"}; };
template <class E>
struct EnumNames;

// EnumNames has no general definition, so this is false for an enumeration without a
// specialisation, and the code that handles names is then left out at compile time.
template <class E>
concept NamedEnum = requires { EnumNames<E>::names; };

template <>
struct FieldTraits<bool> {
    // Whole numbers count as booleans, 0 being false and anything else true. A number with a
    // decimal point, even 1.0, is an error.
    static void Load(bool& v, const json& j, LoadContext& ctx) {
        if (j.is_boolean()) v = j.get<bool>();
        else if (j.is_number_integer()) v = j.get<long long>() != 0;
        else ctx.Error("expected a boolean");
    }
    static json Save(bool v) { return v; }
    static void Copy(bool& d, const bool& s, const CloneContext&) { d = s; }
};

template <class V>
struct FieldTraits<V, std::enable_if_t<std::is_integral_v<V> && !std::is_same_v<V, bool>>> {
    // Accepts a float without a fraction: 3.0 loads as 3, while 3.5 is an error. The value is cast
    // to V, so the data must stay within V's range.
    static void Load(V& v, const json& j, LoadContext& ctx) {
        if (j.is_number_integer() || j.is_number_unsigned()) v = static_cast<V>(j.get<long long>());
        else if (j.is_number_float() && std::floor(j.get<double>()) == j.get<double>()) v = static_cast<V>(j.get<double>());
        else ctx.Error("expected an integer");
    }
    static json Save(V v) { return v; }
    static void Copy(V& d, const V& s, const CloneContext&) { d = s; }
};

template <class V>
struct FieldTraits<V, std::enable_if_t<std::is_floating_point_v<V>>> {
    static void Load(V& v, const json& j, LoadContext& ctx) {
        if (j.is_number()) v = static_cast<V>(j.get<double>());
        else ctx.Error("expected a number");
    }
    // JSON has no infinity or NaN, so those are written as null.
    static json Save(V v) { return std::isfinite(v) ? json(v) : json(nullptr); }
    static void Copy(V& d, const V& s, const CloneContext&) { d = s; }
};

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void Load(E& v, const json& j, LoadContext& ctx) {
        // A number is cast as it is and not compared with the names, so values without a name can
        // be loaded too.
        if (j.is_number_integer()) {
            v = static_cast<E>(j.get<int>());
            return;
        }
        if constexpr (NamedEnum<E>) {
            if (j.is_string()) {
                const auto& names = EnumNames<E>::names;
                for (size_t i = 0; i < names.size(); ++i)
                    if (j.get<std::string>() == names[i]) {
                        // The position in the names array is the value, so the names must follow
                        // the enumerators in order from 0. With {"Fade", "Fog"}, "Fog" gives 1.
                        v = static_cast<E>(i);
                        return;
                    }
                ctx.Error("unknown value \"" + j.get<std::string>() + "\"");
                return;
            }
        }
        ctx.Error("expected an enumeration value");
    }
    static json Save(E v) {
        if constexpr (NamedEnum<E>) {
            // A negative value turns into a huge index here, fails the range test and is saved as
            // a plain number, as is a value past the last name.
            auto i = static_cast<size_t>(v);
            if (i < EnumNames<E>::names.size()) return EnumNames<E>::names[i];
        }
        return static_cast<int>(v);
    }
    static void Copy(E& d, const E& s, const CloneContext&) { d = s; }
};

template <>
struct FieldTraits<std::string> {
    static void Load(std::string& v, const json& j, LoadContext& ctx) {
        if (j.is_string()) v = j.get<std::string>();
        else if (j.is_null()) v.clear();
        else ctx.Error("expected a string");
    }
    static json Save(const std::string& v) { return v; }
    static void Copy(std::string& d, const std::string& s, const CloneContext&) { d = s; }
};

namespace detail {
// Takes either a list of minCount to maxCount numbers or an object with x, y, z and w keys. `out`
// must have room for maxCount floats and hold the defaults beforehand, since some may be left
// unwritten.
bool LoadFloats(const json& j, float* out, int minCount, int maxCount, LoadContext& ctx);
}

template <>
struct FieldTraits<Vec2> {
    static void Load(Vec2& v, const json& j, LoadContext& ctx) {
        // The current values are the defaults, so {"x": 5} moves x and keeps y.
        float f[2] = {v.x, v.y};
        if (detail::LoadFloats(j, f, 2, 2, ctx)) v = {f[0], f[1]};
    }
    static json Save(Vec2 v) { return json::array({v.x, v.y}); }
    static void Copy(Vec2& d, const Vec2& s, const CloneContext&) { d = s; }
};

template <>
struct FieldTraits<Vec3> {
    static void Load(Vec3& v, const json& j, LoadContext& ctx) {
        // z starts at 0 rather than its old value, so [1, 2] loads as (1, 2, 0). An object without
        // "z" resets it in the same way.
        float f[3] = {v.x, v.y, 0};
        if (detail::LoadFloats(j, f, 2, 3, ctx)) v = {f[0], f[1], f[2]};
    }
    static json Save(Vec3 v) { return json::array({v.x, v.y, v.z}); }
    static void Copy(Vec3& d, const Vec3& s, const CloneContext&) { d = s; }
};

template <>
struct FieldTraits<Color> {
    // [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
    static void Load(Color& v, const json& j, LoadContext& ctx);
    static json Save(Color v) { return json::array({v.r, v.g, v.b, v.a}); }
    static void Copy(Color& d, const Color& s, const CloneContext&) { d = s; }
};

template <>
struct FieldTraits<Rect> {
    static void Load(Rect& v, const json& j, LoadContext& ctx) {
        // The list order is x, y, width, height, and all four numbers are required.
        float f[4] = {v.x, v.y, v.width, v.height};
        if (detail::LoadFloats(j, f, 4, 4, ctx)) v = {f[0], f[1], f[2], f[3]};
    }
    static json Save(Rect v) { return json::array({v.x, v.y, v.width, v.height}); }
    static void Copy(Rect& d, const Rect& s, const CloneContext&) { d = s; }
};

template <class V>
struct FieldTraits<std::vector<V>> {
    static void Load(std::vector<V>& v, const json& j, LoadContext& ctx) {
        if (!j.is_array()) {
            ctx.Error("expected a list");
            return;
        }
        // Clearing first makes every element start from its default, so nothing from the old list
        // shows through where the data leaves a field out.
        v.clear();
        // The full size is set before any element loads, because a Ref inside an element queues a
        // pointer to itself. Adding elements one by one could move them and break that pointer.
        v.resize(j.size());
        std::string base = ctx.fieldPath;
        for (size_t i = 0; i < j.size(); ++i) {
            // For a field "doors" the third element reports its errors as "doors[2]", and nested
            // lists add a further index. The base path is put back after the loop for the fields
            // that follow.
            ctx.fieldPath = base + "[" + std::to_string(i) + "]";
            FieldTraits<V>::Load(v[i], j[i], ctx);
        }
        ctx.fieldPath = base;
    }
    static json Save(const std::vector<V>& v) {
        json a = json::array();
        for (const V& e : v) a.push_back(FieldTraits<V>::Save(e));
        return a;
    }
    static void Copy(std::vector<V>& d, const std::vector<V>& s, const CloneContext& ctx) {
        d.resize(s.size());
        // Elements are copied through their own traits rather than by assigning the list, so
        // references inside them are remapped too.
        for (size_t i = 0; i < s.size(); ++i) FieldTraits<V>::Copy(d[i], s[i], ctx);
    }
};

// References to scene objects: a path string, resolved once the file's tree exists.
template <class T>
struct FieldTraits<Ref<T>> {
    // Null or an empty path clears the reference at once. Any other path waits in ctx.pending, as
    // the object it names may not have been created yet; until then the reference keeps its
    // earlier value.
    static void Load(Ref<T>& v, const json& j, LoadContext& ctx) {
        if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
            v = nullptr;
            return;
        }
        if (!j.is_string()) {
            ctx.Error("expected an object path");
            return;
        }
        // Both this address and ctx are used when the queue runs, so neither the reference nor the
        // context may move or be destroyed before then.
        Ref<T>* slot = &v;
        std::string path = j.get<std::string>();
        GameObject* from = ctx.self;
        std::string where = ctx.fieldPath, object = ctx.objectPath;
        // The path, the starting object and the error location are captured by value because ctx
        // will have moved on to other fields by then.
        ctx.pending.push_back([slot, path, from, where, object, &ctx]() {
            GameObject* go = ctx.ResolvePath(path, from);
            // The field's own location is swapped in so that errors name the place the path was
            // written, then the previous one is restored.
            std::string savedField = ctx.fieldPath, savedObject = ctx.objectPath;
            ctx.fieldPath = where;
            ctx.objectPath = object;
            if (!go) {
                ctx.Error("no object at \"" + path + "\"");
            } else if constexpr (std::is_same_v<T, GameObject>) {
                *slot = go;
            } else {
                // An object without the component gives an error and a null reference, whereas a
                // path that leads nowhere leaves the reference unchanged.
                T* c = go->GetComponent<T>();
                if (!c) ctx.Error("object \"" + path + "\" has no " + T::StaticType().name);
                *slot = c;
            }
            ctx.fieldPath = savedField;
            ctx.objectPath = savedObject;
        });
    }
    // A component is saved as the path of its object, and Load finds it there again by type. A
    // target that no longer resolves is saved as null.
    static json Save(const Ref<T>& v) {
        T* p = v.Get();
        if (!p) return nullptr;
        if constexpr (std::is_same_v<T, GameObject>) return p->Path();
        else return p->gameObject() ? json(p->gameObject()->Path()) : json(nullptr);
    }
    // Does not simply take over the source's target: the clone context decides which object the
    // copy refers to.
    static void Copy(Ref<T>& d, const Ref<T>& s, const CloneContext& ctx) { d = ctx.Remap(s.Get()); }
};

// References to data assets, by name or path.
template <class T>
struct FieldTraits<const T*, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
    static void Load(const T*& v, const json& j, LoadContext& ctx) {
        if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
            v = nullptr;
            return;
        }
        if (!j.is_string()) {
            ctx.Error("expected an asset name");
            return;
        }
        // An unknown name sets the reference to null as well as reporting the error.
        v = Assets::Get<T>(j.get<std::string>());
        if (!v) ctx.Error("no " + T::StaticType().name + " asset named \"" + j.get<std::string>() + "\"");
    }
    static json Save(const T* v) { return v ? json(v->Path()) : json(nullptr); }
    // Only the pointer is copied, so the copy and its source share one asset.
    static void Copy(const T*& d, const T* const& s, const CloneContext&) { d = s; }
};

// References to templates, by name.
template <>
struct FieldTraits<const Template*> {
    static void Load(const Template*& v, const json& j, LoadContext& ctx);
    static json Save(const Template* v) { return v ? json(v->name()) : json(nullptr); }
    static void Copy(const Template*& d, const Template* const& s, const CloneContext&) { d = s; }
};

// Plain data records (a struct with SPROUT_RECORD and Describe).
template <class R>
struct FieldTraits<R, std::enable_if_t<std::is_class_v<R> && requires { R::StaticType(); } &&
                                       !std::is_base_of_v<Component, R> && !std::is_base_of_v<Asset, R>>> {
    static void Load(R& v, const json& j, LoadContext& ctx) {
        // Checked here so that LoadFields is given nothing but an object; any other value leaves
        // the whole record as it was.
        if (!j.is_object()) {
            ctx.Error("expected an object");
            return;
        }
        R::StaticType().LoadFields(&v, j, ctx);
    }
    static json Save(const R& v) {
        json o = json::object();
        // Goes by the type's field list, as Copy does, so a member not listed there is neither
        // saved nor copied.
        for (const FieldInfo& f : R::StaticType().fields) o[f.name] = f.save(&v);
        return o;
    }
    static void Copy(R& d, const R& s, const CloneContext& ctx) {
        // Copying field by field passes ctx on, which lets references inside the record be
        // remapped. A plain assignment would leave them pointing at the source's objects.
        for (const FieldInfo& f : R::StaticType().fields) f.copy(&d, &s, ctx);
    }
};

}  // namespace engine
