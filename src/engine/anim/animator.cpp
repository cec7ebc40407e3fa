/*
 * Plays an animator controller's states on an object: each step moves state time forward, fires
 * the clip events passed on the way, may start a transition, and writes keyed values into the
 * bound targets. Enabled animators sit in one shared registry that StepAll walks, and animators
 * may enable or disable each other while it runs. Set-up is lazy: EnsureSetUp compares the
 * controller with the one last set up, and binding to targets waits for the next Step. Events run
 * game code that can call back into the animator, so Enter bumps enterSerial_ and the callers
 * compare it to notice that the state changed under them.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/runtime/state_hash.h"

namespace engine::anim {

namespace {

// Every enabled animator. A slot goes null when its animator is disabled and the
// list is compacted between steps, so animators may come and go mid-step.
struct Registry {
    // Order is enable order, and each animator's registryIndex_ is its position here. live + holes
    // equals the list's size.
    std::vector<Animator*> list;
    size_t live = 0;
    size_t holes = 0;
    // While true, slots must not move: StepAll is walking the list by index.
    bool stepping = false;
};
Registry& registry() {
    static Registry r;
    return r;
}

// Writes go through each field's loader; one context serves them all.
LoadContext& writeContext() {
    // Built once, on the first write.
    static LoadContext ctx = [] {
        LoadContext c;
        c.file = "animator";
        return c;
    }();
    return ctx;
}

constexpr int kMaxLoopsPerStep = 64;  // a tiny looping clip at a huge speed fires at most this many passes

}  // namespace

// Clears the registry slot if the animator is still registered, so StepAll is not left with a
// dangling pointer. After OnDisable the index is already -1 and nothing happens.
Animator::~Animator() { Unregister(); }

void Animator::Unregister() {
    if (registryIndex_ < 0) return;
    Registry& r = registry();
    // The slot is emptied, not erased: erasing would shift later animators, making their
    // registryIndex_ wrong and a running step skip one.
    r.list[registryIndex_] = nullptr;
    ++r.holes;
    --r.live;
    registryIndex_ = -1;
}

void Animator::OnEnable() {
    Registry& r = registry();
    // Each off/on cycle between steps leaves one hole, so without this the list would grow until
    // the next StepAll. Waiting until holes outnumber live entries keeps the compaction from
    // running on every toggle.
    if (!r.stepping && r.holes > r.live) CompactRegistry();  // pooled objects toggling on and off
    registryIndex_ = static_cast<int>(r.list.size());
    r.list.push_back(this);
    ++r.live;
    // Only marks the set-up as stale; the reset happens on the next use. A parameter set right
    // after enabling therefore triggers the reset first and keeps its new value. wasDisabled_
    // limits this to re-enabling, so values set before the first enable survive.
    if (wasDisabled_ && !keepStateOnDisable) setUpFor_ = nullptr;  // start over on the next use
    wasDisabled_ = false;
}

void Animator::OnDisable() {
    Unregister();
    wasDisabled_ = true;
}

// Slides the live pointers down in place, keeping their order, and updates each stored index. Must
// not run during a step.
void Animator::CompactRegistry() {
    Registry& r = registry();
    size_t w = 0;
    for (Animator* a : r.list)
        if (a) {
            a->registryIndex_ = static_cast<int>(w);
            r.list[w++] = a;
        }
    r.list.resize(w);
    r.holes = 0;
}

void Animator::StepAll(float scaledDt, float unscaledDt) {
    Registry& r = registry();
    r.stepping = true;
    // The slot is read afresh by index each time because an enable during the step can reallocate
    // the list, and a disable can null a slot not yet reached.
    const size_t n = r.list.size();  // animators enabled during the step start next frame
    for (size_t i = 0; i < n; ++i)
        if (Animator* a = r.list[i]) a->Step(scaledDt, unscaledDt);
    r.stepping = false;
    if (r.holes) CompactRegistry();
}

size_t Animator::EnabledCount() { return registry().live; }

// ---------------------------------------------------------------- set-up

bool Animator::Ready() const { return controller && !controller->states.empty() && setUpFor_ == controller; }

void Animator::WarnOnce(const std::string& message) const {
    std::string text = "animator on \"" + (gameObject() ? gameObject()->name() : std::string("?")) + "\": " + message;
    if (controller) controller->WarnOnce(text);
    else log::Warning(text);
}

void Animator::EnsureSetUp() {
    // Comparing pointers also catches a direct assignment to the public `controller` field. The
    // second test lets a null controller through to the warning, as setUpFor_ is null then too.
    if (setUpFor_ == controller && controller) return;
    if (!controller || controller->states.empty()) {
        // Set-up is retried on each use while there is nothing to play, so this flag keeps the log
        // to one line. SetController clears it.
        if (!warnedNoController_) {
            warnedNoController_ = true;
            log::Warning("animator on \"" + (gameObject() ? gameObject()->name() : std::string("?")) +
                         "\": no controller (or one without states); it does nothing");
        }
        setUpFor_ = nullptr;
        return;
    }
    // From here on Ready() is true. The steps below restore everything a previous controller left:
    // parameters, targets, key memory and fade.
    setUpFor_ = controller;
    ResetParameters();
    bound_ = false;
    targets_.clear();
    // Sized for the state with the most tracks, so one buffer serves each state and Enter only has
    // to refill it.
    cur_.lastKey.assign(controller->maxTracksPerState, -1);
    next_.lastKey.assign(controller->maxTracksPerState, -1);
    inTransition_ = false;
    transition_ = -1;
    Enter(cur_, controller->defaultStateIndex, 0);
}

// Fills all three slots of each value. An Int parameter's default is mirrored into f, so a default
// of 3 reads as 3 through GetInteger and 3.0 through GetFloat.
void Animator::ResetParameters() {
    params_.assign(controller->parameters.size(), Value{});
    for (size_t i = 0; i < params_.size(); ++i) {
        const AnimatorParameter& p = controller->parameters[i];
        params_[i].b = p.defaultBool;
        params_[i].f = p.type == ParameterType::Int ? static_cast<float>(p.defaultInt) : p.defaultFloat;
        params_[i].i = p.defaultInt;
    }
}

// Passing the same controller again also restarts it, since setUpFor_ is cleared first.
void Animator::SetController(const AnimatorController* c) {
    controller = c;
    setUpFor_ = nullptr;
    warnedNoController_ = false;
    EnsureSetUp();
}

// State, time and parameters stay. The targets are resolved on the next Step, and forgetting the
// written keys and sample time makes that step write each value again to the new targets.
void Animator::Rebind() {
    bound_ = false;
    std::fill(cur_.lastKey.begin(), cur_.lastKey.end(), -1);
    std::fill(next_.lastKey.begin(), next_.lastKey.end(), -1);
    cur_.lastSampled = next_.lastSampled = -1;
}

void Animator::Bind() {
    // Set before resolving, so a track without a target is not looked up again each step; only
    // Rebind or a new set-up tries again.
    bound_ = true;
    // targets_ runs parallel to the controller's bindings: a binding index from a state's
    // trackBinding is also an index here.
    targets_.assign(controller->bindings.size(), KeyedTarget{});
    GameObject* root = gameObject();
    if (!root) return;
    std::string reason;
    for (size_t b = 0; b < targets_.size(); ++b) {
        const AnimationTrack& track = *controller->bindings[b].track;
        if (!targets_[b].Resolve(*root, track, reason))
            WarnOnce("track \"" + track.path + "\" has no target (" + reason + ")");
    }
}

void Animator::Enter(Playing& p, int state, double time) {
    p.state = state;
    // With prevTime equal to time, events before the starting point are skipped, not caught up.
    p.time = p.prevTime = time;
    p.lastSampled = -1;
    // Only a start at exactly 0 arms the events at time 0; a start at 0.4 s leaves them out.
    p.entryEvents = time == 0;
    std::fill(p.lastKey.begin(), p.lastKey.end(), -1);
    // Tells an Advance or FireEvents further up the call stack that the state it was working on
    // has been replaced.
    ++enterSerial_;
}

// ---------------------------------------------------------------- parameters

int Animator::FindParameter(std::string_view name) const { return controller ? controller->FindParameter(name) : -1; }

int Animator::Param(std::string_view name, const char* op) const {
    // Const getters may have to do the lazy set-up too; otherwise they would read defaults that
    // were not loaded yet, or values from before a re-enable.
    const_cast<Animator*>(this)->EnsureSetUp();
    if (!Ready()) return -1;
    int id = controller->FindParameter(name);
    if (id < 0) WarnOnce(std::string(op) + ": no parameter \"" + std::string(name) + "\" in \"" + controller->Path() + "\"");
    return id;
}

bool Animator::ParamOfType(int id, ParameterType type, const char* op) const {
    const_cast<Animator*>(this)->EnsureSetUp();
    // An id of -1 fails silently here because Param has already warned about the name.
    if (!Ready() || id < 0 || id >= static_cast<int>(params_.size())) return false;
    ParameterType actual = controller->parameters[id].type;
    // Float access to an Int parameter is allowed, but not the reverse.
    bool ok = actual == type || (type == ParameterType::Float && actual == ParameterType::Int);
    if (!ok)
        WarnOnce(std::string(op) + ": \"" + controller->parameters[id].name + "\" is a " +
                 EnumNames<ParameterType>::names[static_cast<size_t>(actual)] + " parameter");
    return ok;
}

void Animator::SetBool(std::string_view name, bool value) { SetBool(Param(name, "SetBool"), value); }
void Animator::SetFloat(std::string_view name, float value) { SetFloat(Param(name, "SetFloat"), value); }
void Animator::SetInteger(std::string_view name, int value) { SetInteger(Param(name, "SetInteger"), value); }
void Animator::SetTrigger(std::string_view name) { SetTrigger(Param(name, "SetTrigger")); }
void Animator::ResetTrigger(std::string_view name) { ResetTrigger(Param(name, "ResetTrigger")); }
bool Animator::GetBool(std::string_view name) const { return GetBool(Param(name, "GetBool")); }
float Animator::GetFloat(std::string_view name) const { return GetFloat(Param(name, "GetFloat")); }
int Animator::GetInteger(std::string_view name) const { return GetInteger(Param(name, "GetInteger")); }

bool Animator::IsTriggerSet(std::string_view name) const {
    int id = Param(name, "IsTriggerSet");
    return ParamOfType(id, ParameterType::Trigger, "IsTriggerSet") && params_[id].b;
}

void Animator::SetBool(int id, bool value) {
    if (ParamOfType(id, ParameterType::Bool, "SetBool")) params_[id].b = value;
}
void Animator::SetFloat(int id, float value) {
    if (!ParamOfType(id, ParameterType::Float, "SetFloat")) return;
    params_[id].f = value;
    // Both slots are kept in step because conditions on an Int parameter read i. SetFloat with 2.7
    // on one stores 2 there, and Greater than 2 then fails.
    params_[id].i = static_cast<int>(value);
}
void Animator::SetInteger(int id, int value) {
    if (!ParamOfType(id, ParameterType::Int, "SetInteger")) return;
    params_[id].i = value;
    params_[id].f = static_cast<float>(value);
}
void Animator::SetTrigger(int id) {
    if (ParamOfType(id, ParameterType::Trigger, "SetTrigger")) params_[id].b = true;
}
void Animator::ResetTrigger(int id) {
    if (ParamOfType(id, ParameterType::Trigger, "ResetTrigger")) params_[id].b = false;
}
bool Animator::GetBool(int id) const { return ParamOfType(id, ParameterType::Bool, "GetBool") && params_[id].b; }
float Animator::GetFloat(int id) const { return ParamOfType(id, ParameterType::Float, "GetFloat") ? params_[id].f : 0.0f; }
int Animator::GetInteger(int id) const { return ParamOfType(id, ParameterType::Int, "GetInteger") ? params_[id].i : 0; }

// ---------------------------------------------------------------- states

std::string_view Animator::CurrentStateName() const {
    const_cast<Animator*>(this)->EnsureSetUp();
    // The returned view points into the controller's state, so it is valid only as long as that
    // string is.
    if (!Ready() || cur_.state < 0) return {};
    return controller->states[cur_.state].name;
}

std::string_view Animator::NextStateName() const {
    // No set-up is needed first: a freshly set-up animator has no fade, so the answer would be
    // empty anyway.
    if (!Ready() || !inTransition_) return {};
    return controller->states[next_.state].name;
}

float Animator::NormalizedTime() const {
    const_cast<Animator*>(this)->EnsureSetUp();
    if (!Ready()) return 0;
    // Time is not clamped, so a clip that does not loop also passes 1: 1.2 s into a 0.8 s clip
    // gives 1.5.
    return static_cast<float>(cur_.time / controller->states[cur_.state].Duration());
}

void Animator::Play(std::string_view state, float normalizedTime) {
    EnsureSetUp();
    if (!Ready()) return;
    int s = controller->FindState(state);
    if (s < 0) {
        WarnOnce("Play: no state \"" + std::string(state) + "\" in \"" + controller->Path() + "\"");
        return;
    }
    // A running fade is dropped, not finished. Parameters and triggers keep their values.
    inTransition_ = false;
    transition_ = -1;
    // 0.5 in a 0.8 s state starts at 0.4 s, and negative values start at 0. No events fire here;
    // those at time 0 wait for the next Step in which time passes.
    Enter(cur_, s, std::max(0.0f, normalizedTime) * controller->states[s].Duration());
}

// ---------------------------------------------------------------- stepping

void Animator::Step(float scaledDt, float unscaledDt) {
    EnsureSetUp();
    if (!Ready()) return;
    if (!bound_) Bind();
    // A negative speed gives a dt below 0, which stands still like a pause. ApplyPose still runs
    // then, so a Play during a pause shows its new pose.
    double dt = static_cast<double>(updateMode == AnimatorUpdateMode::UnscaledTime ? unscaledDt : scaledDt) * speed;
    if (dt > 0) {
        std::uint32_t serial = enterSerial_;
        // If an event of the current state jumps or disables, next_ is not advanced: the fade it
        // belonged to may be gone.
        bool going = Advance(cur_, dt) && (!inTransition_ || Advance(next_, dt));
        if (!going) {
            if (IsActiveAndEnabled()) ApplyPose();  // an event jumped to another state
            return;
        }
        if (inTransition_) {
            // The fade runs on the animator's `speed` but not on the states' speeds: at speed 2 a
            // 0.2 s fade takes 0.1 s.
            transitionElapsed_ += dt;
            if (transitionElapsed_ >= controller->transitions[transition_].duration) {
                // The incoming state becomes current with its time and written keys intact, so its
                // stepped keys are not written twice. Resetting lastSampled makes ApplyState write
                // the interpolated tracks at full weight, replacing the last mix. Transitions are
                // checked again from the next step.
                std::swap(cur_, next_);
                inTransition_ = false;
                transition_ = -1;
                cur_.lastSampled = -1;
            }
        } else if (serial == enterSerial_ && CheckTransitions() && !IsActiveAndEnabled()) {
            return;  // an entry event switched it off
        }
    }
    ApplyPose();
}

bool Animator::Advance(Playing& p, double dt) {
    const AnimatorState& st = controller->states[p.state];
    double stateSpeed = st.speed;
    if (st.speedParameter >= 0) stateSpeed *= params_[st.speedParameter].f;
    if (stateSpeed < 0) stateSpeed = 0;  // clips do not play backwards
    std::uint32_t serial = enterSerial_;
    if (p.entryEvents) {
        // Cleared before firing: a handler may call Play, which arms it again for the new state.
        p.entryEvents = false;
        // The normal span leaves out its start, so an event at 0 needs this closed span [0, 0].
        if (!FireEvents(p, 0, 0, true)) return false;
    }
    // Time moves before the events fire, so handlers see the new time and a Play inside one is not
    // overwritten afterwards. Satisfied later uses prevTime to detect crossing an exit time.
    p.prevTime = p.time;
    p.time += dt * stateSpeed;
    if (!FireEvents(p, p.prevTime, p.time, false)) return false;
    return serial == enterSerial_;
}

// Events whose time lies in (from, to] (or [from, to] with `includeFrom`).
bool Animator::FireEvents(const Playing& p, double from, double to, bool includeFrom) {
    const AnimatorState& st = controller->states[p.state];
    if (!st.clip || st.clip->events.empty()) return true;
    const auto& events = st.clip->events;
    const double length = st.Duration();
    // Checked after each event: once a handler enters another state or switches the animator off,
    // the remaining events are dropped.
    const std::uint32_t serial = enterSerial_;
    auto fire = [&](double offset) {
        for (const AnimationEventKey& e : events) {
            double at = offset + e.time;
            bool inside = includeFrom ? (at >= from && at <= to) : (at > from && at <= to);
            if (!inside) continue;
            if (!CallEvent(e, st)) return false;
            if (serial != enterSerial_ || !IsActiveAndEnabled()) return false;
        }
        return true;
    };
    // State time runs on past the end of a clip that does not loop, so each event is passed only
    // once.
    if (!st.Loops()) return fire(0);
    // Each pass k shifts the event times by k lengths. With length 0.5, an event at 0.25 and a
    // span from 0.7 to 1.3, passes 1 and 2 are tried and the event fires at 0.75 and 1.25.
    long first = static_cast<long>(std::floor(from / length));
    long last = static_cast<long>(std::floor(to / length));
    if (first < 0) first = 0;
    // When a step covers too many passes the earliest are skipped and the latest kept.
    if (last - first > kMaxLoopsPerStep) first = last - kMaxLoopsPerStep;
    for (long k = first; k <= last; ++k)
        if (!fire(static_cast<double>(k) * length)) return false;
    return true;
}

bool Animator::CallEvent(const AnimationEventKey& e, const AnimatorState& st) {
    GameObject* go = gameObject();
    if (!go) return false;
    bool handled = false;
    const auto& comps = go->components();
    const size_t n = comps.size();  // components added by the call itself are not called
    // The index is checked against the current size as well, because a called method may also
    // remove components.
    for (size_t i = 0; i < n && i < comps.size(); ++i) {
        Component* c = comps[i].get();
        if (!c || c->IsDestroying()) continue;
        if (c->Type().CallMethod(c, e.function, e.arg)) handled = true;
    }
    if (!handled)
        WarnOnce("event \"" + e.function + "\" of state \"" + st.name + "\": no component has that method");
    // An event nobody handles is only warned about; playback goes on.
    return true;
}

// All conditions must hold, and then the exit time if there is one. A transition with no
// conditions and no exit time passes at once.
bool Animator::Satisfied(const AnimatorTransition& tr) const {
    for (const AnimatorCondition& c : tr.conditions) {
        const Value& v = params_[c.parameter];
        bool isInt = controller->parameters[c.parameter].type == ParameterType::Int;
        bool ok = false;
        switch (c.mode) {
            case ConditionMode::If: ok = v.b; break;
            case ConditionMode::IfNot: ok = !v.b; break;
            case ConditionMode::Greater: ok = isInt ? v.i > c.threshold : v.f > c.threshold; break;
            case ConditionMode::Less: ok = isInt ? v.i < c.threshold : v.f < c.threshold; break;
            case ConditionMode::Equals: ok = v.i == static_cast<int>(c.threshold); break;
            case ConditionMode::NotEqual: ok = v.i != static_cast<int>(c.threshold); break;
        }
        if (!ok) return false;
    }
    if (!tr.hasExitTime) return true;
    const AnimatorState& st = controller->states[cur_.state];
    const double length = st.Duration();
    double n0 = cur_.prevTime / length, n1 = cur_.time / length;
    // Below 1, a looping state may leave once per pass, in the step that crosses the mark. With
    // exitTime 0.75, going from 1.70 to 1.80 gives floor(1.05) > floor(0.95), so it passes; from
    // 1.80 to 1.90 it does not.
    if (st.Loops() && tr.exitTime < 1) return std::floor(n1 - tr.exitTime) > std::floor(n0 - tr.exitTime);
    // Otherwise the test stays true once reached, so conditions met later can still take the
    // transition.
    return n1 >= tr.exitTime;
}

bool Animator::CheckTransitions() {
    // Any-state transitions come before the state's own, and within each list the first satisfied
    // one wins.
    for (int ti : controller->anyStateTransitions) {
        const AnimatorTransition& tr = controller->transitions[ti];
        // Without this, a condition that stays true would restart the state on every step.
        if (tr.to == cur_.state && !tr.canTransitionToSelf) continue;
        if (Satisfied(tr)) {
            Take(tr, ti);
            return true;
        }
    }
    for (int ti : controller->states[cur_.state].transitions) {
        const AnimatorTransition& tr = controller->transitions[ti];
        if (Satisfied(tr)) {
            Take(tr, ti);
            return true;
        }
    }
    return false;
}

void Animator::Take(const AnimatorTransition& tr, int index) {
    // Only the triggers this transition names are used up, and only when it is taken. A trigger
    // set during a fade stays pending until transitions are checked again.
    for (const AnimatorCondition& c : tr.conditions)
        if (controller->parameters[c.parameter].type == ParameterType::Trigger) params_[c.parameter].b = false;
    // Handling zero durations here means a running fade has a duration above 0, which ApplyBlend
    // divides by.
    if (tr.duration <= 0) {
        Enter(cur_, tr.to, 0);
        Advance(cur_, 0);  // the new state's events at time 0 fire now
        return;
    }
    Enter(next_, tr.to, 0);
    // The fade is recorded before the entry events fire: a handler calling Play cancels it, and
    // setting these fields afterwards would bring it back.
    inTransition_ = true;
    transition_ = index;
    transitionElapsed_ = 0;
    Advance(next_, 0);
}

// ---------------------------------------------------------------- pose

float Animator::ClipTime(const Playing& p) const {
    const AnimatorState& st = controller->states[p.state];
    double length = st.Duration();
    // Unwrapped time 1.3 in a 0.5 s loop gives 0.3; without looping the last moment is held.
    if (st.Loops()) return static_cast<float>(std::fmod(p.time, length));
    return static_cast<float>(std::min(p.time, length));
}

void Animator::ApplyPose() {
    if (inTransition_) ApplyBlend();
    else ApplyState(cur_);
}

void Animator::ReportBroken(int binding) {
    WarnOnce("track \"" + controller->bindings[binding].track->path + "\" got a value its field refused; it stops");
}

void Animator::WriteStep(const AnimationTrack& track, int trackIndex, Playing& p, float t, KeyedTarget& target,
                         int binding) {
    int k = track.KeyIndexAt(t);
    if (k == p.lastKey[trackIndex]) return;
    // Remembered even if the write fails, so a refused key is not retried until another key
    // becomes current. Indexed by track within the state, unlike `binding`, which counts across
    // the controller.
    p.lastKey[trackIndex] = k;
    if (!target.WriteKey(track.keys[k], writeContext()) && !target.Live()) ReportBroken(binding);
}

void Animator::WriteLinear(KeyedTarget& target, const float* numbers, int binding) {
    if (!target.WriteNumbers(numbers, writeContext()) && !target.Live()) ReportBroken(binding);
}

namespace {
// Auto and Linear behave alike here; what decides is whether both the keys and the target are
// numeric.
bool Interpolates(const AnimationTrack& track, const KeyedTarget& target) {
    return track.interpolation != Interpolation::Step && track.numeric && target.Width() > 0;
}
// `out` must hold Width() floats; the callers pass four.
void Sample(const AnimationTrack& track, const KeyedTarget& target, float t, float* out) {
    track.SampleNumbers(t, target.Width(), target.Fallbacks(), out);
}
}  // namespace

void Animator::ApplyState(Playing& p) {
    const AnimatorState& st = controller->states[p.state];
    if (!st.clip) return;
    const float t = ClipTime(p);
    // Once a clip that does not loop has ended, its clip time stops changing and its interpolated
    // tracks are no longer written. Stepped tracks are checked regardless, through lastKey.
    const bool moved = t != p.lastSampled;
    const auto& tracks = st.clip->tracks;
    for (size_t i = 0; i < tracks.size(); ++i) {
        int b = st.trackBinding[i];
        if (b < 0) continue;
        KeyedTarget& target = targets_[b];
        if (!target.Live()) continue;
        if (Interpolates(tracks[i], target)) {
            if (!moved) continue;
            float v[4];
            Sample(tracks[i], target, t, v);
            WriteLinear(target, v, b);
        } else {
            WriteStep(tracks[i], static_cast<int>(i), p, t, target, b);
        }
    }
    p.lastSampled = t;
}

// Mixes by how far the fade has run: 0.05 s of 0.2 s gives w = 0.25, so 10 fading to 20 writes
// 12.5. The new state's tracks go first, then those only the old state has. lastSampled is ignored
// because the weight changes even when a clip's time does not.
void Animator::ApplyBlend() {
    const AnimatorState& from = controller->states[cur_.state];
    const AnimatorState& to = controller->states[next_.state];
    const float w = static_cast<float>(
        std::clamp(transitionElapsed_ / controller->transitions[transition_].duration, 0.0, 1.0));
    const float tFrom = ClipTime(cur_), tTo = ClipTime(next_);
    if (to.clip) {
        const auto& tracks = to.clip->tracks;
        for (size_t i = 0; i < tracks.size(); ++i) {
            int b = to.trackBinding[i];
            if (b < 0) continue;
            KeyedTarget& target = targets_[b];
            if (!target.Live()) continue;
            if (!Interpolates(tracks[i], target)) {
                // Stepped values cannot be mixed, so the new state's keys take over as soon as the
                // fade starts.
                WriteStep(tracks[i], static_cast<int>(i), next_, tTo, target, b);
                continue;
            }
            float v[4];
            Sample(tracks[i], target, tTo, v);
            // trackForBinding is the reverse of trackBinding: it finds the old clip's track for
            // the same target, negative if there is none. Without a partner that interpolates, the
            // new value is written at full weight from the start.
            int j = from.clip ? from.trackForBinding[b] : -1;
            if (j >= 0 && Interpolates(from.clip->tracks[j], target)) {
                float a[4];
                Sample(from.clip->tracks[j], target, tFrom, a);
                for (int c = 0; c < target.Width(); ++c) v[c] = a[c] + (v[c] - a[c]) * w;
            }
            WriteLinear(target, v, b);
        }
    }
    if (from.clip) {
        // Numeric tracks only the old state keys keep playing until the fade ends.
        const auto& tracks = from.clip->tracks;
        for (size_t j = 0; j < tracks.size(); ++j) {
            int b = from.trackBinding[j];
            // Targets the new clip also keys were written above; writing them again would replace
            // the mixed value with the old one.
            if (b < 0 || (to.clip && to.trackForBinding[b] >= 0)) continue;
            KeyedTarget& target = targets_[b];
            if (!target.Live() || !Interpolates(tracks[j], target)) continue;
            float v[4];
            Sample(tracks[j], target, tFrom, v);
            WriteLinear(target, v, b);
        }
    }
}

void Animator::HashState(StateHasher& hasher) const {
    hasher.AddInt(cur_.state);
    // This is the unwrapped time, so two loops showing the same moment on different passes add
    // different values.
    hasher.AddDouble(cur_.time);
    hasher.AddBool(inTransition_);
    for (const Value& v : params_) {
        hasher.AddFloat(v.f);
        hasher.AddInt(v.i);
        hasher.AddBool(v.b);
    }
}

void Animator::Describe(TypeBuilder<Animator>& t) {
    // The methods are registered through the ByName wrappers because SetTrigger and ResetTrigger
    // are overloaded on name and id, so their bare addresses would be ambiguous.
    t.Field("controller", &Animator::controller)
        .Field("updateMode", &Animator::updateMode)
        .Field("speed", &Animator::speed)
        .Field("keepStateOnDisable", &Animator::keepStateOnDisable)
        .Method("SetTrigger", &Animator::SetTriggerByName)
        .Method("ResetTrigger", &Animator::ResetTriggerByName);
}

SPROUT_REGISTER_COMPONENT(Animator, ::engine::Component)

}  // namespace engine::anim
