/*
 * Ties a component to its owner object and to the Runtime. Name and transform are read through the
 * owner, while routines and delayed calls are handed to the Runtime under this component's
 * pointer. No timers are kept here, so stopping, cancelling and querying them go to the Runtime as
 * well.
 */
#include "engine/object/component.h"

#include "engine/base/log.h"
#include "engine/object/game_object.h"
#include "engine/object/type_info.h"
#include "engine/runtime/runtime.h"

namespace engine {

Component::~Component() = default;

const TypeInfo& Component::StaticType() {
    // Built on the first call and kept for the life of the program, so references to it stay
    // valid.
    static const TypeInfo* info = [] {
        auto* t = new TypeInfo();
        t->name = "Component";
        t->kind = TypeKind::Component;
        t->castComponent = [](Component* c) -> void* { return c; };
        return t;
    }();
    return *info;
}

// Needs an owner: the pointer is used unchecked, as in name().
Transform& Component::transform() const { return owner_->transform(); }

const std::string& Component::name() const { return owner_->name(); }

// Setting the same value again does nothing, so the Runtime hears only of real changes. The flag
// changes first, so the Runtime already sees the new value. With no current Runtime only the flag
// changes.
void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (Runtime* rt = Runtime::Current()) rt->OnComponentEnabledChanged(this);
}

bool Component::IsActiveAndEnabled() const {
    // Something waiting for its end-of-frame destruction gets no more frame calls.
    return enabled_ && owner_ && owner_->activeInHierarchy() && !IsDestroying() && !owner_->IsDestroying();
}

RoutineHandle Component::StartRoutine(Routine routine) { return Runtime::Get().StartRoutine(this, std::move(routine)); }
void Component::StopRoutine(RoutineHandle handle) { Runtime::Get().StopRoutine(handle); }
void Component::StopAllRoutines() { Runtime::Get().StopRoutines(this); }

void Component::Invoke(std::function<void()> fn, float delaySeconds, std::string_view tag) {
    Runtime::Get().AddDelayedCall(this, std::move(fn), delaySeconds, std::string(tag));
}

void Component::Invoke(std::string_view methodName, float delaySeconds) {
    const TypeInfo& type = Type();
    if (!type.FindMethod(methodName)) {
        log::Error("Invoke: " + type.name + " on \"" + name() + "\" has no method \"" + std::string(methodName) + "\"");
        return;
    }
    // The delayed call needs its own copy of the name, as the caller's view may be gone when it
    // fires. The name is also the tag, so CancelInvoke("StartScroll") finds this call.
    std::string m(methodName);
    Runtime::Get().AddDelayedCall(this, [this, m] { Type().CallMethod(this, m, {}); }, delaySeconds, m);
}

void Component::CancelInvoke(std::string_view tagOrMethod) { Runtime::Get().CancelDelayedCalls(this, tagOrMethod); }
void Component::CancelInvoke() { Runtime::Get().CancelDelayedCalls(this, {}); }
bool Component::IsInvoking(std::string_view tagOrMethod) const {
    return Runtime::Get().HasDelayedCall(this, tagOrMethod);
}

}  // namespace engine
