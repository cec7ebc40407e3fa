/*
 * Runs the engine's frame and owns what it works on: scenes, routines, delayed calls and the list
 * of components. Each frame advances the clocks, applies scene operations, steps physics, then
 * runs the start, update, routine, delayed call and late update passes before it destroys what was
 * queued. Callbacks may create, disable or destroy things at nearly any point, so the passes walk
 * their lists by index up to a length taken beforehand, removed entries are nulled or marked, and
 * the lists are compacted afterwards. Queues hold object ids rather than pointers, and an id whose
 * object is gone resolves to null.
 */
#include "engine/runtime/runtime.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <unordered_map>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/object/type_info.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene_builder.h"
#include "engine/scene/template.h"
#include "engine/time/routine_state.h"

namespace engine {

Runtime* Runtime::current_ = nullptr;

// Each state lives on the heap, so its address holds while the list grows; the coroutine's promise
// and the running passes keep raw pointers to it. Ids are incremented before use, so the first
// routine gets 1.
struct Runtime::RoutineStateList {
    std::vector<std::unique_ptr<RoutineState>> list;
    std::uint64_t nextId = 0;
};

namespace {
double WallClock() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Only the root is destroyed. The leaf can be the same handle, as StartRoutine sets it, and
// destroying both would free one frame twice.
void DestroyRoutine(RoutineState& st) {
    if (st.root) st.root.destroy();
    st.root = {};
    st.leaf = {};
}
}  // namespace

// The body reads options_, not the parameter, which has been moved from by then.
Runtime::Runtime(RuntimeOptions options) : options_(std::move(options)), routines_(std::make_unique<RoutineStateList>()) {
    previous_ = current_;  // nested runtimes (tests) hand back to the outer one
    current_ = this;
    startWallClock_ = WallClock();
    Random::Shared().InitState(options_.seed);
    Templates::SetRoot(options_.dataRoot + "/templates");
    Layers::Load(options_.dataRoot + "/layers.json");
    if (!options_.userDir.empty()) {
        files::MakeDirs(options_.userDir);
        Prefs::Open(options_.userDir + "/prefs.json");
    } else {
        Prefs::Open("");
    }
}

Runtime::~Runtime() {
    // Unload everything, running destruction callbacks, then drop what remains.
    for (auto& s : scenes_) UnloadSceneNow(s.get());
    ProcessDestroys();
    // Routines go after the objects, because the destruction callbacks above still reach this list
    // through StopRoutines.
    for (auto& st : routines_->list) DestroyRoutine(*st);
    routines_->list.clear();
    scenes_.clear();
    Prefs::Flush();
    if (current_ == this) current_ = previous_;
}

Runtime& Runtime::Get() {
    if (!current_) {
        std::fprintf(stderr, "engine: no Runtime exists\n");
        std::abort();
    }
    return *current_;
}

// Reads the clock on every call, so it moves on within a frame and ignores the time scale, unlike
// time_.
double Runtime::realtimeSinceStartup() const { return WallClock() - startWallClock_; }

void Runtime::AddSystem(System* system, SystemOrder order) {
    systems_.push_back({system, order});
    // The stable sort keeps systems of equal order in the order they were added. A system added in
    // mid-frame first runs on the next frame, when frameSystems_ is filled again.
    std::stable_sort(systems_.begin(), systems_.end(), [](const SystemEntry& a, const SystemEntry& b) { return a.order < b.order; });
}

void Runtime::RemoveSystem(System* system) {
    std::erase_if(systems_, [system](const SystemEntry& e) { return e.system == system; });
    // The frame's own copy is nulled, not erased, so the other entries keep their positions if a
    // system is removed from within a system's callback.
    for (System*& s : frameSystems_)
        if (s == system) s = nullptr;
}

// ---------------------------------------------------------------- frame

// Unprofiled frames compile the marks away.
template <>
struct Runtime::PhaseClock<false> {
    explicit PhaseClock(FrameProfile&) {}
    void Mark(FramePhase) {}
};

// Every mark charges the whole time since the mark before it, so the phases add up without gaps. A
// mark therefore belongs directly after the work it names, and one phase may be marked several
// times in a frame.
template <>
struct Runtime::PhaseClock<true> {
    using Clock = std::chrono::steady_clock;
    FrameProfile& profile;
    Clock::time_point last = Clock::now();
    explicit PhaseClock(FrameProfile& p) : profile(p) {}
    // The time since the previous mark goes to `phase`.
    void Mark(FramePhase phase) {
        const Clock::time_point now = Clock::now();
        profile[phase] += now - last;
        last = now;
    }
};

void Runtime::Frame(double unscaledDelta) {
    // The flag is read once, so switching profiling from within a frame takes effect on the next
    // one.
    if (profiling_) RunFrame<true>(unscaledDelta);
    else RunFrame<false>(unscaledDelta);
}

template <bool kProfile>
void Runtime::RunFrame(double unscaledDelta) {
    PhaseClock<kProfile> clock(profile_);
    // 1. time
    ++frameCount_;
    // A negative delta counts as 0 and a long stall as kMaximumDeltaTime, so one slow frame cannot
    // make the clocks leap.
    float dt = static_cast<float>(std::clamp(unscaledDelta, 0.0, static_cast<double>(Time::kMaximumDeltaTime)));
    unscaledDeltaTime_ = dt;
    // The scale is fixed here for the whole frame; a callback that changes timeScale_ affects the
    // next one. With a scale of 0.5 and a delta of 0.02, time_ gains 0.01 while unscaledTime_
    // gains 0.02.
    frameScale_ = timeScale_;
    deltaTime_ = dt * frameScale_;
    unscaledTime_ += dt;
    time_ += deltaTime_;
    frameSystems_.clear();  // keeps its capacity: no allocation per frame
    // The systems are copied so that adding or removing one in a callback does not disturb the
    // loops over them.
    for (auto& s : systems_) frameSystems_.push_back(s.system);
    clock.Mark(FramePhase::Time);
    ForSystems([](System& s) { s.FrameBegin(); });
    clock.Mark(FramePhase::FrameBegin);
    // 2. scene operations asked for on earlier frames
    ProcessSceneOps();
    clock.Mark(FramePhase::SceneOps);
    // 3. physics steps
    RunFixedSteps(clock);
    // 4. Start, Update
    RunStartPass();
    clock.Mark(FramePhase::Start);
    RunUpdatePass();
    clock.Mark(FramePhase::Update);
    // 5. routines, delayed calls, tweens and animators
    RunRoutines();
    clock.Mark(FramePhase::Routines);
    RunDelayedCalls();
    clock.Mark(FramePhase::DelayedCalls);
    ForSystems([](System& s) { s.AfterUpdate(); });
    clock.Mark(FramePhase::AfterUpdate);
    // 6. LateUpdate, rendering
    RunLateUpdatePass();
    clock.Mark(FramePhase::LateUpdate);
    ForSystems([](System& s) { s.AfterLateUpdate(); });
    clock.Mark(FramePhase::AfterLateUpdate);
    // 7. destruction and clean-up
    ProcessDestroys();
    // Compacting moves components to new indices, so it has to wait until no pass of this frame is
    // walking the list.
    CompactComponents();
    clock.Mark(FramePhase::Destruction);
    ForSystems([](System& s) { s.FrameEnd(); });
    clock.Mark(FramePhase::FrameEnd);
    Prefs::Flush();
    clock.Mark(FramePhase::Prefs);
    if constexpr (kProfile) ++profile_.frames;
}

template <bool kProfile>
void Runtime::RunFixedSteps(PhaseClock<kProfile>& clock) {
    // Scaled time is saved up and spent in whole steps. With a step of 0.02, a delta of 0.05 runs
    // two steps and leaves 0.01 for the next frame.
    fixedAccumulator_ += deltaTime_;
    int steps = 0;
    const double h = Time::kFixedDeltaTime;
    // The small tolerance lets a step run when rounding leaves the sum a hair below h; otherwise
    // that step would slip to the next frame.
    while (fixedAccumulator_ >= h - 1e-9 && steps < Time::kMaxFixedStepsPerFrame) {
        fixedAccumulator_ -= h;
        ++steps;
        inFixedStep_ = true;
        fixedTime_ += h;
        // Components added by a FixedUpdate lie beyond n and are left out of this step. Indexing
        // is needed because such an addition can reallocate the list.
        const size_t n = components_.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = components_[i];
            // Physics steps come before the start pass, so started_ keeps FixedUpdate from
            // reaching a component ahead of its Start.
            if (c && c->started_ && c->IsActiveAndEnabled()) c->FixedUpdate();
        }
        clock.Mark(FramePhase::FixedUpdate);
        ForSystems([](System& s) { s.PhysicsStep(Time::kFixedDeltaTime); });
        clock.Mark(FramePhase::PhysicsStep);
        inFixedStep_ = false;
    }
    // Only a backlog of a full step or more is dropped; a smaller remainder carries over. After a
    // drop fixedTime_ stays behind time_ for good, as it advances by executed steps alone.
    if (steps == Time::kMaxFixedStepsPerFrame && fixedAccumulator_ >= h) fixedAccumulator_ = 0;  // give up catching up
    fixedStepsLastFrame_ = steps;
    clock.Mark(FramePhase::FixedUpdate);  // the bookkeeping, and a frame without a step
}

void Runtime::CallStart(Component* c) {
    // Set before the call, so a Start that disables and re-enables its own component does not
    // queue it a second time.
    c->started_ = true;
    c->Start();
}

void Runtime::RunStartPass() {
    // Components created by a Start in this pass start in this pass too.
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        // The queue holds ids, so a component destroyed while it waited resolves to null and is
        // skipped.
        auto* c = static_cast<Component*>(HandleTable::Resolve(startQueue_[i]));
        if (!c) continue;
        // Cleared even if the component is inactive now and does not start; otherwise
        // AwakeAndEnable would not queue it again when it is enabled later.
        c->inStartQueue_ = false;
        if (!c->started_ && c->IsActiveAndEnabled()) CallStart(c);
    }
    startQueue_.clear();
}

void Runtime::RunUpdatePass() {
    // A component created during this pass gets its first Update on the next frame.
    const size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (!c || !c->IsActiveAndEnabled()) continue;
        if (!c->started_) CallStart(c);  // enabled during this pass
        // Checked again because Start may have disabled the component or its object.
        if (c->IsActiveAndEnabled()) c->Update();
    }
}

void Runtime::RunLateUpdatePass() {
    const size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        // Nothing is started here: a component enabled after the update pass gets no LateUpdate
        // until its Start has run.
        if (c && c->started_ && c->IsActiveAndEnabled()) c->LateUpdate();
    }
}

// ---------------------------------------------------------------- routines

RoutineHandle Runtime::StartRoutine(Component* owner, Routine routine) {
    if (!routine.Valid()) return {};
    if (owner && !owner->IsActiveAndEnabled()) {
        log::Warning("StartRoutine: \"" + owner->name() + "\" is inactive; the routine does not run");
        return {};
    }
    auto st = std::make_unique<RoutineState>();
    // From here the list's state takes over the coroutine. The owner is kept both as an id, to
    // notice its death, and as a pointer, for a quick comparison in StopRoutines.
    st->id = ++routines_->nextId;
    if (owner) {
        st->owner = owner->Id();
        st->ownerPtr = owner;
    }
    st->root = routine.Release();
    st->leaf = st->root;
    st->root.promise().state = st.get();
    // The first step may start further routines and so grow the list; the raw pointer stays valid
    // where a reference into the list would not.
    RoutineState* raw = st.get();
    routines_->list.push_back(std::move(st));
    // While running is set, RunRoutines neither resumes this routine nor frees it, so a coroutine
    // is not destroyed in the middle of its own step.
    raw->running = true;
    raw->root.resume();  // the first step runs at once
    raw->running = false;
    if (raw->root.promise().error) {
        log::Error("a routine failed with an exception");
        raw->stopped = true;
    }
    // A routine that finishes in its first step is only marked; the sweep at the end of
    // RunRoutines frees it.
    if (raw->root.done()) raw->stopped = true;
    return {raw->id};
}

void Runtime::StopRoutine(RoutineHandle handle) {
    // Stopping only marks the routine, since the caller may be that very routine. It then runs on
    // to its next suspension and is not resumed again.
    for (auto& st : routines_->list)
        if (st->id == handle.id) st->stopped = true;
}

void Runtime::StopRoutines(const Component* owner) {
    // The address alone is not enough: a new component may occupy the memory of a dead one.
    // Resolving the stored id tells the two apart.
    for (auto& st : routines_->list)
        if (st->ownerPtr == owner && HandleTable::Resolve(st->owner) == owner) st->stopped = true;
}

void Runtime::RunRoutines() {
    auto& list = routines_->list;
    // Routines started during this pass have already taken their first step in StartRoutine and
    // wait for the next frame's pass.
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineState* st = list[i].get();
        if (st->stopped || st->running) continue;
        if (!st->owner.IsNone()) {
            auto* owner = static_cast<Component*>(HandleTable::Resolve(st->owner));
            // An inactive owner ends the routine for good; it does not resume when the owner is
            // active again.
            if (!owner || !owner->IsActiveAndEnabled()) {
                st->stopped = true;
                continue;
            }
        }
        // The wait is read from the leaf, which is also what gets resumed, while errors and
        // completion are checked on the root.
        RoutineWait& w = st->leaf.promise().wait;
        bool ready = false;
        switch (w.kind) {
            case RoutineWait::Kind::None: ready = true; break;
            case RoutineWait::Kind::NextFrame: ready = frameCount_ > w.frame; break;
            // A time wait also needs a frame later than w.frame, so even one whose time has
            // already come does not resume within that frame. The tolerance absorbs rounding in
            // the summed clock.
            case RoutineWait::Kind::ScaledUntil: ready = frameCount_ > w.frame && time_ >= w.until - 1e-9; break;
            case RoutineWait::Kind::RealUntil: ready = frameCount_ > w.frame && unscaledTime_ >= w.until - 1e-9; break;
            case RoutineWait::Kind::Condition: ready = !w.condition || w.condition(); break;
            case RoutineWait::Kind::Async: ready = !w.op || w.op->isDone; break;
            case RoutineWait::Kind::Child: ready = false; break;
        }
        if (!ready) continue;
        // Cleared before the resume; doing it afterwards could wipe out the next wait the step has
        // set.
        w = {};
        st->running = true;
        st->leaf.resume();
        st->running = false;
        if (st->root.promise().error) {
            log::Error("a routine failed with an exception");
            st->stopped = true;
        }
        if (st->root.done()) st->stopped = true;
    }
    // Drop finished and stopped routines (none is running here).
    std::erase_if(list, [](std::unique_ptr<RoutineState>& st) {
        if (!st->stopped || st->running) return false;
        DestroyRoutine(*st);
        return true;
    });
}

// ---------------------------------------------------------------- delayed calls

void Runtime::AddDelayedCall(const Component* owner, std::function<void()> fn, float delay, std::string tag) {
    DelayedCall d;
    // A call without an owner cannot be cancelled through CancelDelayedCalls and is not dropped
    // with any object.
    if (owner) {
        d.owner = owner->Id();
        d.owned = true;
    }
    d.tag = std::move(tag);
    // Due times are in scaled time: at a time scale of 2, a delay of 3 passes in 1.5 unscaled
    // seconds. A negative delay counts as 0.
    d.due = time_ + std::max(0.0f, delay);
    d.fn = std::move(fn);
    delayed_.push_back(std::move(d));
}

// An empty tag matches all calls of the owner. Entries are marked, not erased, because
// RunDelayedCalls may be walking the list when a callback cancels something.
void Runtime::CancelDelayedCalls(const Component* owner, std::string_view tag) {
    for (DelayedCall& d : delayed_)
        if (d.owned && owner && d.owner == owner->Id() && (tag.empty() || d.tag == tag)) d.done = true;
}

bool Runtime::HasDelayedCall(const Component* owner, std::string_view tag) const {
    // A call is marked done before its function runs, so a function asking about its own tag gets
    // false unless another such call is waiting.
    for (const DelayedCall& d : delayed_)
        if (!d.done && d.owned && owner && d.owner == owner->Id() && (tag.empty() || d.tag == tag)) return true;
    return false;
}

void Runtime::RunDelayedCalls() {
    if (frameScale_ <= 0) return;  // nothing fires while time stands still
    // Calls added by the functions below wait for a later frame, even with no delay, so a call
    // that keeps re-adding itself cannot hold up the frame.
    const size_t n = delayed_.size();
    for (size_t i = 0; i < n; ++i) {
        if (delayed_[i].done || time_ < delayed_[i].due - 1e-9) continue;
        delayed_[i].done = true;
        // Only the owner's destruction cancels the call here; a disabled owner still has it run.
        if (delayed_[i].owned && !HandleTable::Resolve(delayed_[i].owner)) continue;
        auto fn = std::move(delayed_[i].fn);  // the list may grow while it runs
        if (fn) fn();
    }
    std::erase_if(delayed_, [](const DelayedCall& d) {
        return d.done || (d.owned && !HandleTable::Resolve(d.owner));
    });
}

// ---------------------------------------------------------------- components and objects

void Runtime::RegisterComponent(Component* c) {
    // The index lets UnlistComponent find the slot without a search. It stays right while the list
    // only grows, and CompactComponents renumbers after removals.
    c->runtimeIndex_ = components_.size();
    components_.push_back(c);
}

void Runtime::UnlistComponent(Component* c) {
    // The slot must still hold this component, which makes a second call do nothing. It is nulled
    // rather than erased so that a pass in progress keeps its positions.
    if (c->runtimeIndex_ < components_.size() && components_[c->runtimeIndex_] == c) {
        components_[c->runtimeIndex_] = nullptr;
        componentsDirty_ = true;
    }
}

void Runtime::AwakeAndEnable(Component* c) {
    // Awake runs once in a component's life, and also for one that is itself disabled; OnEnable
    // and the start queue need it enabled.
    if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
    }
    // Tested after Awake, which may have disabled the component or its object. enabledCalled_
    // pairs the callbacks: OnEnable is not repeated without an OnDisable between, and OnDisable
    // needs an earlier OnEnable.
    if (c->enabled_ && !c->enabledCalled_ && c->IsActiveAndEnabled()) {
        c->enabledCalled_ = true;
        c->OnEnable();
        if (!c->started_ && !c->inStartQueue_) {
            c->inStartQueue_ = true;
            startQueue_.push_back(c->Id());
        }
    }
}

void Runtime::OnComponentEnabledChanged(Component* c) {
    // Components of prototypes and of objects under construction get no callbacks from a change of
    // their enabled flag.
    if (!c->owner_ || c->owner_->IsPrototype() || c->owner_->constructing_) return;
    if (c->enabled_) {
        // On an inactive object only the flag has changed; the callbacks come when SetObjectActive
        // activates the object.
        if (c->owner_->activeInHierarchy()) AwakeAndEnable(c);
    } else if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        StopRoutines(c);
        c->OnDisable();
    }
}

void Runtime::SetObjectActive(GameObject* go, bool active) {
    // Components of this object only; the caller walks the children.
    for (size_t i = 0; i < go->components_.size(); ++i) {
        Component* c = go->components_[i].get();
        if (c->IsDestroying()) continue;
        if (active) {
            AwakeAndEnable(c);
        } else if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            StopRoutines(c);
            c->OnDisable();
        }
        // The nested call has already dealt with the components for the newer state, so going on
        // would apply the outdated one.
        if (go->activeInHierarchy_ != active) return;  // a callback flipped it back
    }
}

void Runtime::ActivateBuiltTree(GameObject* root) {
    // An object without a parent counts as having an active one, so only its own flag decides.
    root->UpdateActiveInHierarchy(root->parent_ ? root->parent_->activeInHierarchy_ : true);
}

namespace {
// End-of-frame destruction marks, by handle slot: an object whose destruction
// callbacks have run (it is freed at the end of the round), and a parent whose
// child list holds such objects (compacted once per round). Destroying n
// objects so stays linear in n, wherever they sit.
std::vector<std::uint8_t>& DyingMarks() {
    static std::vector<std::uint8_t> marks;
    return marks;
}
constexpr std::uint8_t kDying = 1, kCompact = 2;
// The reference points into a vector that a later call may grow, so use it at once and do not keep
// it.
std::uint8_t& Mark(const Object* o) {
    auto& marks = DyingMarks();
    const std::uint32_t i = o->Id().index;
    // Growing to at least double the size keeps resizes rare: slot 100 with 64 marks grows the
    // vector to 128.
    if (i >= marks.size()) marks.resize(std::max<size_t>(i + 1, marks.size() * 2), 0);
    return marks[i];
}
bool IsDying(const Object* o) { return (Mark(o) & kDying) != 0; }
}  // namespace

void Runtime::QueueDestroy(Object* object) {
    // The flag keeps a second request for the same object out of the queue.
    if (!object || object->destroying_) return;
    object->destroying_ = true;
    destroyQueue_.push_back(object->Id());
}

void Runtime::QueueDestroy(Object* object, float delay) {
    // The id is captured, not the pointer, since the object may be gone before the delay ends.
    // Delayed calls run ahead of ProcessDestroys, so the object goes in the same frame its call
    // fires.
    ObjectId id = object->Id();
    DelayedCall d;
    d.due = time_ + delay;
    d.fn = [this, id] {
        if (Object* o = HandleTable::Resolve(id)) QueueDestroy(o);
    };
    delayed_.push_back(std::move(d));
}

void Runtime::ProcessDestroys() {
    // Every destruction callback first, in order; then one pass over each
    // parent's (or scene's) list drops its dying children, keeping the order
    // of the others; then the trees are freed.
    auto destroyObjects = [this](const std::vector<GameObject*>& objects) {
        if (objects.empty()) return;
        std::vector<GameObject*> tops, parents;
        std::vector<Scene*> scenes;
        tops.reserve(objects.size());
        for (GameObject* g : objects) {
            if (IsDying(g)) continue;  // its callbacks ran with an ancestor's
            DestroyTreeCallbacks(g);
            tops.push_back(g);
        }
        // Those whose parent dies too go with the parent's tree.
        std::erase_if(tops, [](const GameObject* g) { return g->parent_ && IsDying(g->parent_); });
        for (GameObject* g : tops) {
            if (GameObject* p = g->parent_) {
                // The bit keeps each parent in the list once without searching it, which matters
                // when many children of one parent die together.
                if (!(Mark(p) & kCompact)) {
                    Mark(p) |= kCompact;
                    parents.push_back(p);
                }
            } else if (g->scene_ && std::find(scenes.begin(), scenes.end(), g->scene_) == scenes.end()) {
                scenes.push_back(g->scene_);
            }
        }
        auto gone = [](const GameObject* g) { return IsDying(g); };
        for (GameObject* p : parents) {
            std::erase_if(p->children_, gone);
            Mark(p) &= static_cast<std::uint8_t>(~kCompact);
        }
        for (Scene* scene : scenes) std::erase_if(scene->roots_, gone);
        for (GameObject* g : tops) {
            // The parent has already dropped this child from its list, so the link back is cut
            // before the tree is freed.
            g->parent_ = nullptr;
            DeleteTree(g);
        }
    };
    // Destruction callbacks may destroy more; keep going until none is left.
    for (int rounds = 0; !destroyQueue_.empty() && rounds < 64; ++rounds) {
        std::vector<ObjectId> ids;
        // Swapping leaves an empty queue for requests made by the callbacks; they form the next
        // round. After 64 rounds the rest stays queued for the next call, so callbacks that keep
        // destroying new objects cannot loop forever.
        ids.swap(destroyQueue_);
        std::vector<GameObject*> objects;
        for (ObjectId id : ids) {
            Object* o = HandleTable::Resolve(id);
            if (!o) continue;  // went with its parent
            if (auto* go = dynamic_cast<GameObject*>(o)) {
                objects.push_back(go);
            } else if (auto* c = dynamic_cast<Component*>(o)) {
                if (!objects.empty()) {  // the queue's order: the objects before this component go first
                    destroyObjects(objects);
                    objects.clear();
                    // The component may have belonged to one of the objects just destroyed.
                    if (!HandleTable::Resolve(id)) continue;
                }
                // A dying owner has had its components' callbacks run, and DeleteTree will free
                // them with it.
                if (!c->owner_ || !IsDying(c->owner_)) DestroyComponentNow(c);
            }
        }
        destroyObjects(objects);
    }
}

void Runtime::DestroyTreeCallbacks(GameObject* go) {
    if (IsDying(go)) return;  // queued on its own, it went first
    Mark(go) |= kDying;
    go->destroying_ = true;
    // All components of the object are disabled before the first OnDestroy runs. The object comes
    // before its children, and a component that never had Awake gets no OnDestroy.
    for (auto& c : go->components_) {
        c->destroying_ = true;
        if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            StopRoutines(c.get());
            c->OnDisable();
        }
    }
    for (auto& c : go->components_)
        if (c->awoken_) c->OnDestroy();
    // Copied because the children's callbacks may change the list.
    std::vector<GameObject*> kids = go->children_;
    for (GameObject* k : kids) DestroyTreeCallbacks(k);
}

void Runtime::DeleteTree(GameObject* go) {
    std::vector<GameObject*> kids = go->children_;
    for (GameObject* k : kids) DeleteTree(k);
    Mark(go) = 0;  // the slot goes to a later object
    // Each component leaves the runtime's list before it is freed, so no pass meets a dangling
    // pointer.
    for (auto& c : go->components_) UnlistComponent(c.get());
    go->components_.clear();
    go->children_.clear();
    delete go;
}

void Runtime::DestroyObjectNow(GameObject* go) {
    if (!go || IsDying(go)) return;
    // QueueDestroy would turn away an object that is already waiting, so the id is pushed
    // directly. It may then be queued twice; the later entry is skipped as dying or no longer
    // resolves.
    go->destroying_ = true;
    destroyQueue_.push_back(go->Id());  // destroyed now, with whatever waits in the queue
    ProcessDestroys();
}

void Runtime::DestroyComponentNow(Component* c) {
    if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        StopRoutines(c);
        c->OnDisable();
    }
    if (c->awoken_) c->OnDestroy();
    GameObject* go = c->owner_;
    UnlistComponent(c);
    auto& list = go->components_;
    // Searched only after the callbacks, which may have changed the list. The erase frees the
    // component, so c must not be used beyond it.
    auto jt = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
    if (jt != list.end()) list.erase(jt);
}

void Runtime::CompactComponents() {
    if (!componentsDirty_) return;
    std::erase(components_, nullptr);
    // Removal keeps the order, so components go on being updated in the order they were
    // registered; each stored index must match its new position.
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->runtimeIndex_ = i;
    componentsDirty_ = false;
}

size_t Runtime::LiveObjectCount() const {
    size_t n = 0;
    std::vector<const GameObject*> stack;
    for (const auto& s : scenes_)
        for (GameObject* r : s->roots_) stack.push_back(r);
    // The explicit stack avoids recursion on deep trees. Inactive objects count, and so do those
    // queued for destruction until they are freed.
    while (!stack.empty()) {
        const GameObject* g = stack.back();
        stack.pop_back();
        ++n;
        for (GameObject* c : g->children_) stack.push_back(c);
    }
    return n;
}

// ---------------------------------------------------------------- scenes

Scene* Runtime::CreateScene(const std::string& name) {
    auto s = std::make_unique<Scene>();
    s->name_ = name;
    s->handle_ = nextSceneHandle_++;
    s->loaded_ = true;
    Scene* p = s.get();
    scenes_.push_back(std::move(s));
    // The first scene becomes the active one; later scenes do not replace it.
    if (!activeScene_) activeScene_ = p;
    return p;
}

Scene* Runtime::FindScene(const std::string& name) const {
    // A scene whose unload has been requested is no longer found by name, though Scenes still
    // lists it until the unload runs.
    for (const auto& s : scenes_)
        if (s->loaded_ && !s->unloading_ && s->name_ == name) return s.get();
    return nullptr;
}

std::vector<Scene*> Runtime::Scenes() const {
    std::vector<Scene*> out;
    for (const auto& s : scenes_)
        if (s->loaded_) out.push_back(s.get());
    return out;
}

bool Runtime::SetActiveScene(Scene* scene) {
    if (!scene || !scene->loaded_) return false;
    activeScene_ = scene;
    return true;
}

std::vector<GameObject*> Runtime::BuildObjects(const json& objects, Scene* scene, GameObject* parent, LoadContext& ctx) {
    std::vector<GameObject*> roots, built;
    if (!objects.is_array()) {
        ctx.Error("\"objects\" must be a list");
        return roots;
    }
    for (const json& o : objects) {
        ctx.objectPath.clear();
        // An object that yields null is left out, and the rest of the list is still built.
        if (GameObject* g = SceneBuilder::BuildObject(o, parent, scene, ctx, false, built)) roots.push_back(g);
    }
    ctx.roots = roots;
    if (parent) ctx.roots.push_back(parent);
    ctx.objectPath.clear();
    // Pending work runs once the whole batch exists and ctx.roots is set, and before Finish
    // completes the objects.
    ctx.RunPending();
    SceneBuilder::Finish(built, roots);
    return roots;
}

Scene* Runtime::BuildSceneFromFile(const std::string& name, Scene* into) {
    LoadContext ctx;
    ctx.file = options_.dataRoot + "/scenes/" + name + ".json";
    auto text = files::ReadText(ctx.file);
    if (!text) {
        log::Error("no scene \"" + name + "\" (" + ctx.file + ")");
        return nullptr;
    }
    // The last argument turns parse exceptions off; bad text gives a discarded value, which is
    // checked next.
    json doc = json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        ctx.Error("not a valid scene file (expected a JSON object)");
        return nullptr;
    }
    // The scene is created only after the file has been read and parsed, so a missing or malformed
    // file leaves no empty scene behind.
    Scene* scene = into ? into : CreateScene(name);
    if (doc.contains("objects")) BuildObjects(doc["objects"], scene, nullptr, ctx);
    // Errors in single objects are reported but do not fail the load; the caller still gets the
    // scene.
    if (ctx.errors) log::Warning("scene \"" + name + "\" loaded with " + std::to_string(ctx.errors) + " error(s)");
    return scene;
}

static bool ValidSceneName(const std::string& name) {
    // The name becomes part of a file path, so separators and ".." are refused to keep it inside
    // the scenes folder: "level1" passes, "a/b" and "../a" do not.
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("..") == std::string::npos;
}

Scene* Runtime::LoadSceneNow(const std::string& name) {
    if (!ValidSceneName(name)) {
        log::Error("bad scene name \"" + name + "\"");
        return nullptr;
    }
    return BuildSceneFromFile(name, nullptr);
}

AsyncOperationPtr Runtime::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    // The name is checked only when the operation runs, so a bad one shows up as a failed
    // operation on a later frame, not here.
    PendingOp p{PendingOp::Kind::Load, name, nullptr, op, frameCount_};
    pendingOps_.push_back(std::move(p));
    return op;
}

AsyncOperationPtr Runtime::UnloadSceneAsync(Scene* scene) {
    auto op = std::make_shared<AsyncOperation>();
    if (!scene || !scene->loaded_ || scene->unloading_) {
        // The operation comes back already finished, so check isDone at once: its completed
        // callback is not called on this path.
        op->succeeded = false;
        op->isDone = true;
        log::Warning("UnloadSceneAsync: scene is not loaded");
        return op;
    }
    // Marked at the request, so a second unload is refused while the objects live on until the
    // operation runs.
    scene->unloading_ = true;
    pendingOps_.push_back({PendingOp::Kind::Unload, scene->name_, scene, op, frameCount_});
    return op;
}

AsyncOperationPtr Runtime::UnloadUnusedAssets() {
    auto op = std::make_shared<AsyncOperation>();
    pendingOps_.push_back({PendingOp::Kind::UnloadAssets, {}, nullptr, op, frameCount_});
    return op;
}

void Runtime::UnloadSceneNow(Scene* scene) {
    if (!scene->loaded_) return;
    // Queued and destroyed together: one pass over the scene's roots.
    for (GameObject* r : scene->roots_) QueueDestroy(r);
    // This also destroys whatever else was waiting in the queue. The Scene itself stays in
    // scenes_; removing it is left to the caller.
    ProcessDestroys();
    scene->loaded_ = false;
    scene->roots_.clear();
    if (activeScene_ == scene) {
        // The first other loaded scene takes over; if there is none, no scene is active.
        activeScene_ = nullptr;
        for (auto& s : scenes_)
            if (s->loaded_ && s.get() != scene) {
                activeScene_ = s.get();
                break;
            }
    }
}

void Runtime::ProcessSceneOps() {
    if (pendingOps_.empty()) return;
    std::vector<PendingOp> ops;
    std::vector<PendingOp> later;
    // Requests are taken out before any of them runs. A callback that asks for more adds to
    // pendingOps_ with the current frame number, so that request waits for the next frame.
    for (auto& p : pendingOps_) (p.requestedFrame < frameCount_ ? ops : later).push_back(std::move(p));
    pendingOps_ = std::move(later);
    for (PendingOp& p : ops) {
        switch (p.kind) {
            case PendingOp::Kind::Load:
                if (!ValidSceneName(p.name)) {
                    log::Error("bad scene name \"" + p.name + "\"");
                    p.op->succeeded = false;
                } else {
                    p.op->succeeded = BuildSceneFromFile(p.name, nullptr) != nullptr;
                }
                break;
            case PendingOp::Kind::Unload:
                UnloadSceneNow(p.scene);
                // This frees the scene, so pointers to it held elsewhere end here.
                std::erase_if(scenes_, [&](const std::unique_ptr<Scene>& s) { return s.get() == p.scene; });
                break;
            case PendingOp::Kind::UnloadAssets:
                break;  // every asset is small data kept for the run
        }
        p.op->progress = 1;
        p.op->isDone = true;
        // Called last, when the result and isDone are already set for the callback to read.
        if (p.op->completed) p.op->completed();
    }
}

// ---------------------------------------------------------------- state hash

namespace {

// An object's own state; its children are parts of their own.
std::uint64_t HashObject(const GameObject& g) {
    StateHasher h;
    h.Add(g.name());
    h.AddBool(g.activeSelf());
    bool transformHashed = true;
    // One component whose type has transformHashed off leaves the object's whole transform out of
    // the hash.
    for (const auto& c : g.components()) transformHashed = transformHashed && c->Type().transformHashed;
    const Transform& t = g.transform();
    if (transformHashed)
        for (float f : {t.LocalPosition().x, t.LocalPosition().y, t.LocalPosition().z, t.LocalEulerAngles().x,
                        t.LocalEulerAngles().y, t.LocalEulerAngles().z, t.LocalScale().x, t.LocalScale().y,
                        t.LocalScale().z})
            h.AddFloat(f);
    for (const auto& c : g.components()) {
        h.Add(c->Type().name);
        h.AddBool(c->enabled());
        c->Type().HashFields(c.get(), h);
        c->HashState(h);
    }
    return h.Value();
}

// Walks a tree in pre-order, naming each object by its path below the scene.
class PartWalker {
public:
    PartWalker(StateHasher& total, std::vector<StateHashPart>* parts) : total_(total), parts_(parts) {}

    // The key is hashed along with the value, so a renamed or moved object changes the total even
    // if its own state is the same. The recorded parts let two runs be compared to find where they
    // differ.
    void Emit(std::string_view key, std::uint64_t hash) {
        total_.Add(key);
        total_.AddU64(hash);
        if (parts_) parts_->push_back({std::string(key), hash});
    }

    // `path` ends with the separator the objects' names follow.
    void Objects(const std::vector<GameObject*>& list, std::string& path) {
        // One buffer serves the whole walk; each sibling cuts it back to this length before adding
        // its own name.
        const size_t base = path.size();
        // Siblings of one name are told apart by their order; long lists
        // (a map's tiles) count names instead of looking back.
        constexpr size_t kLookBack = 16;
        std::unordered_map<std::string_view, int> seen;
        for (size_t i = 0; i < list.size(); ++i) {
            const GameObject& g = *list[i];
            path.resize(base);
            path += g.name();
            int same = 0;
            if (list.size() <= kLookBack) {
                for (size_t j = 0; j < i; ++j) same += list[j]->name() == g.name();
            } else {
                // Both branches give the same numbers: three siblings named "tile" become "tile",
                // "tile#1" and "tile#2".
                same = seen[g.name()]++;
            }
            if (same) {
                path += '#';
                path += std::to_string(same);
            }
            Emit(path, HashObject(g));
            path += '/';
            Objects(g.children(), path);
        }
        path.resize(base);
    }

private:
    StateHasher& total_;
    std::vector<StateHashPart>* parts_;
};

}  // namespace

std::uint64_t Runtime::StateHash(std::vector<StateHashPart>* parts) const {
    if (parts) parts->clear();
    StateHasher total;
    PartWalker walk(total, parts);
    {
        // The unscaled clock is left out, so time spent at a time scale of 0 shows only through
        // the frame count.
        StateHasher h;
        h.AddU64(frameCount_);
        h.AddFloat(timeScale_);
        h.AddDouble(time_);
        h.AddDouble(fixedTime_);
        walk.Emit("~time", h.Value());
    }
    {
        StateHasher h;
        auto rs = Random::Shared().GetState();
        h.AddBytes(rs.s, sizeof rs.s);
        walk.Emit("~random", h.Value());
    }
    std::string path;
    for (const auto& s : scenes_) {
        if (!s->loaded_) continue;
        // Paths start with the scene, as in "main:Player/Gun".
        path = s->name_;
        path += ':';
        walk.Objects(s->roots_, path);
    }
    {
        StateHasher h;
        // Systems are hashed in their running order, so a different order can change the result.
        for (const auto& s : systems_) s.system->HashState(h);
        walk.Emit("~systems", h.Value());
    }
    return total.Value();
}

// ---------------------------------------------------------------- SceneManager

AsyncOperationPtr SceneManager::LoadSceneAsync(const std::string& name) { return Runtime::Get().LoadSceneAsync(name); }
AsyncOperationPtr SceneManager::UnloadSceneAsync(Scene* scene) { return Runtime::Get().UnloadSceneAsync(scene); }
AsyncOperationPtr SceneManager::UnloadSceneAsync(const std::string& name) {
    // An unknown name gives a null scene, which comes back as an operation that has already
    // failed.
    return Runtime::Get().UnloadSceneAsync(Runtime::Get().FindScene(name));
}
AsyncOperationPtr SceneManager::UnloadUnusedAssets() { return Runtime::Get().UnloadUnusedAssets(); }
Scene* SceneManager::GetActiveScene() { return Runtime::Get().ActiveScene(); }
bool SceneManager::SetActiveScene(Scene* scene) { return Runtime::Get().SetActiveScene(scene); }
Scene* SceneManager::GetSceneByName(const std::string& name) { return Runtime::Get().FindScene(name); }
bool SceneManager::IsSceneLoaded(const std::string& name) { return Runtime::Get().FindScene(name) != nullptr; }
std::vector<Scene*> SceneManager::LoadedScenes() { return Runtime::Get().Scenes(); }
bool SceneManager::SceneExists(const std::string& name) {
    // Tells only that the file is there; loading it can still fail if its content is malformed.
    return ValidSceneName(name) && files::Exists(Runtime::Get().options().dataRoot + "/scenes/" + name + ".json");
}

void Runtime::MoveToScene(GameObject* root, Scene* scene) {
    // Only a root can move; a call for a child object is ignored without a message.
    if (!root || root->parent_ || !scene) return;
    root->AttachTo(nullptr, scene);
}

}  // namespace engine
