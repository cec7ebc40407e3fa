#pragma once
// Seams: how a module calls into a module built after it in the module order.
// The interface is declared early, in core/seams/ (one header per providing
// module); the later module's component implements it. Until it does, every
// call through the seam answers "nothing happening".
//
// Two kinds, each declared once next to its interface:
//   SPROUT_SEAM(I, "provider/module", "Implementer")   (I names core::seams::I)
//       one slot for the whole game, holding the single live implementation
//       (a manager, or a scene component that a manager forwards to). The
//       implementer calls Seam<I>::Connect(this) when it wakes; the slot reads
//       empty once that object is destroyed (its scene unloaded).
//   SPROUT_OBJECT_SEAM(I, "provider/module", "Implementer")
//       an interface looked up on a given object: FindOn<I>(object) returns
//       the first of the object's own components implementing it.
// and registered in the seams module's .cpp with SPROUT_REGISTER_SEAM(I), so
// Seams::All() lists every seam for the wiring test.
#include <string_view>
#include <vector>

#include "core/base/link.h"
#include "engine/object/component.h"
#include "engine/object/game_object.h"

namespace core::base {

enum class SeamKind { Slot, Object };

struct SeamInfo {
    std::string_view name;         // the interface
    std::string_view provider;     // the module that implements it, e.g. "train/run"
    std::string_view implementer;  // the type that implements it, e.g. "TrainManager"
    SeamKind kind = SeamKind::Slot;
    bool (*connected)() = nullptr;                                 // slots: a live implementation is connected
    void (*disconnect)() = nullptr;                                // slots: empties the slot (tests)
    bool (*implementedBy)(const engine::Component& c) = nullptr;   // object seams: `c` implements it
};

// Every registered seam, in registration order.
class Seams {
public:
    static const std::vector<const SeamInfo*>& All() { return List(); }
    // Null when no seam has that interface name.
    static const SeamInfo* Find(std::string_view name) {
        for (const SeamInfo* s : List())
            if (s->name == name) return s;
        return nullptr;
    }
    static bool Add(const SeamInfo* seam) {
        List().push_back(seam);
        return true;
    }

private:
    static std::vector<const SeamInfo*>& List() {
        static std::vector<const SeamInfo*> list;
        return list;
    }
};

// Specialised for each interface by SPROUT_SEAM / SPROUT_OBJECT_SEAM.
template <class I>
struct SeamTraits;

// The slot of a SPROUT_SEAM interface.
template <class I>
class Seam {
    static_assert(SeamTraits<I>::kind == SeamKind::Slot, "FindOn<I>(object) looks up object seams");

public:
    static void Connect(I* implementation) { Slot().Set(implementation); }
    // Empties the slot only when `implementation` is the one connected.
    static void Disconnect(const I* implementation) {
        if (Slot().Get() == implementation) Slot().Reset();
    }
    static void Reset() { Slot().Reset(); }
    // The connected implementation, or null.
    static I* Get() { return Slot().Get(); }
    static bool IsConnected() { return Slot().Get() != nullptr; }
    static constexpr std::string_view Name() { return SeamTraits<I>::name; }

private:
    static Link<I>& Slot() {
        static Link<I> slot;
        return slot;
    }
};

// The first component on `object` (its own components only) implementing I; null for none.
template <class I, class Obj>
I* FindOn(Obj* object) {
    static_assert(SeamTraits<I>::kind == SeamKind::Object, "Seam<I>::Get() reads slot seams");
    if (!object) return nullptr;
    for (const auto& c : object->components())
        if (I* i = dynamic_cast<I*>(c.get())) return i;
    return nullptr;
}

namespace detail {
template <class I>
const SeamInfo* MakeSeamInfo() {
    static SeamInfo info = [] {
        SeamInfo s;
        s.name = SeamTraits<I>::name;
        s.provider = SeamTraits<I>::provider;
        s.implementer = SeamTraits<I>::implementer;
        s.kind = SeamTraits<I>::kind;
        if constexpr (SeamTraits<I>::kind == SeamKind::Slot) {
            s.connected = [] { return Seam<I>::IsConnected(); };
            s.disconnect = [] { Seam<I>::Reset(); };
        } else {
            s.implementedBy = [](const engine::Component& c) { return dynamic_cast<const I*>(&c) != nullptr; };
        }
        return s;
    }();
    return &info;
}
}  // namespace detail

}  // namespace core::base

#define SPROUT_SEAM_TRAITS_(Interface, Provider, Implementer, Kind)            \
    template <>                                                                \
    struct core::base::SeamTraits<core::seams::Interface> {                                 \
        static constexpr std::string_view name = #Interface;                   \
        static constexpr std::string_view provider = Provider;                 \
        static constexpr std::string_view implementer = Implementer;           \
        static constexpr core::base::SeamKind kind = core::base::SeamKind::Kind; \
    };

// At global scope, after the interface; seam interfaces live in core::seams.
#define SPROUT_SEAM(Interface, Provider, Implementer) SPROUT_SEAM_TRAITS_(Interface, Provider, Implementer, Slot)
#define SPROUT_OBJECT_SEAM(Interface, Provider, Implementer) \
    SPROUT_SEAM_TRAITS_(Interface, Provider, Implementer, Object)
// In one .cpp of the seams module.
#define SPROUT_REGISTER_SEAM(Interface)                                  \
    static const bool sprout_seam_registered_##Interface##_ =            \
        ::core::base::Seams::Add(::core::base::detail::MakeSeamInfo<::core::seams::Interface>());
