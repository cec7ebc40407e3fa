#pragma once
// The runtime: owns every live object, the scenes and the frame loop.
//
// One frame, in order:
//   1. time advances (the time scale read now holds for the whole frame);
//      systems' FrameBegin (input, web, services, audio);
//   2. scene loads and unloads requested on earlier frames complete;
//   3. 0..n physics steps of 0.02 s scaled time: FixedUpdate, then each
//      system's PhysicsStep (the physics world steps and dispatches contacts);
//   4. Start of every component that has not started (also those created by a
//      Start in this pass), then Update of every component that existed when
//      the pass began (one enabled during the pass starts first);
//   5. routines, then delayed calls; systems' AfterUpdate (tweens, animators);
//   6. LateUpdate; systems' AfterLateUpdate (rendering);
//   7. deferred destruction; systems' FrameEnd; preferences written if changed.
// Within each of those steps the systems run in their SystemOrder. With
// profiling on, the time of every step is summed in a FrameProfile.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/object/game_object.h"
#include "engine/runtime/frame_profile.h"
#include "engine/runtime/state_hash.h"
#include "engine/scene/scene.h"
#include "engine/time/random.h"
#include "engine/time/routine.h"
#include "engine/time/time.h"

namespace engine {

class LoadContext;

// A per-frame service plugged into the frame loop (physics, rendering, input...).
class System {
public:
    virtual ~System() = default;
    virtual void FrameBegin() {}
    virtual void PhysicsStep(float /*step*/) {}
    virtual void AfterUpdate() {}
    virtual void AfterLateUpdate() {}
    virtual void FrameEnd() {}
    virtual void HashState(StateHasher& /*hasher*/) const {}
};

// Where a system runs among the others, in each of its calls (FrameBegin,
// PhysicsStep, AfterUpdate, AfterLateUpdate, FrameEnd): earlier first;
// systems of one order run in the order they were added.
enum class SystemOrder {
    // The host's devices: input, web replies, services and audio, so that
    // everything after them sees this frame's input.
    Devices,
    // The interface: its pointer and navigation events (after the input, so
    // Update sees this frame's selection and clicks), its looks and fades, and
    // its layout and draw list, handed to the drawing before Render draws.
    Interface,
    // The physics world: steps and dispatches contacts.
    Physics,
    // Tweens step before animators, so a keyed pose wins over a tween of the
    // same field.
    Tweens,
    Animators,
    // Drawing, last, once everything has moved.
    Render,
};

struct RuntimeOptions {
    std::string dataRoot = "data";  // scenes/, templates/, assets/ below it
    std::string userDir;            // the player's data folder; "" keeps preferences in memory
    std::uint32_t seed = 1;         // seed of the shared random generator
};

class Runtime {
public:
    explicit Runtime(RuntimeOptions options = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime* Current() { return current_; }
    static Runtime& Get();

    const RuntimeOptions& options() const { return options_; }

    // Systems run in their SystemOrder; not owned. One added during a frame
    // joins on the next.
    void AddSystem(System* system, SystemOrder order);
    void RemoveSystem(System* system);
    template <class T>
    T* FindSystem() const {
        for (const auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.system)) return t;
        return nullptr;
    }

    // Runs one frame that took `unscaledDelta` seconds of real time.
    void Frame(double unscaledDelta);
    void Frames(int count, double unscaledDelta = 1.0 / 60.0) {
        for (int i = 0; i < count; ++i) Frame(unscaledDelta);
    }

    // Frame profile: while on, every Frame adds the time of each of its
    // phases and counts itself. Off at first; turning it on or off keeps what
    // was summed.
    void SetProfiling(bool on) { profiling_ = on; }
    bool profiling() const { return profiling_; }
    const FrameProfile& profile() const { return profile_; }
    void ResetProfile() { profile_.Reset(); }

    // Scenes.
    Scene* CreateScene(const std::string& name);  // empty, loaded at once (managers, tests)
    // Loads data/scenes/NAME.json at once (boot); null when it fails.
    Scene* LoadSceneNow(const std::string& name);
    AsyncOperationPtr LoadSceneAsync(const std::string& name);
    AsyncOperationPtr UnloadSceneAsync(Scene* scene);
    AsyncOperationPtr UnloadUnusedAssets();
    Scene* ActiveScene() const { return activeScene_; }
    bool SetActiveScene(Scene* scene);
    Scene* FindScene(const std::string& name) const;
    std::vector<Scene*> Scenes() const;

    // Builds objects described by a JSON array into `scene` (or under `parent`)
    // and runs their creation callbacks. Errors go to the log and `ctx`.
    std::vector<GameObject*> BuildObjects(const json& objects, Scene* scene, GameObject* parent, LoadContext& ctx);

    // Time state (read through engine::Time).
    float deltaTime() const { return inFixedStep_ ? Time::kFixedDeltaTime : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    double time() const { return time_; }
    double unscaledTime() const { return unscaledTime_; }
    double realtimeSinceStartup() const;
    double fixedTime() const { return fixedTime_; }
    std::uint64_t frameCount() const { return frameCount_; }
    bool inFixedStep() const { return inFixedStep_; }
    int fixedStepsLastFrame() const { return fixedStepsLastFrame_; }

    // The hash over the simulation's state (what it covers: state_hash.h).
    // With `parts`, also fills in each part's own hash in a stable order, for
    // checkpoints that tell which object two runs parted at.
    std::uint64_t StateHash(std::vector<StateHashPart>* parts = nullptr) const;
    size_t LiveObjectCount() const;

    bool quitRequested = false;

    // --- used by GameObject, Component and the builders ---
    void RegisterComponent(Component* c);
    void AwakeAndEnable(Component* c);  // creation callbacks for a component on an active object
    void QueueDestroy(Object* object);
    void QueueDestroy(Object* object, float delay);
    void OnComponentEnabledChanged(Component* c);
    void ActivateBuiltTree(GameObject* root);  // after a build: Awake/OnEnable of the tree
    void SetObjectActive(GameObject* go, bool active);
    RoutineHandle StartRoutine(Component* owner, Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopRoutines(const Component* owner);
    void AddDelayedCall(const Component* owner, std::function<void()> fn, float delay, std::string tag);
    void CancelDelayedCalls(const Component* owner, std::string_view tag);  // "" = all
    bool HasDelayedCall(const Component* owner, std::string_view tag) const;
    void MoveToScene(GameObject* root, Scene* scene);

private:
    struct SystemEntry {
        System* system;
        SystemOrder order;
    };
    struct PendingOp {
        enum class Kind { Load, Unload, UnloadAssets } kind;
        std::string name;
        Scene* scene = nullptr;
        AsyncOperationPtr op;
        std::uint64_t requestedFrame = 0;
    };
    struct DelayedCall {
        ObjectId owner;
        bool owned = false;
        std::string tag;
        double due = 0;
        std::function<void()> fn;
        bool done = false;
    };

    template <class Fn>
    void ForSystems(Fn fn) {
        for (size_t i = 0; i < frameSystems_.size(); ++i)
            if (System* s = frameSystems_[i]) fn(*s);
    }
    // Marks the end of one profiled phase (nothing when kProfile is false).
    template <bool kProfile>
    struct PhaseClock;
    template <bool kProfile>
    void RunFrame(double unscaledDelta);
    void ProcessSceneOps();
    template <bool kProfile>
    void RunFixedSteps(PhaseClock<kProfile>& clock);
    void RunStartPass();
    void RunUpdatePass();
    void RunRoutines();
    void RunDelayedCalls();
    void RunLateUpdatePass();
    void ProcessDestroys();
    void CompactComponents();
    void UnlistComponent(Component* c);
    void DestroyObjectNow(GameObject* go);
    void DestroyComponentNow(Component* c);
    void DestroyTreeCallbacks(GameObject* go);
    void DeleteTree(GameObject* go);
    Scene* BuildSceneFromFile(const std::string& name, Scene* into);
    void UnloadSceneNow(Scene* scene);
    void CallStart(Component* c);

    static Runtime* current_;
    Runtime* previous_ = nullptr;
    RuntimeOptions options_;
    std::vector<SystemEntry> systems_;
    // The systems of the running frame: added ones join from the next frame,
    // removed ones are blanked here so the frame never calls a gone system.
    std::vector<System*> frameSystems_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* activeScene_ = nullptr;
    int nextSceneHandle_ = 1;
    std::vector<PendingOp> pendingOps_;

    std::vector<Component*> components_;  // creation order; null = deleted
    std::vector<ObjectId> startQueue_;  // handles: entries may die before their turn
    std::vector<ObjectId> destroyQueue_;  // handles: an unload may free them first
    bool componentsDirty_ = false;

    struct RoutineStateList;
    std::unique_ptr<RoutineStateList> routines_;
    std::vector<DelayedCall> delayed_;

    float deltaTime_ = 0, unscaledDeltaTime_ = 0, timeScale_ = 1, frameScale_ = 1;
    double time_ = 0, unscaledTime_ = 0, fixedTime_ = 0, fixedAccumulator_ = 0;
    std::uint64_t frameCount_ = 0;
    bool inFixedStep_ = false;
    int fixedStepsLastFrame_ = 0;
    double startWallClock_ = 0;
    bool profiling_ = false;
    FrameProfile profile_;
};

}  // namespace engine
