#pragma once
// Animator: plays an AnimatorController on its object. Parameters are set by
// name (or by the id FindParameter gives, for code that sets them every frame);
// game code reaches another object's animator through its component:
//   door->GetComponent<engine::anim::Animator>()->SetTrigger("Press");
// The AnimatorSystem steps every enabled animator once a frame, after Update,
// routines and delayed calls: time advances (scaled, or unscaled in
// UnscaledTime mode, times `speed` and the state's speed), the clip's events in
// that span call their method on every component of the object that has it,
// then at most one transition is taken, then the keyed values are written.
// A stepped key is written when it becomes current; interpolated tracks are
// written while their time moves. With no time passing (scaled mode at time
// scale 0) the animator stands still: no events, no transitions.
// Unknown parameter names and wrong parameter types log one warning each and
// change nothing. Re-enabling an animator starts it over from the default state
// with default parameters, unless `keepStateOnDisable`.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/anim/keyed_target.h"
#include "engine/object/field_traits.h"

namespace engine::anim {

enum class AnimatorUpdateMode { Normal, UnscaledTime };

class Animator : public Component {
    SPROUT_COMPONENT(Animator)
public:
    ~Animator() override;

    const AnimatorController* controller = nullptr;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    float speed = 1;
    bool keepStateOnDisable = false;

    // Replaces the controller: parameters reset and the default state starts.
    void SetController(const AnimatorController* c);
    // Resolves the keyed targets again (after children or components were added).
    void Rebind();

    // Parameters. Ids are the controller's parameter indices; -1 when unknown.
    int FindParameter(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool GetBool(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    bool IsTriggerSet(std::string_view name) const;
    void SetBool(int id, bool value);
    void SetFloat(int id, float value);
    void SetInteger(int id, int value);
    void SetTrigger(int id);
    void ResetTrigger(int id);
    bool GetBool(int id) const;
    float GetFloat(int id) const;
    int GetInteger(int id) const;

    // States.
    std::string_view CurrentStateName() const;  // the state being left during a cross-fade
    std::string_view NextStateName() const;     // "" unless cross-fading
    bool IsInState(std::string_view name) const { return CurrentStateName() == name; }
    bool IsInTransition() const { return inTransition_; }
    // Time in the current state over its clip length: 0.5 halfway through the
    // first pass; a looping state's integer part counts the loops.
    float NormalizedTime() const;
    // Jumps to a state (no transition); unknown names warn once.
    void Play(std::string_view state, float normalizedTime = 0);

    // One step of `scaledDt` / `unscaledDt` seconds (the AnimatorSystem calls this).
    void Step(float scaledDt, float unscaledDt);
    // Steps every enabled animator (what the AnimatorSystem does each frame).
    static void StepAll(float scaledDt, float unscaledDt);
    static size_t EnabledCount();

    void OnEnable() override;
    void OnDisable() override;
    void HashState(StateHasher& hasher) const override;

    static void Describe(TypeBuilder<Animator>& t);

private:
    struct Value {
        float f = 0;
        int i = 0;
        bool b = false;
    };
    struct Playing {
        int state = -1;
        double time = 0;      // seconds in the state, unwrapped
        double prevTime = 0;
        float lastSampled = -1;  // clip time written last (-1: write everything)
        bool entryEvents = false;  // events at time 0 still to fire
        std::vector<int> lastKey;  // per track: the stepped key written last
    };

    // By-name helpers for scene-bound events ("Animator.SetTrigger" with a string).
    void SetTriggerByName(const std::string& name) { SetTrigger(std::string_view(name)); }
    void ResetTriggerByName(const std::string& name) { ResetTrigger(std::string_view(name)); }

    void Unregister();
    static void CompactRegistry();
    bool Ready() const;  // a controller with states, set up
    void EnsureSetUp();
    void ResetParameters();
    void Bind();
    void Enter(Playing& p, int state, double time);
    int Param(std::string_view name, const char* op) const;
    bool ParamOfType(int id, ParameterType type, const char* op) const;
    bool Satisfied(const AnimatorTransition& tr) const;
    bool CheckTransitions();  // true when one was taken
    void Take(const AnimatorTransition& tr, int index);
    // Advances one playing state and fires its events; false when an event
    // changed the state, disabled the animator or its object.
    bool Advance(Playing& p, double dt);
    bool FireEvents(const Playing& p, double from, double to, bool includeFrom);
    bool CallEvent(const AnimationEventKey& e, const AnimatorState& st);
    float ClipTime(const Playing& p) const;
    void ApplyPose();
    void ApplyState(Playing& p);
    void ApplyBlend();
    void WriteStep(const AnimationTrack& track, int trackIndex, Playing& p, float t, KeyedTarget& target, int binding);
    void WriteLinear(KeyedTarget& target, const float* numbers, int binding);
    void ReportBroken(int binding);
    void WarnOnce(const std::string& message) const;

    const AnimatorController* setUpFor_ = nullptr;
    std::vector<Value> params_;
    std::vector<KeyedTarget> targets_;  // per controller binding
    bool bound_ = false;
    Playing cur_, next_;
    bool inTransition_ = false;
    int transition_ = -1;
    double transitionElapsed_ = 0;
    std::uint32_t enterSerial_ = 0;  // bumps on every state entry
    bool wasDisabled_ = false;
    bool warnedNoController_ = false;
    int registryIndex_ = -1;
};

}  // namespace engine::anim

namespace engine {
template <>
struct EnumNames<anim::AnimatorUpdateMode> {
    static constexpr std::array names{"Normal", "UnscaledTime"};
};
}  // namespace engine
