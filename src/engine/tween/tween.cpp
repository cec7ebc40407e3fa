/*
 * Builds tweens and sequences and applies their options. Each factory takes a slot from the shared
 * pool, fills in what to animate, and returns a handle that holds just the slot's id. Later calls
 * look the slot up again through that id, so a handle may outlive its tween and its calls then do
 * nothing. Settings that shape the start, the end or the placing go through Editable() and are
 * refused once the tween has started, while the others can change during play. A sequence turns
 * its tweens into entries with fixed start and end times, which the pool plays back when Step()
 * runs.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/tween/tween_pool.h"

namespace engine::tween {

using detail::Channel;
using detail::Kind;
using detail::Pool;
using detail::Slot;
using detail::TransformChannel;

namespace {

Slot* Find(TweenId id) { return Pool::Get().Find(id); }

// Options can only change before the first step moves anything; timing also
// only before the tween joins a sequence, which has placed it by then.
Slot* Editable(TweenId id, const char* what, bool timing = false) {
    Slot* s = Find(id);
    if (s && s->started) {
        log::Warning(std::string("tween: ") + what + " after the tween started; ignored");
        return nullptr;
    }
    // Add() has already worked out this tween's start and end on the parent's timeline from its
    // delay and loops, so a later change would no longer match that entry.
    if (s && timing && s->inSequence) {
        log::Warning(std::string("tween: ") + what + " after the tween joined a sequence; ignored");
        return nullptr;
    }
    return s;
}

// Negative, NaN and infinite times all become 0. The pool divides by durations greater than 0 and
// shows a duration of 0 as already at its end, so this keeps its arithmetic finite.
float Sanitize(float seconds) { return std::isfinite(seconds) && seconds > 0 ? seconds : 0.0f; }

// The slot is tied to the GameObject, not to the Transform: the pool resolves the object from the
// target id at each read and write. `width` is the number of floats used in from[] and to[]. With
// width 1 the value sits in to[0] whichever axis moves, and the channel tells the pool which
// component it belongs to.
Tween MakeTransform(Transform& t, TransformChannel channel, int width, Vec3 to, float duration) {
    TweenId id = Pool::Get().Acquire(Kind::Value, t.gameObject());
    Slot& s = *Find(id);
    s.channel = Channel::Transform;
    s.transformChannel = channel;
    s.width = width;
    s.duration = Sanitize(duration);
    s.to[0] = to.x, s.to[1] = to.y, s.to[2] = to.z;
    return Tween(id);
}

Tween MakeTransformShake(Transform& t, TransformChannel channel, float duration, Vec3 strength, int vibrato,
                         float randomness, bool snapping, bool fadeOut) {
    TweenId id = Pool::Get().Acquire(Kind::Shake, t.gameObject());
    Slot& s = *Find(id);
    s.channel = Channel::Transform;
    s.transformChannel = channel;
    s.width = 3;
    s.duration = Sanitize(duration);
    s.snapping = snapping;
    // Takes the sanitized duration from the slot, not the raw argument, so that the path and the
    // tween agree on the length.
    s.shake.Setup(s.duration, strength, vibrato, randomness, fadeOut);
    return Tween(id);
}

// Spreads a value over consecutive floats. `out` needs room for WidthOf<V>() of them, at most
// four; a type that is not float, Vec2 or Vec3 is treated as a Color.
template <class V>
void Store(float* out, V v) {
    if constexpr (std::is_same_v<V, float>) out[0] = v;
    else if constexpr (std::is_same_v<V, Vec2>) out[0] = v.x, out[1] = v.y;
    else if constexpr (std::is_same_v<V, Vec3>) out[0] = v.x, out[1] = v.y, out[2] = v.z;
    else out[0] = v.r, out[1] = v.g, out[2] = v.b, out[3] = v.a;
}

template <class V>
constexpr Channel ChannelOf() {
    if constexpr (std::is_same_v<V, float>) return Channel::Float;
    else if constexpr (std::is_same_v<V, Vec2>) return Channel::Vec2;
    else if constexpr (std::is_same_v<V, Vec3>) return Channel::Vec3;
    else return Channel::Color;
}

template <class V>
constexpr int WidthOf() {
    if constexpr (std::is_same_v<V, float>) return 1;
    else if constexpr (std::is_same_v<V, Vec2>) return 2;
    else if constexpr (std::is_same_v<V, Vec3>) return 3;
    else return 4;
}

template <class V>
Tween MakeAccessor(Kind kind, const Object* target, std::function<V()> get, std::function<void(V)> set,
                   float duration) {
    // Calling an empty std::function throws, so this is refused here rather than during a step.
    // The empty handle returned has no slot, which is why MakeValue() and MakeShakeOf() look it up
    // before filling in more.
    if (!get || !set) {
        log::Error("tween: a getter and a setter are needed");
        return Tween();
    }
    TweenId id = Pool::Get().Acquire(kind, target);
    Slot& s = *Find(id);
    s.channel = ChannelOf<V>();
    s.width = WidthOf<V>();
    // The accessor type must agree with `channel`: the pool picks the std::get alternative from
    // the channel, and a mismatch would throw.
    s.access = detail::Accessor<V>{std::move(get), std::move(set)};
    s.duration = Sanitize(duration);
    return Tween(id);
}

template <class V>
Tween MakeValue(const Object* target, std::function<V()> get, std::function<void(V)> set, V end, float duration) {
    Tween t = MakeAccessor<V>(Kind::Value, target, std::move(get), std::move(set), duration);
    if (Slot* s = Find(t.Id())) Store(s->to, end);
    return t;
}

template <class V>
Tween MakeShakeOf(const Object* target, std::function<V()> get, std::function<void(V)> set, float duration,
                  Vec3 strength, int vibrato, float randomness, bool snapping, bool fadeOut) {
    Tween t = MakeAccessor<V>(Kind::Shake, target, std::move(get), std::move(set), duration);
    if (Slot* s = Find(t.Id())) {
        s->snapping = snapping;
        // A Vec2 has no third component to write. Left non-zero, z would count as a moving axis
        // and take part of each swing's direction without anything showing.
        if (s->width == 2) strength.z = 0;
        s->shake.Setup(s->duration, strength, vibrato, randomness, fadeOut);
    }
    return t;
}

}  // namespace

// ---------------------------------------------------------------- options

template <class Self>
Self& TweenHandle<Self>::SetDelay(float seconds) {
    if (Slot* s = Editable(id_, "SetDelay", true)) s->delay = Sanitize(seconds);
    return self();
}

template <class Self>
Self& TweenHandle<Self>::SetUpdate(TimeMode mode) {
    // Can be changed while running. The pool reads the mode of top-level slots when it steps them;
    // a tween inside a sequence runs on its parent's time, so its own mode has no effect there.
    if (Slot* s = Find(id_)) s->mode = mode;
    return self();
}

template <class Self>
Self& TweenHandle<Self>::SetLoops(int count, LoopType type) {
    if (Slot* s = Editable(id_, "SetLoops", true)) {
        // Any negative count means endless and is stored as -1, while 0 is raised to 1: -5 gives
        // -1, 0 gives 1 and 3 stays 3.
        s->loops = count < 0 ? -1 : std::max(count, 1);
        s->loopType = type;
    }
    return self();
}

template <class Self>
Self& TweenHandle<Self>::OnComplete(std::function<void()> fn) {
    // Replaces an earlier callback, and may be set while the tween runs because the slot's
    // callback is looked up when the end is reached.
    if (Slot* s = Find(id_)) s->onComplete = std::move(fn);
    return self();
}

template <class Self>
Self& TweenHandle<Self>::SetLink(const Object* owner) {
    // A null owner removes the link, leaving the target alone to decide how long the tween lives.
    if (Slot* s = Find(id_)) s->link = owner ? owner->Id() : ObjectId{};
    return self();
}

template <class Self>
void TweenHandle<Self>::Kill(bool complete) {
    Slot* s = Find(id_);
    if (!s) return;
    // The parent holds an entry for this tween and releases it along with itself, so it is not
    // taken out from under the sequence here.
    if (s->inSequence) {
        log::Warning("tween: a tween inside a sequence is stopped through its sequence");
        return;
    }
    Pool::Get().Kill(id_, complete);
}

template <class Self>
void TweenHandle<Self>::Pause() {
    // Step() checks this flag on top-level slots. The time already elapsed is kept, so Play() goes
    // on from the same position.
    if (Slot* s = Find(id_)) s->paused = true;
}

template <class Self>
void TweenHandle<Self>::Play() {
    if (Slot* s = Find(id_)) s->paused = false;
}

template <class Self>
bool TweenHandle<Self>::IsActive() const {
    return Find(id_) != nullptr;
}

template <class Self>
bool TweenHandle<Self>::IsPlaying() const {
    Slot* s = Find(id_);
    return s && !s->paused;
}

template <class Self>
float TweenHandle<Self>::Elapsed() const {
    Slot* s = Find(id_);
    // The position advances in Step() for top-level slots, so it stays 0 for a tween that a
    // sequence drives.
    return s ? static_cast<float>(s->position) : 0.0f;
}

template <class Self>
float TweenHandle<Self>::Duration() const {
    Slot* s = Find(id_);
    if (!s) return 0;
    // A sequence keeps its timeline in `length`, which grows as entries are added; `duration`
    // stays 0 for it.
    return static_cast<float>(s->kind == Kind::Sequence ? s->length : s->duration);
}

// The member bodies above are templates defined in this .cpp, so other source files can link only
// to the handle types instantiated here. These lines must stay below the definitions.
template class TweenHandle<Tween>;
template class TweenHandle<Sequence>;

// ---------------------------------------------------------------- tweens

Tween& Tween::SetEase(Ease ease) {
    if (Slot* s = Find(id_)) {
        s->ease = ease;
        // Without this a curve set earlier would still win in RenderValue(), since it is tested
        // before the ease. The last SetEase call therefore decides.
        s->useCurve = false;
    }
    return *this;
}

Tween& Tween::SetEase(const EaseCurve& curve) {
    if (Slot* s = Find(id_)) {
        s->curve = curve;
        s->useCurve = true;
    }
    return *this;
}

// Swaps the ends: a scale of 1 with an end value of 0 becomes from 0 to 1. With a relative end the
// offset is added to the current value, so a current 5 and an offset of 2 run from 7 back to 5.
// Shakes, calls and sequences have no end value and are left alone.
Tween& Tween::From() {
    Slot* s = Editable(id_, "From");
    if (!s || s->kind != Kind::Value) return *this;
    Pool& pool = Pool::Get();
    float current[4]{};
    pool.ReadValue(*s, current);
    for (int i = 0; i < s->width; ++i) {
        // Must come before the next line, which overwrites the end value that the start is
        // computed from.
        s->from[i] = s->relative ? current[i] + s->to[i] : s->to[i];
        s->to[i] = current[i];
    }
    s->relative = false;
    // Tells Start() not to read the start value again, which would replace the one set here.
    s->captured = true;
    // Written at once so that the target already shows its start value while a delay runs.
    pool.WriteValue(*s, s->from);
    return *this;
}

namespace {
template <class V>
void FromValue(TweenId id, V value) {
    Slot* s = Editable(id, "From");
    if (!s || s->kind != Kind::Value) return;
    // The test compares component counts. A uniform Scale() still has three components, so it
    // takes a Vec3 start and refuses a float; LocalMoveX() takes a float.
    if (s->width != WidthOf<V>()) {
        log::Warning("tween: From() with a value of another kind; ignored");
        return;
    }
    Pool& pool = Pool::Get();
    Store(s->from, value);
    if (s->relative)  // the end is an offset from the start given here
        for (int i = 0; i < s->width; ++i) s->to[i] += s->from[i];
    // The end is absolute from here on: an offset of 2 with a start of 3 has become 5. Start()
    // would not add it again, but a later From() would if the flag stayed set.
    s->relative = false;
    s->captured = true;
    pool.WriteValue(*s, s->from);
}
}  // namespace

Tween& Tween::From(float value) {
    FromValue(id_, value);
    return *this;
}
Tween& Tween::From(Vec2 value) {
    FromValue(id_, value);
    return *this;
}
Tween& Tween::From(Vec3 value) {
    FromValue(id_, value);
    return *this;
}
Tween& Tween::From(Color value) {
    FromValue(id_, value);
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (Slot* s = Editable(id_, "SetRelative")) {
        // From() has already turned the end into an absolute value, so an offset has to be
        // declared before it: SetRelative() first, then From().
        if (s->captured) log::Warning("tween: SetRelative after From(); ignored");
        else s->relative = relative;
    }
    return *this;
}

Tween Tween::Make(const Object* target, std::function<float()> get, std::function<void(float)> set, float end,
                  float duration) {
    return MakeValue<float>(target, std::move(get), std::move(set), end, duration);
}
Tween Tween::Make(const Object* target, std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end,
                  float duration) {
    return MakeValue<Vec2>(target, std::move(get), std::move(set), end, duration);
}
Tween Tween::Make(const Object* target, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end,
                  float duration) {
    return MakeValue<Vec3>(target, std::move(get), std::move(set), end, duration);
}
Tween Tween::Make(const Object* target, std::function<Color()> get, std::function<void(Color)> set, Color end,
                  float duration) {
    return MakeValue<Color>(target, std::move(get), std::move(set), end, duration);
}
Tween Tween::MakeShake(const Object* target, std::function<Vec2()> get, std::function<void(Vec2)> set,
                       float duration, Vec3 strength, int vibrato, float randomness, bool snapping, bool fadeOut) {
    return MakeShakeOf<Vec2>(target, std::move(get), std::move(set), duration, strength, vibrato, randomness,
                             snapping, fadeOut);
}
Tween Tween::MakeShake(const Object* target, std::function<Vec3()> get, std::function<void(Vec3)> set,
                       float duration, Vec3 strength, int vibrato, float randomness, bool snapping, bool fadeOut) {
    return MakeShakeOf<Vec3>(target, std::move(get), std::move(set), duration, strength, vibrato, randomness,
                             snapping, fadeOut);
}

Tween Tween::LocalMove(Transform& t, Vec3 to, float d) { return MakeTransform(t, TransformChannel::LocalPosition, 3, to, d); }
// One-axis variants pass their value in x because MakeTransform() copies x to to[0]. The channel,
// not the position in the vector, selects the axis.
Tween Tween::LocalMoveX(Transform& t, float to, float d) { return MakeTransform(t, TransformChannel::LocalPositionX, 1, {to, 0, 0}, d); }
Tween Tween::LocalMoveY(Transform& t, float to, float d) { return MakeTransform(t, TransformChannel::LocalPositionY, 1, {to, 0, 0}, d); }
Tween Tween::LocalMoveZ(Transform& t, float to, float d) { return MakeTransform(t, TransformChannel::LocalPositionZ, 1, {to, 0, 0}, d); }
Tween Tween::Move(Transform& t, Vec3 to, float d) { return MakeTransform(t, TransformChannel::Position, 3, to, d); }
Tween Tween::MoveX(Transform& t, float to, float d) { return MakeTransform(t, TransformChannel::PositionX, 1, {to, 0, 0}, d); }
Tween Tween::MoveY(Transform& t, float to, float d) { return MakeTransform(t, TransformChannel::PositionY, 1, {to, 0, 0}, d); }
Tween Tween::Scale(Transform& t, Vec3 to, float d) { return MakeTransform(t, TransformChannel::LocalScale, 3, to, d); }
Tween Tween::Scale(Transform& t, float u, float d) { return MakeTransform(t, TransformChannel::LocalScale, 3, {u, u, u}, d); }
Tween Tween::ScaleX(Transform& t, float to, float d) { return MakeTransform(t, TransformChannel::LocalScaleX, 1, {to, 0, 0}, d); }
Tween Tween::ScaleY(Transform& t, float to, float d) { return MakeTransform(t, TransformChannel::LocalScaleY, 1, {to, 0, 0}, d); }
Tween Tween::ScaleZ(Transform& t, float to, float d) { return MakeTransform(t, TransformChannel::LocalScaleZ, 1, {to, 0, 0}, d); }
Tween Tween::LocalRotate(Transform& t, Vec3 e, float d) { return MakeTransform(t, TransformChannel::LocalEuler, 3, e, d); }
Tween Tween::LocalRotateZ(Transform& t, float z, float d) { return MakeTransform(t, TransformChannel::LocalEulerZ, 1, {z, 0, 0}, d); }

Tween Tween::ShakePosition(Transform& t, float duration, Vec3 strength, int vibrato, float randomness, bool snapping,
                           bool fadeOut) {
    return MakeTransformShake(t, TransformChannel::LocalPosition, duration, strength, vibrato, randomness, snapping,
                              fadeOut);
}
Tween Tween::ShakeRotation(Transform& t, float duration, Vec3 strength, int vibrato, float randomness, bool snapping,
                           bool fadeOut) {
    return MakeTransformShake(t, TransformChannel::LocalEuler, duration, strength, vibrato, randomness, snapping,
                              fadeOut);
}
Tween Tween::ShakeScale(Transform& t, float duration, Vec3 strength, int vibrato, float randomness, bool snapping,
                        bool fadeOut) {
    return MakeTransformShake(t, TransformChannel::LocalScale, duration, strength, vibrato, randomness, snapping,
                              fadeOut);
}

// A call is a tween with no value and a duration of 0, so it finishes in the first step that
// reaches its delay, and `fn` runs as its completion callback. Even with no delay it waits for a
// step with a positive time delta. Without an owner, no target's end can cancel it.
Tween Tween::Call(const Object* owner, float delay, std::function<void()> fn) {
    TweenId id = Pool::Get().Acquire(Kind::Call, owner);
    Slot& s = *Find(id);
    s.delay = Sanitize(delay);
    s.onComplete = std::move(fn);
    return Tween(id);
}

// ---------------------------------------------------------------- sequences

Sequence Sequence::Create(const Object* owner) { return Sequence(Pool::Get().Acquire(Kind::Sequence, owner)); }

// Shared by Append, Join and Insert. When it refuses, the child stays a tween of its own and keeps
// running at top level.
Sequence& Sequence::Add(TweenId childId, float at) {
    Slot* s = Editable(id_, "adding to a sequence");
    Slot* c = Find(childId);
    if (!s || !c) return *this;
    // A position above 0 catches a tween that is still waiting out its delay: it has not started,
    // but part of its time has already passed.
    if (childId == id_ || c->inSequence || c->started || c->position > 0) {
        log::Warning("sequence: that tween is running or already in a sequence; not added");
        return *this;
    }
    // Once A is inside B, A takes no more children, so B can never end up inside A. It also keeps
    // A's length equal to what B's entry was computed from.
    if (s->inSequence) {  // also rules out a sequence inside itself
        log::Warning("sequence: build a sequence before nesting it; not added");
        return *this;
    }
    // An endless child with a non-zero pass would have an infinite total, and the sequence's
    // length would become infinite with it.
    if (c->loops < 0) {
        log::Warning("sequence: a tween inside a sequence cannot loop for ever; it plays once");
        c->loops = 1;
    }
    // From here on Step() passes over the child, and it moves only when the parent plays its
    // entry.
    c->inSequence = true;
    // The delay becomes part of the placing and the loops part of the length: at 2 with a delay of
    // 0.5, a duration of 1 and 3 loops, the entry runs from 2.5 to 5.5.
    double start = at + c->delay;
    double end = start + Pool::Total(*c);
    s->entries.push_back({childId, {}, start, end, -1});
    s->length = std::max(s->length, end);
    // Keeps the time before the delay, so a joined tween lines up with `at` (2 in a case with
    // start 2.5) and applies its own delay from there.
    s->lastInsertAt = at;
    return *this;
}

Sequence& Sequence::Append(Tween t) {
    Slot* s = Find(id_);
    return Add(t.Id(), s ? static_cast<float>(s->length) : 0.0f);
}
Sequence& Sequence::Append(Sequence q) {
    Slot* s = Find(id_);
    return Add(q.Id(), s ? static_cast<float>(s->length) : 0.0f);
}
Sequence& Sequence::Join(Tween t) {
    Slot* s = Find(id_);
    return Add(t.Id(), s ? static_cast<float>(s->lastInsertAt) : 0.0f);
}
Sequence& Sequence::Join(Sequence q) {
    Slot* s = Find(id_);
    return Add(q.Id(), s ? static_cast<float>(s->lastInsertAt) : 0.0f);
}
Sequence& Sequence::Insert(float at, Tween t) { return Add(t.Id(), Sanitize(at)); }

Sequence& Sequence::AppendInterval(float seconds) {
    // Lengthens the timeline without adding an entry. After 1 second of tweens and an interval of
    // 0.5, the next Append lands at 1.5, while Join still refers to the last added tween.
    if (Slot* s = Editable(id_, "AppendInterval", true)) s->length += Sanitize(seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    Slot* s = Find(id_);
    return InsertCallback(s ? static_cast<float>(s->length) : 0.0f, std::move(fn));
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> fn) {
    if (Slot* s = Editable(id_, "InsertCallback", true)) {
        double when = Sanitize(at);
        // An entry with no child and no extent in time. `lastInsertAt` is left as it was, so a
        // Join after a callback still goes with the last tween.
        s->entries.push_back({TweenId{}, std::move(fn), when, when, -1});
        s->length = std::max(s->length, when);
    }
    return *this;
}

// ---------------------------------------------------------------- by target

int Kill(const Object* target, bool complete) {
    // Slots without a target share the empty id, so a null target must match nothing rather than
    // all of those.
    return target ? Pool::Get().KillTarget(target->Id(), complete) : 0;
}
bool IsTweening(const Object* target) { return target && Pool::Get().HasTarget(target->Id()); }
void KillAll(bool complete) { Pool::Get().KillAll(complete); }
size_t ActiveCount() { return Pool::Get().ActiveCount(); }
void Step(float scaledDt, float unscaledDt) { Pool::Get().Step(scaledDt, unscaledDt); }

}  // namespace engine::tween
