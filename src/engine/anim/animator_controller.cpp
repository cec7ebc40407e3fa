/*
 * Turns an authored state machine from JSON into index-linked tables and back. The FieldTraits
 * loaders read parameters, states and transitions with their links still as names; OnLoaded then
 * resolves the names to indices, sorts usable transitions into per-state and any-state lists, and
 * maps clip tracks to shared bindings. The name indexes must be built first, because the later
 * steps look names up in them. The lists hold positions in `transitions`, so a dropped transition
 * stays in that vector and is just not listed. Saving writes the names, not the resolved indices.
 */
#include "engine/anim/animator_controller.h"

#include <algorithm>
#include <map>

#include "engine/base/log.h"

namespace engine::anim {

namespace {

// The cast serves as an array index, so the names must be listed in the order of the enum's
// values.
const char* TypeName(ParameterType t) { return EnumNames<ParameterType>::names[static_cast<size_t>(t)]; }

// Equality is accepted for Int only, so a Float with Equals is refused while Greater and Less
// pass. A Trigger is treated like a Bool and passes with both If and IfNot.
bool ModeFits(ConditionMode mode, ParameterType type) {
    switch (mode) {
        case ConditionMode::If:
        case ConditionMode::IfNot: return type == ParameterType::Bool || type == ParameterType::Trigger;
        case ConditionMode::Greater:
        case ConditionMode::Less: return type == ParameterType::Float || type == ParameterType::Int;
        case ConditionMode::Equals:
        case ConditionMode::NotEqual: return type == ParameterType::Int;
    }
    return false;
}

}  // namespace

// The index takes a string_view directly, so no temporary string is built. It is filled by
// OnLoaded; before that every name gives -1.
int AnimatorController::FindParameter(std::string_view name) const {
    auto it = parameterIndex_.find(name);
    return it == parameterIndex_.end() ? -1 : it->second;
}

int AnimatorController::FindState(std::string_view name) const {
    auto it = stateIndex_.find(name);
    return it == stateIndex_.end() ? -1 : it->second;
}

// insert() reports true only for a text not seen before. OnLoaded does not clear the set, so a
// message already logged stays quiet after this object is loaded again.
void AnimatorController::WarnOnce(const std::string& message) const {
    if (warned_.insert(message).second) log::Warning(message);
}

// Derived lists are cleared and rebuilt, so running this again on the same data gives the same
// tables instead of doubled entries.
void AnimatorController::OnLoaded() {
    const std::string where = "animator controller \"" + Path() + "\": ";
    parameterIndex_.clear();
    stateIndex_.clear();
    anyStateTransitions.clear();
    bindings.clear();

    // emplace leaves an existing entry alone, which is how the first declaration wins. With
    // parameters A, B, A the index holds A=0 and B=1; the third stays in the vector, so positions
    // still match, but no name leads to it.
    for (size_t i = 0; i < parameters.size(); ++i)
        if (!parameterIndex_.emplace(parameters[i].name, static_cast<int>(i)).second)
            log::Error(where + "parameter \"" + parameters[i].name + "\" is declared twice; the first counts");
    for (size_t i = 0; i < states.size(); ++i)
        if (!stateIndex_.emplace(states[i].name, static_cast<int>(i)).second)
            log::Error(where + "state \"" + states[i].name + "\" is declared twice; the first counts");
    if (states.empty()) log::Error(where + "has no states");

    // This also stands when there are no states at all, so the index means something only if
    // `states` is not empty.
    defaultStateIndex = 0;
    if (!defaultState.empty()) {
        int s = FindState(defaultState);
        if (s < 0) log::Error(where + "default state \"" + defaultState + "\" does not exist; the first state is used");
        else defaultStateIndex = s;
    }

    for (AnimatorState& st : states) {
        st.transitions.clear();
        // A speed parameter that is missing or not a Float costs only the parameter: the state is
        // kept and this stays -1.
        st.speedParameter = -1;
        if (!st.speedParameterName.empty()) {
            int p = FindParameter(st.speedParameterName);
            if (p < 0 || parameters[p].type != ParameterType::Float)
                log::Error(where + "state \"" + st.name + "\": speed parameter \"" + st.speedParameterName +
                           "\" is not a float parameter");
            else st.speedParameter = p;
        }
    }

    for (size_t ti = 0; ti < transitions.size(); ++ti) {
        AnimatorTransition& tr = transitions[ti];
        std::string what = where + "transition " + std::to_string(ti) + " (" + tr.fromName + " -> " + tr.toName + "): ";
        // Checks go on after a failure, so one load logs all the problems of a transition, not
        // just the first.
        bool ok = true;
        tr.from = -1;
        if (tr.fromName != "*") {
            tr.from = FindState(tr.fromName);
            if (tr.from < 0) {
                log::Error(what + "no state \"" + tr.fromName + "\"; transition dropped");
                ok = false;
            }
        }
        tr.to = FindState(tr.toName);
        if (tr.to < 0) {
            log::Error(what + "no state \"" + tr.toName + "\"; transition dropped");
            ok = false;
        }
        for (AnimatorCondition& c : tr.conditions) {
            c.parameter = FindParameter(c.parameterName);
            if (c.parameter < 0) {
                log::Error(what + "no parameter \"" + c.parameterName + "\"; transition dropped");
                ok = false;
            } else if (!ModeFits(c.mode, parameters[c.parameter].type)) {
                log::Error(what + "mode " + EnumNames<ConditionMode>::names[static_cast<size_t>(c.mode)] +
                           " does not fit the " + TypeName(parameters[c.parameter].type) + " parameter \"" +
                           c.parameterName + "\"; transition dropped");
                ok = false;
            }
        }
        if (tr.conditions.empty() && !tr.hasExitTime) {
            log::Error(what + "has neither conditions nor an exit time; transition dropped");
            ok = false;
        }
        // This must come before the sorting below. A `from` of -1 means both "any state" and "name
        // not found", so without the check a misspelt source state would turn into an any-state
        // transition.
        if (!ok) continue;
        // Indices are appended in file order, and that order is what gives earlier transitions
        // precedence within a list.
        if (tr.from < 0) anyStateTransitions.push_back(static_cast<int>(ti));
        else states[tr.from].transitions.push_back(static_cast<int>(ti));
    }

    // One binding per distinct path, shared by the states that key it.
    std::map<std::string, int> byPath;
    maxTracksPerState = 0;
    for (AnimatorState& st : states) {
        st.trackBinding.clear();
        if (!st.clip) continue;
        // Invalid tracks are counted too, so this is an upper bound on the tracks of a state that
        // can be bound.
        maxTracksPerState = std::max(maxTracksPerState, st.clip->tracks.size());
        for (const AnimationTrack& track : st.clip->tracks) {
            if (!track.valid) {
                // The placeholder keeps trackBinding parallel to the clip's tracks; skipping it
                // would shift every later track onto the wrong binding.
                st.trackBinding.push_back(-1);
                continue;
            }
            // A new path gets the next free binding index and a known path returns its old one. If
            // the first state keys x and y and the second keys y and z, their trackBinding lists
            // are {0, 1} and {1, 2}, with three bindings in all.
            auto [it, inserted] = byPath.emplace(track.path, static_cast<int>(bindings.size()));
            // This points into the clip's own track vector, so the clip must stay alive and its
            // tracks unmoved for as long as the binding is used.
            if (inserted) bindings.push_back({&track});
            st.trackBinding.push_back(it->second);
        }
    }
    // The inverse table needs a second pass, since the number of bindings is known only after all
    // states have been visited. In the example above the second state gets {-1, 0, 1}. If a clip
    // keys one path twice, the later track is the one found here.
    for (AnimatorState& st : states) {
        st.trackForBinding.assign(bindings.size(), -1);
        for (size_t t = 0; t < st.trackBinding.size(); ++t)
            if (st.trackBinding[t] >= 0) st.trackForBinding[st.trackBinding[t]] = static_cast<int>(t);
    }
}

// Only authored members are described; the resolved ones are left out because OnLoaded derives
// them again.
void AnimatorController::Describe(TypeBuilder<AnimatorController>& t) {
    t.Field("parameters", &AnimatorController::parameters)
        .Field("states", &AnimatorController::states)
        .Field("transitions", &AnimatorController::transitions)
        .Field("defaultState", &AnimatorController::defaultState);
}

SPROUT_REGISTER_ASSET(AnimatorController, ::engine::Asset)

}  // namespace engine::anim

namespace engine {

namespace {

// Reports members of `j` that are not in `known`.
void CheckKeys(const json& j, std::initializer_list<const char*> known, const char* what, LoadContext& ctx) {
    // An unknown member is reported but does not stop the load, so the members that are known
    // still take effect.
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool found = false;
        for (const char* k : known) found = found || it.key() == k;
        if (!found) ctx.Error(std::string("unknown member \"") + it.key() + "\" of " + what);
    }
}

template <class V>
void LoadMember(const json& j, const char* key, V& out, LoadContext& ctx) {
    // A missing key leaves `out` as it was, which is how the defaults in the structs survive.
    if (!j.contains(key)) return;
    std::string base = ctx.fieldPath;
    // The path is extended while the value loads, so errors raised inside name the nested member,
    // and then restored for the next sibling.
    ctx.fieldPath = base + "." + key;
    LoadValue(out, j[key], ctx);
    ctx.fieldPath = base;
}

}  // namespace

void FieldTraits<anim::AnimatorParameter>::Load(anim::AnimatorParameter& v, const json& j, LoadContext& ctx) {
    using namespace anim;
    // Resetting first means an element that is loaded again keeps nothing from before. If the
    // shape is refused, it stays at the defaults with an empty name.
    v = AnimatorParameter{};
    if (!j.is_object() || !j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty()) {
        ctx.Error("a parameter is {\"name\": ..., \"type\": \"Bool|Float|Int|Trigger\", \"default\": ...}");
        return;
    }
    CheckKeys(j, {"name", "type", "default"}, "a parameter", ctx);
    v.name = j["name"].get<std::string>();
    // The type has to be read before the default, as it decides which member receives the value:
    // type Int with default 3 sets defaultInt and leaves the other two alone.
    LoadMember(j, "type", v.type, ctx);
    if (j.contains("default")) {
        const json& d = j["default"];
        switch (v.type) {
            case ParameterType::Bool:
            case ParameterType::Trigger: LoadValue(v.defaultBool, d, ctx); break;
            case ParameterType::Float: LoadValue(v.defaultFloat, d, ctx); break;
            case ParameterType::Int: LoadValue(v.defaultInt, d, ctx); break;
        }
    }
}

json FieldTraits<anim::AnimatorParameter>::Save(const anim::AnimatorParameter& v) {
    json o = {{"name", v.name}, {"type", SaveValue(v.type)}};
    // Only the default that belongs to the type is written, matching the one member that Load
    // would fill.
    switch (v.type) {
        case anim::ParameterType::Bool:
        case anim::ParameterType::Trigger: o["default"] = v.defaultBool; break;
        case anim::ParameterType::Float: o["default"] = v.defaultFloat; break;
        case anim::ParameterType::Int: o["default"] = v.defaultInt; break;
    }
    return o;
}

void FieldTraits<anim::AnimatorState>::Load(anim::AnimatorState& v, const json& j, LoadContext& ctx) {
    using namespace anim;
    v = AnimatorState{};
    if (!j.is_object() || !j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty()) {
        ctx.Error("a state is {\"name\": ..., \"clip\": {...} or \"ClipAsset\", \"speed\": 1}");
        return;
    }
    CheckKeys(j, {"name", "clip", "speed", "speedParameter"}, "a state", ctx);
    v.name = j["name"].get<std::string>();
    LoadMember(j, "speed", v.speed, ctx);
    LoadMember(j, "speedParameter", v.speedParameterName, ctx);
    // No clip is a valid state, not an error; both pointers stay null.
    if (!j.contains("clip") || j["clip"].is_null()) return;
    const json& c = j["clip"];
    std::string base = ctx.fieldPath;
    ctx.fieldPath = base + ".clip";
    if (c.is_string()) {
        v.clip = Assets::Get<AnimationClip>(c.get<std::string>());
        if (!v.clip) ctx.Error("no AnimationClip asset named \"" + c.get<std::string>() + "\"");
    } else if (c.is_object()) {
        auto clip = std::make_shared<AnimationClip>();
        AnimationClip::StaticType().LoadFields(clip.get(), c, ctx);
        // The fields are filled in directly here, so the clip's own load step has to be called by
        // hand once they are in.
        clip->OnLoaded();
        // The shared pointer keeps an inline clip alive and `clip` is a plain view of it. Copies
        // of the state share the same clip object. A clip named as an asset leaves ownedClip null.
        v.ownedClip = clip;
        v.clip = clip.get();
    } else {
        ctx.Error("a clip is an object or the name of an AnimationClip asset");
    }
    ctx.fieldPath = base;
}

json FieldTraits<anim::AnimatorState>::Save(const anim::AnimatorState& v) {
    json o = {{"name", v.name}, {"speed", v.speed}};
    if (!v.speedParameterName.empty()) o["speedParameter"] = v.speedParameterName;
    // ownedClip is tested first because `clip` is set for inline clips as well; the other way
    // round, an inline clip would be saved as a path.
    if (v.ownedClip) o["clip"] = anim::AnimationClip::StaticType().SaveFields(v.ownedClip.get());
    else if (v.clip) o["clip"] = v.clip->Path();
    return o;
}

void FieldTraits<anim::AnimatorTransition>::Load(anim::AnimatorTransition& v, const json& j, LoadContext& ctx) {
    using namespace anim;
    v = AnimatorTransition{};
    if (!j.is_object() || !j.contains("from") || !j["from"].is_string() || !j.contains("to") || !j["to"].is_string()) {
        ctx.Error("a transition needs \"from\" (a state or \"*\") and \"to\"");
        // A state refused by its loader has an empty name, which empty names here could match.
        // With "?" OnLoaded finds no state, unless one is really called that, and drops the
        // transition.
        v.fromName = v.toName = "?";
        return;
    }
    CheckKeys(j, {"from", "to", "conditions", "hasExitTime", "exitTime", "duration", "canTransitionToSelf"},
              "a transition", ctx);
    v.fromName = j["from"].get<std::string>();
    v.toName = j["to"].get<std::string>();
    LoadMember(j, "hasExitTime", v.hasExitTime, ctx);
    LoadMember(j, "exitTime", v.exitTime, ctx);
    LoadMember(j, "duration", v.duration, ctx);
    LoadMember(j, "canTransitionToSelf", v.canTransitionToSelf, ctx);
    // A negative duration becomes an immediate switch: -0.2 is stored as 0.
    if (v.duration < 0) v.duration = 0;
    if (!j.contains("conditions")) return;
    const json& cs = j["conditions"];
    if (!cs.is_array()) {
        // The list stays empty after this error, so OnLoaded keeps the transition only if it has
        // an exit time.
        ctx.Error("\"conditions\" is a list");
        return;
    }
    for (const json& c : cs) {
        AnimatorCondition cond;
        if (!c.is_object() || !c.contains("parameter") || !c["parameter"].is_string()) {
            ctx.Error("a condition is {\"parameter\": ..., \"mode\": ..., \"threshold\": ...}");
            cond.parameterName = "?";  // keeps the transition from being taken
            // A malformed condition is stored, not skipped. With two conditions and one of them
            // broken, skipping would let the transition fire on the other alone; stored, its
            // unknown parameter makes OnLoaded drop the whole transition.
            v.conditions.push_back(cond);
            continue;
        }
        CheckKeys(c, {"parameter", "mode", "threshold"}, "a condition", ctx);
        cond.parameterName = c["parameter"].get<std::string>();
        LoadMember(c, "mode", cond.mode, ctx);
        LoadMember(c, "threshold", cond.threshold, ctx);
        v.conditions.push_back(std::move(cond));
    }
}

json FieldTraits<anim::AnimatorTransition>::Save(const anim::AnimatorTransition& v) {
    // Starting from an explicit array makes an empty list save as []. A default json value would
    // be null, which Load refuses as not being a list.
    json cs = json::array();
    for (const auto& c : v.conditions)
        cs.push_back({{"parameter", c.parameterName}, {"mode", SaveValue(c.mode)}, {"threshold", c.threshold}});
    return {{"from", v.fromName}, {"to", v.toName}, {"conditions", cs}, {"hasExitTime", v.hasExitTime},
            {"exitTime", v.exitTime}, {"duration", v.duration}, {"canTransitionToSelf", v.canTransitionToSelf}};
}

}  // namespace engine
