#pragma once
// Delivering an event to the handlers of an object (see event_handlers.h).
// Only enabled components of active objects take events.
#include "engine/object/game_object.h"
#include "engine/ui/event_handlers.h"

namespace engine::ui {

template <class Handler>
bool HasHandler(const GameObject* go) {
    if (!go || !go->activeInHierarchy()) return false;
    for (const auto& c : go->components())
        if (!c->IsDestroying() && c->IsActiveAndEnabled() && dynamic_cast<Handler*>(c.get())) return true;
    return false;
}

// Calls `fn(handler)` on every handler of the object; true when there was one.
template <class Handler, class Fn>
bool Execute(GameObject* go, Fn&& fn) {
    if (!go || !go->activeInHierarchy()) return false;
    bool any = false;
    // By index: a handler may add components to its object.
    for (size_t i = 0; i < go->components().size(); ++i) {
        Component* c = go->components()[i].get();
        if (c->IsDestroying() || !c->IsActiveAndEnabled()) continue;
        if (auto* h = dynamic_cast<Handler*>(c)) {
            fn(*h);
            any = true;
        }
    }
    return any;
}

// The object itself or its nearest parent that has the handler; null when none.
template <class Handler>
GameObject* FindHandlerUpwards(GameObject* go) {
    for (GameObject* g = go; g; g = g->parent())
        if (HasHandler<Handler>(g)) return g;
    return nullptr;
}

// Delivers to the nearest object (itself or a parent) with the handler and returns it.
template <class Handler, class Fn>
GameObject* ExecuteUpwards(GameObject* go, Fn&& fn) {
    GameObject* target = FindHandlerUpwards<Handler>(go);
    if (target) Execute<Handler>(target, fn);
    return target;
}

}  // namespace engine::ui
