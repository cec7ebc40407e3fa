#pragma once
// Tweens: timed changes of a value (float, 2D/3D vector, colour) from where it
// is when the tween starts to an end value, with an ease; shakes; sequences.
//
//   using namespace engine::tween;
//   Tween::LocalMoveX(transform(), 3.0f, 0.5f).SetEase(Ease::OutQuad).SetUpdate(Unscaled).OnComplete([this] { Ready(); });
//   Tween::Scale(bubble, 0.0f, popTime).From().SetEase(popEase);     // pops from 0 to its current scale
//   Tween::To(this, &Aura::scale, 1.0f, animTime);                  // a float field of a component
//   tween::Kill(bubble.gameObject(), /*complete=*/true);             // jump to the ends, run callbacks
//
// Every tween has a target object (a Transform's tween targets its GameObject).
// It dies silently, without its callback, once the target is destroyed (and
// once the optional SetLink owner is). Tweens run on scaled time unless
// SetUpdate(Unscaled); at time scale 0 scaled ones freeze.
// The TweenSystem steps them once a frame after Update, routines and delayed
// calls. A tween made before that point of a frame takes its first step in the
// same frame. The start value is read when the tween starts (after its delay).
//
// Owners of other components add typed helpers as one-liners over To():
//   inline Tween Fade(CanvasGroup& g, float to, float d) { return Tween::To(&g, &CanvasGroup::alpha, to, d); }
//   inline Tween Fill(Image& i, float to, float d) {
//       return Tween::To(&i, [&i] { return i.fillAmount(); }, [&i](float v) { i.SetFillAmount(v); }, to, d); }
// (getters and setters run only while the target lives, so capturing it is safe).
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/base/math.h"
#include "engine/object/game_object.h"
#include "engine/tween/ease.h"

namespace engine::tween {

enum TimeMode { Scaled, Unscaled };
enum class LoopType { Restart, Yoyo };

struct TweenId {
    std::uint32_t index = 0;  // 0 = none
    std::uint32_t generation = 0;
    bool operator==(const TweenId&) const = default;
};

// Options shared by tweens and sequences. Calls on a dead or empty handle do nothing.
template <class Self>
class TweenHandle {
public:
    Self& SetDelay(float seconds);
    Self& SetUpdate(TimeMode mode);
    // count: how many times it plays (-1: for ever). Yoyo plays every other pass backwards.
    Self& SetLoops(int count, LoopType type = LoopType::Restart);
    Self& OnComplete(std::function<void()> fn);
    // Also dies (silently) when `owner` is destroyed.
    Self& SetLink(const Object* owner);

    // Stops it where it is; with `complete`, jumps to the end first and runs OnComplete.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }
    void Pause();
    void Play();
    bool IsActive() const;   // alive (not finished, killed or dead with its target)
    bool IsPlaying() const;  // active and not paused
    float Elapsed() const;   // seconds since it was made, delay included
    float Duration() const;  // one pass, without delay
    TweenId Id() const { return id_; }
    explicit operator bool() const { return IsActive(); }

protected:
    TweenId id_;
    Self& self() { return static_cast<Self&>(*this); }
};

class Tween : public TweenHandle<Tween> {
public:
    Tween() = default;
    explicit Tween(TweenId id) { id_ = id; }

    Tween& SetEase(Ease ease);
    Tween& SetEase(const EaseCurve& curve);
    // Go from the end value given at creation to the value the target has now;
    // the target takes that start value at once.
    Tween& From();
    // Start from `value` (set at once) instead of the value at start time.
    Tween& From(float value);
    Tween& From(Vec2 value);
    Tween& From(Vec3 value);
    Tween& From(Color value);
    // The end value is an offset from the start value.
    Tween& SetRelative(bool relative = true);

    // --- any value, through a getter and a setter ---
    template <class Get, class Set, class V>
    static Tween To(const Object* target, Get get, Set set, V end, float duration) {
        using T = std::conditional_t<std::is_arithmetic_v<V>, float, V>;
        static_assert(std::is_same_v<T, float> || std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> ||
                          std::is_same_v<T, Color>,
                      "tweens animate float, Vec2, Vec3 or Color");
        return Make(target, std::function<T()>(std::move(get)), std::function<void(T)>(std::move(set)),
                    static_cast<T>(end), duration);
    }
    // A field of a component (or other Object): Tween::To(&group, &CanvasGroup::alpha, 0.0f, 0.5f).
    template <class C, class V>
    static Tween To(C* target, V C::*field, std::type_identity_t<V> end, float duration) {
        return To(
            target, [target, field] { return target->*field; }, [target, field](V v) { target->*field = v; }, end,
            duration);
    }

    // --- transforms (the target is the transform's GameObject) ---
    static Tween LocalMove(Transform& t, Vec3 to, float duration);
    static Tween LocalMoveX(Transform& t, float to, float duration);
    static Tween LocalMoveY(Transform& t, float to, float duration);
    static Tween LocalMoveZ(Transform& t, float to, float duration);
    static Tween Move(Transform& t, Vec3 to, float duration);  // world position
    static Tween MoveX(Transform& t, float to, float duration);
    static Tween MoveY(Transform& t, float to, float duration);
    static Tween Scale(Transform& t, Vec3 to, float duration);  // local scale
    static Tween Scale(Transform& t, float uniform, float duration);
    static Tween ScaleX(Transform& t, float to, float duration);
    static Tween ScaleY(Transform& t, float to, float duration);
    static Tween ScaleZ(Transform& t, float to, float duration);
    // Local Euler angles in degrees, interpolated as given (350 -> 0 turns back 350 degrees).
    static Tween LocalRotate(Transform& t, Vec3 euler, float duration);
    static Tween LocalRotateZ(Transform& t, float degrees, float duration);

    // --- shakes: around the start pose, ending exactly on it ---
    // vibrato: direction changes per second; randomness: largest turn (degrees,
    // 0..180) away from reversing at each change; snapping rounds to whole
    // units; fadeOut shrinks the swings to nothing by the end.
    static Tween ShakePosition(Transform& t, float duration, Vec3 strength, int vibrato = 10,
                               float randomness = 90, bool snapping = false, bool fadeOut = true);  // local position
    static Tween ShakeRotation(Transform& t, float duration, Vec3 strength, int vibrato = 10,
                               float randomness = 90, bool snapping = false, bool fadeOut = true);  // local Euler
    static Tween ShakeScale(Transform& t, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
                            bool snapping = false, bool fadeOut = true);
    // Any Vec2 or Vec3 value (anchored positions): Tween::Shake(&rect, get, set, 0.5f, {10, 10, 0}).
    template <class Get, class Set>
    static Tween Shake(const Object* target, Get get, Set set, float duration, Vec3 strength, int vibrato = 10,
                       float randomness = 90, bool snapping = false, bool fadeOut = true) {
        using V = std::decay_t<std::invoke_result_t<Get>>;
        static_assert(std::is_same_v<V, Vec2> || std::is_same_v<V, Vec3>, "shakes move a Vec2 or a Vec3");
        return MakeShake(target, std::function<V()>(std::move(get)), std::function<void(V)>(std::move(set)),
                         duration, strength, vibrato, randomness, snapping, fadeOut);
    }

    // Calls `fn` after `delay` seconds (scaled unless SetUpdate(Unscaled)), unless `owner` is gone.
    static Tween Call(const Object* owner, float delay, std::function<void()> fn);

private:
    static Tween Make(const Object* target, std::function<float()> get, std::function<void(float)> set, float end,
                      float duration);
    static Tween Make(const Object* target, std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end,
                      float duration);
    static Tween Make(const Object* target, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end,
                      float duration);
    static Tween Make(const Object* target, std::function<Color()> get, std::function<void(Color)> set, Color end,
                      float duration);
    static Tween MakeShake(const Object* target, std::function<Vec2()> get, std::function<void(Vec2)> set,
                           float duration, Vec3 strength, int vibrato, float randomness, bool snapping, bool fadeOut);
    static Tween MakeShake(const Object* target, std::function<Vec3()> get, std::function<void(Vec3)> set,
                           float duration, Vec3 strength, int vibrato, float randomness, bool snapping, bool fadeOut);
};

// A timeline of tweens. Built before its first step (appending to a sequence
// that has started is refused); its tweens are then driven by it alone.
//   auto s = Sequence::Create(this);
//   s.Append(Tween::Scale(t, 2.0f, 0.1f)).Append(Tween::Scale(t, 1.0f, 0.3f)).SetLoops(-1).SetUpdate(Unscaled);
// Join starts a tween together with the last appended one. On each restart of a
// looping sequence its tweens go back to their start values, last first.
// To restart a running sequence, Complete() it and build a new one.
class Sequence : public TweenHandle<Sequence> {
public:
    Sequence() = default;
    explicit Sequence(TweenId id) { id_ = id; }
    static Sequence Create(const Object* owner = nullptr);

    Sequence& Append(Tween t);
    Sequence& Append(Sequence s);
    Sequence& Join(Tween t);
    Sequence& Join(Sequence s);
    Sequence& Insert(float at, Tween t);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float at, std::function<void()> fn);

private:
    Sequence& Add(TweenId child, float at);
};

// Kills every running tween and sequence whose target is `target` (tweens inside
// sequences are the sequence's to stop). With `complete`, each jumps to its end
// and runs its callbacks first. Returns how many were killed.
int Kill(const Object* target, bool complete = false);
inline int Kill(const Transform& t, bool complete = false) { return Kill(t.gameObject(), complete); }
bool IsTweening(const Object* target);
void KillAll(bool complete = false);
size_t ActiveCount();  // running top-level tweens and sequences

// Advances every tween (the TweenSystem calls this once a frame).
void Step(float scaledDt, float unscaledDt);

}  // namespace engine::tween
