#pragma once
// Link<I>: a reference to whatever implements interface I, reading as absent
// once the implementing object (normally a component) is destroyed, for
// example when its scene unloads. An implementation that is not an engine
// object (a test stand-in) counts as present until the link is reset.
#include "engine/object/handle.h"
#include "engine/object/object.h"

namespace core::base {

template <class I>
class Link {
public:
    Link() = default;
    Link(I* target) { Set(target); }

    void Set(I* target) {
        target_ = target;
        const engine::Object* object = target ? dynamic_cast<const engine::Object*>(target) : nullptr;
        tracked_ = object != nullptr;
        id_ = object ? object->Id() : engine::ObjectId{};
    }
    void Reset() { Set(nullptr); }

    I* Get() const {
        if (!target_) return nullptr;
        if (tracked_ && !engine::HandleTable::Resolve(id_)) return nullptr;
        return target_;
    }
    I* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }

private:
    I* target_ = nullptr;
    engine::ObjectId id_;
    bool tracked_ = false;
};

}  // namespace core::base
