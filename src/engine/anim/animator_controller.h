#pragma once
// Animator controllers: the authored state machine an Animator plays. One JSON
// file under data/assets/ ({"type": "AnimatorController", ...}):
//
//   {"type": "AnimatorController",
//    "parameters": [{"name": "Running", "type": "Bool"},
//                   {"name": "Speed", "type": "Float", "default": 1},
//                   {"name": "Health", "type": "Int", "default": 3},
//                   {"name": "Pop", "type": "Trigger"}],
//    "defaultState": "Idle",                       // else the first state
//    "states": [
//      {"name": "Idle", "clip": {...clip, see animation_clip.h...}},
//      {"name": "Run", "clip": "PlayerRun", "speed": 1, "speedParameter": "Speed"},
//      {"name": "Pop"}],                          // no clip: an empty 1 s state
//    "transitions": [
//      {"from": "Idle", "to": "Run", "conditions": [{"parameter": "Running", "mode": "If"}]},
//      {"from": "Run", "to": "Idle", "conditions": [{"parameter": "Running", "mode": "IfNot"}],
//       "duration": 0.1},
//      {"from": "*", "to": "Pop", "conditions": [{"parameter": "Pop"}]},
//      {"from": "Pop", "to": "Idle", "hasExitTime": true, "exitTime": 1}]}
//
// Condition modes: If / IfNot (bools; a trigger takes If, the default), Greater /
// Less (floats and ints, against "threshold"), Equals / NotEqual (ints). A
// trigger stays set until a transition that tests it is taken.
// Transitions: "from" is a state or "*" (any state; checked before the current
// state's own, in file order; "canTransitionToSelf" lets one re-enter the state
// it leaves). "hasExitTime" waits for the normalized time "exitTime" (default 1):
// below 1 on a looping state at that point of every loop, otherwise from then on.
// "duration" (seconds, default 0) cross-fades numeric tracks; stepped tracks
// switch at once. A transition with neither conditions nor exit time is refused.
// Errors name the file and are logged; broken transitions are dropped.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/anim/animation_clip.h"

namespace engine::anim {

enum class ParameterType { Bool, Float, Int, Trigger };
enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorParameter {
    std::string name;
    ParameterType type = ParameterType::Bool;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

struct AnimatorCondition {
    std::string parameterName;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;
    int parameter = -1;  // resolved index
};

struct AnimatorTransition {
    std::string fromName;  // "*" = any state
    std::string toName;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;
    float duration = 0;
    bool canTransitionToSelf = false;
    int from = -1;  // resolved; -1 = any state
    int to = -1;
};

struct AnimatorState {
    std::string name;
    const AnimationClip* clip = nullptr;            // null: an empty 1 s state
    std::shared_ptr<const AnimationClip> ownedClip;  // an inline clip
    float speed = 1;
    std::string speedParameterName;
    int speedParameter = -1;  // resolved float parameter multiplying `speed`
    std::vector<int> transitions;  // indices into the controller's transitions, in order
    std::vector<int> trackBinding;       // per clip track: index into the controller's bindings (-1: invalid)
    std::vector<int> trackForBinding;    // per controller binding: this state's track (-1: none)

    float Duration() const { return clip ? clip->Duration() : 1.0f; }
    bool Loops() const { return clip && clip->loop; }
};

// One keyed target path shared by every state that keys it.
struct AnimatorBinding {
    const AnimationTrack* track = nullptr;  // a track that uses this path (its parsed target)
};

class AnimatorController : public Asset {
    SPROUT_ASSET(AnimatorController)
public:
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::string defaultState;

    // Resolved when loaded.
    int defaultStateIndex = 0;
    std::vector<int> anyStateTransitions;
    std::vector<AnimatorBinding> bindings;
    size_t maxTracksPerState = 0;

    int FindParameter(std::string_view name) const;  // -1 when unknown
    int FindState(std::string_view name) const;      // -1 when unknown

    // Logs `message` once per distinct text for this controller.
    void WarnOnce(const std::string& message) const;

    void OnLoaded() override;
    static void Describe(TypeBuilder<AnimatorController>& t);

private:
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, int, NameHash, std::equal_to<>> parameterIndex_;
    std::unordered_map<std::string, int, NameHash, std::equal_to<>> stateIndex_;
    mutable std::unordered_set<std::string> warned_;
};

}  // namespace engine::anim

namespace engine {

template <>
struct EnumNames<anim::ParameterType> {
    static constexpr std::array names{"Bool", "Float", "Int", "Trigger"};
};
template <>
struct EnumNames<anim::ConditionMode> {
    static constexpr std::array names{"If", "IfNot", "Greater", "Less", "Equals", "NotEqual"};
};

template <>
struct FieldTraits<anim::AnimatorParameter> {
    static void Load(anim::AnimatorParameter& v, const json& j, LoadContext& ctx);
    static json Save(const anim::AnimatorParameter& v);
    static void Copy(anim::AnimatorParameter& d, const anim::AnimatorParameter& s, const CloneContext&) { d = s; }
};
template <>
struct FieldTraits<anim::AnimatorState> {
    static void Load(anim::AnimatorState& v, const json& j, LoadContext& ctx);
    static json Save(const anim::AnimatorState& v);
    static void Copy(anim::AnimatorState& d, const anim::AnimatorState& s, const CloneContext&) { d = s; }
};
template <>
struct FieldTraits<anim::AnimatorTransition> {
    static void Load(anim::AnimatorTransition& v, const json& j, LoadContext& ctx);
    static json Save(const anim::AnimatorTransition& v);
    static void Copy(anim::AnimatorTransition& d, const anim::AnimatorTransition& s, const CloneContext&) { d = s; }
};

}  // namespace engine
