#pragma once
// Component: behaviour attached to a GameObject. The runtime calls, in order:
// Awake (inside the create call, once the object is active), OnEnable, Start
// (just before the first Update), then every frame FixedUpdate (per physics
// step), Update, LateUpdate; OnDisable and OnDestroy when it goes.
#include <functional>
#include <string>
#include <string_view>

#include "engine/object/object.h"

namespace engine {

class GameObject;
class Transform;
class TypeInfo;
class Routine;
struct RoutineHandle;
class StateHasher;

namespace physics {
class Collider;
struct Collision;
}  // namespace physics

class Component : public Object {
public:
    ~Component() override;

    virtual const TypeInfo& Type() const = 0;
    static const TypeInfo& StaticType();

    GameObject* gameObject() const { return owner_; }
    Transform& transform() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    bool HasStarted() const { return started_; }

    template <class T>
    T* GetComponent() const;

    // Frame callbacks. Each runs only while the component is enabled and its
    // object active in the hierarchy.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Contact callbacks, dispatched after each physics step to the components of
    // the collider's object and of the body's object.
    virtual void OnTriggerEnter2D(physics::Collider& /*other*/) {}
    virtual void OnTriggerStay2D(physics::Collider& /*other*/) {}
    virtual void OnTriggerExit2D(physics::Collider& /*other*/) {}
    virtual void OnCollisionEnter2D(const physics::Collision& /*collision*/) {}
    virtual void OnCollisionStay2D(const physics::Collision& /*collision*/) {}
    virtual void OnCollisionExit2D(const physics::Collision& /*collision*/) {}

    // Extra run-time state for the headless state hash (settings are hashed already).
    virtual void HashState(StateHasher& /*hasher*/) const {}

    // Routines: the body runs at once until its first wait, then resumes once per
    // frame after Update. They stop when this component is disabled or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Delayed calls on scaled time (they do not fire while the time scale is 0).
    void Invoke(std::function<void()> fn, float delaySeconds, std::string_view tag = {});
    // By registered method name ("StartScroll").
    void Invoke(std::string_view methodName, float delaySeconds);
    void CancelInvoke(std::string_view tagOrMethod);
    void CancelInvoke();
    bool IsInvoking(std::string_view tagOrMethod) const;

private:
    friend class GameObject;
    friend class Runtime;
    friend class SceneBuilder;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool inStartQueue_ = false;
    size_t runtimeIndex_ = 0;  // position in the runtime's update list
};

}  // namespace engine
