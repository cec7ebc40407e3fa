#pragma once
// Scene-bound event lists: listeners written in scene or template data as
// calls of a component's registered method, plus listeners added by code.
//   "onAttack": [{"target": ".", "component": "EnemyBase", "method": "Cooldown"},
//                {"target": "Door", "component": "DoorController", "method": "Open", "arg": 2}]
#include <string>
#include <vector>

#include "engine/object/event.h"
#include "engine/object/field_traits.h"

namespace engine {

struct BoundCall {
    Ref<GameObject> target;
    std::string component;
    std::string method;
    MethodArg arg;
};

class EventList {
public:
    void Invoke();
    // Listeners bound in data (whether or not their targets still exist).
    int BoundCount() const { return static_cast<int>(bound_.size()); }
    int ListenerCount() const { return BoundCount() + runtime_.Count(); }
    ListenerToken AddListener(std::function<void()> fn, const Object* owner = nullptr) {
        return runtime_.Add(std::move(fn), owner);
    }
    void RemoveListener(ListenerToken t) { runtime_.Remove(t); }
    void AddBound(BoundCall call) { bound_.push_back(std::move(call)); }
    const std::vector<BoundCall>& Bound() const { return bound_; }

private:
    friend struct FieldTraits<EventList>;
    std::vector<BoundCall> bound_;
    Event<> runtime_;
};

template <>
struct FieldTraits<EventList> {
    static void Load(EventList& v, const json& j, LoadContext& ctx);
    static json Save(const EventList& v);
    static void Copy(EventList& d, const EventList& s, const CloneContext& ctx);
};

}  // namespace engine
