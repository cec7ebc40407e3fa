/*
 * Runs, loads, saves and copies calls that name a component and a method as text. Load checks both
 * names against the type registry and leaves the target to the Ref loader, which fills it in
 * later. Invoke looks the component up again on each raise, so a target that has gone or changed
 * is skipped or logged, and the remaining calls still run.
 */
#include "engine/object/event_list.h"

#include "engine/base/log.h"

namespace engine {

void EventList::Invoke() {
    // The size is read again on each pass, so a bound call appended by a listener runs in this
    // same raise.
    for (size_t i = 0; i < bound_.size(); ++i) {
        BoundCall call = bound_[i];  // a listener may change the list
        GameObject* go = call.target.Get();
        if (!go) continue;  // its object is gone
        Component* c = go->GetComponent(call.component);
        if (!c) {
            log::Warning("event: \"" + go->name() + "\" has no " + call.component + " for " + call.method);
            continue;
        }
        if (!c->Type().CallMethod(c, call.method, call.arg))
            log::Warning("event: " + call.component + " has no method " + call.method);
    }
    // Listeners added by code run after all the bound ones.
    runtime_.Invoke();
}

void FieldTraits<EventList>::Load(EventList& v, const json& j, LoadContext& ctx) {
    if (!j.is_array()) {
        ctx.Error("expected a list of calls");
        return;
    }
    v.bound_.clear();
    // Sized once before the loop because the Ref loader keeps a pointer to each call's target
    // until paths are resolved. Growing the list later would leave those pointers dangling.
    v.bound_.resize(j.size());
    std::string base = ctx.fieldPath;
    for (size_t i = 0; i < j.size(); ++i) {
        ctx.fieldPath = base + "[" + std::to_string(i) + "]";
        const json& e = j[i];
        if (!e.is_object() || !e.contains("component") || !e.contains("method") || !e["component"].is_string() ||
            !e["method"].is_string()) {
            ctx.Error("a call needs \"component\" and \"method\"");
            // The entry stays in the list with empty names, so later entries keep their index.
            continue;
        }
        BoundCall& call = v.bound_[i];
        call.component = e["component"].get<std::string>();
        call.method = e["method"].get<std::string>();
        if (e.contains("arg")) call.arg = MethodArg::FromJson(e["arg"]);
        const TypeInfo* t = TypeRegistry::Find(call.component);
        // A wrong name is reported but the call is kept, and its target is still loaded.
        if (!t) ctx.Error("unknown component type \"" + call.component + "\"");
        else if (!t->FindMethod(call.method)) ctx.Error(call.component + " has no method \"" + call.method + "\"");
        // Without a target the call goes to ".", the path a scene file uses for its own object.
        json target = e.contains("target") ? e["target"] : json(".");
        FieldTraits<Ref<GameObject>>::Load(call.target, target, ctx);
    }
    ctx.fieldPath = base;
}

json FieldTraits<EventList>::Save(const EventList& v) {
    json a = json::array();
    for (const BoundCall& c : v.bound_) {
        json e = {{"target", FieldTraits<Ref<GameObject>>::Save(c.target)}, {"component", c.component}, {"method", c.method}};
        a.push_back(e);
    }
    return a;
}

void FieldTraits<EventList>::Copy(EventList& d, const EventList& s, const CloneContext& ctx) {
    d.bound_ = s.bound_;
    // The plain copy above still points at the source's targets, so each one is passed through the
    // clone context. Listeners added by code are not copied.
    for (BoundCall& c : d.bound_) c.target = ctx.Remap(c.target.Get());
}

}  // namespace engine
