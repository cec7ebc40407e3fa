/*
 * Owns the slots behind all tween ids and moves them through time. Step() adds the frame's time to
 * each top-level slot, captures its start value once the delay is over, shows the value for the
 * new time and finishes it at the end; a sequence plays its entries pass by pass instead. Setters
 * and callbacks are user code that may kill any tween, including the one being played, so slots
 * are looked up again by id after such calls. Release() makes an id stale at once, but leaves the
 * slot's reuse and the pruning of `active_` to Flush(), which waits until `busy_` is 0.
 */
#include "engine/tween/tween_pool.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/object/game_object.h"

namespace engine::tween::detail {

namespace {
constexpr long kMaxPassesPerStep = 64;  // a tiny looping sequence after a long frame plays at most this many passes
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Returns the full vector even for one-axis channels; callers pick the component with Axis().
Vec3 ReadTransform(Transform& t, TransformChannel c) {
    switch (c) {
        case TransformChannel::LocalPosition:
        case TransformChannel::LocalPositionX:
        case TransformChannel::LocalPositionY:
        case TransformChannel::LocalPositionZ: return t.LocalPosition();
        case TransformChannel::Position:
        case TransformChannel::PositionX:
        case TransformChannel::PositionY: return t.Position();
        case TransformChannel::LocalScale:
        case TransformChannel::LocalScaleX:
        case TransformChannel::LocalScaleY:
        case TransformChannel::LocalScaleZ: return t.LocalScale();
        case TransformChannel::LocalEuler:
        case TransformChannel::LocalEulerZ: return t.LocalEulerAngles();
    }
    return {};
}

// Which component a one-axis channel moves (-1: all three).
int Axis(TransformChannel c) {
    switch (c) {
        case TransformChannel::LocalPositionX:
        case TransformChannel::PositionX:
        case TransformChannel::LocalScaleX: return 0;
        case TransformChannel::LocalPositionY:
        case TransformChannel::PositionY:
        case TransformChannel::LocalScaleY: return 1;
        case TransformChannel::LocalPositionZ:
        case TransformChannel::LocalScaleZ:
        case TransformChannel::LocalEulerZ: return 2;
        default: return -1;
    }
}

float& Component(Vec3& v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }

void WriteTransform(Transform& t, TransformChannel c, Vec3 v) {
    switch (c) {
        case TransformChannel::LocalPosition:
        case TransformChannel::LocalPositionX:
        case TransformChannel::LocalPositionY:
        case TransformChannel::LocalPositionZ: t.SetLocalPosition(v); break;
        case TransformChannel::Position:
        case TransformChannel::PositionX:
        case TransformChannel::PositionY: t.SetPosition(v); break;
        case TransformChannel::LocalScale:
        case TransformChannel::LocalScaleX:
        case TransformChannel::LocalScaleY:
        case TransformChannel::LocalScaleZ: t.SetLocalScale(v); break;
        case TransformChannel::LocalEuler:
        case TransformChannel::LocalEulerZ: t.SetLocalEulerAngles(v); break;
    }
}

// Index of the pass that contains time t; `length` must be above 0. The exact end counts as the
// end of the last pass, not the start of another: with length 1 and 3 loops, t = 3 gives 2, while
// t = 2 also gives 2, at its beginning.
long LoopOf(double t, double length, const Slot& s) {
    if (s.loops > 0 && t >= length * s.loops) return s.loops - 1;
    return static_cast<long>(std::floor(t / length));
}
}  // namespace

// Leaves `generation` alone, which must survive reuse: resetting it could make an old id match the
// slot's new tween.
void Slot::Reset() {
    alive = inSequence = false;
    kind = Kind::Value;
    target = link = {};
    channel = Channel::None;
    access = std::monostate{};
    width = 0;
    for (int i = 0; i < 4; ++i) from[i] = to[i] = 0;
    captured = relative = started = paused = snapping = false;
    ease = Ease::OutQuad;
    curve = EaseCurve();
    useCurve = false;
    duration = delay = 0;
    loops = 1;
    loopType = LoopType::Restart;
    mode = Scaled;
    position = reached = 0;
    entries.clear();  // keeps its capacity for the next sequence
    length = lastInsertAt = 0;
    onComplete = nullptr;
}

Pool& Pool::Get() {
    static Pool pool;
    return pool;
}

TweenId Pool::Acquire(Kind kind, const Object* target) {
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        // Slots live in separately allocated chunks, so they keep their address when the pool
        // grows and a Slot pointer stays usable while a callback creates more tweens.
        if (count_ % kChunk == 0) chunks_.push_back(std::make_unique<Slot[]>(kChunk));
        index = count_++;
    }
    Slot& s = At(index);
    s.Reset();
    s.alive = true;
    s.kind = kind;
    s.target = target ? target->Id() : ObjectId{};
    // For a shake the eased value is the progress along its path, so Linear plays the waypoints at
    // an even pace.
    if (kind == Kind::Shake || kind == Kind::Sequence || kind == Kind::Call) s.ease = Ease::Linear;
    // Index 0 is kept for the empty id, so ids are one above the slot's place; Release() subtracts
    // it again.
    TweenId id{index + 1, s.generation};
    active_.push_back(id);
    return id;
}

// Time for all passes, without the delay: 0.5 seconds with 3 loops gives 1.5. An endless slot with
// an empty pass gets 0 rather than infinity, so that it ends in its first step instead of staying
// for good.
double Pool::Total(const Slot& s) {
    double pass = s.kind == Kind::Sequence ? s.length : s.duration;
    if (s.loops < 0) return pass > 0 ? kInfinity : 0;
    return pass * std::max(s.loops, 1);
}

// An empty target or link puts no limit on the slot's life; one that is set must still resolve.
bool Pool::TargetAlive(const Slot& s) const {
    if (!s.target.IsNone() && !HandleTable::Resolve(s.target)) return false;
    if (!s.link.IsNone() && !HandleTable::Resolve(s.link)) return false;
    return true;
}

// Leaves `out` untouched when there is no channel or the object is gone, so callers pass a buffer
// that already holds usable values.
void Pool::ReadValue(Slot& s, float* out) {
    switch (s.channel) {
        case Channel::None: return;
        case Channel::Transform: {
            auto* go = static_cast<GameObject*>(HandleTable::Resolve(s.target));
            if (!go) return;
            Vec3 v = ReadTransform(go->transform(), s.transformChannel);
            int axis = Axis(s.transformChannel);
            if (s.width == 1) out[0] = Component(v, axis);
            else out[0] = v.x, out[1] = v.y, out[2] = v.z;
            return;
        }
        case Channel::Float: out[0] = std::get<Accessor<float>>(s.access).get(); return;
        case Channel::Vec2: {
            Vec2 v = std::get<Accessor<Vec2>>(s.access).get();
            out[0] = v.x, out[1] = v.y;
            return;
        }
        case Channel::Vec3: {
            Vec3 v = std::get<Accessor<Vec3>>(s.access).get();
            out[0] = v.x, out[1] = v.y, out[2] = v.z;
            return;
        }
        case Channel::Color: {
            Color c = std::get<Accessor<Color>>(s.access).get();
            out[0] = c.r, out[1] = c.g, out[2] = c.b, out[3] = c.a;
            return;
        }
    }
}

void Pool::WriteValue(Slot& s, const float* v) {
    switch (s.channel) {
        case Channel::None: return;
        case Channel::Transform: {
            auto* go = static_cast<GameObject*>(HandleTable::Resolve(s.target));
            if (!go) return;
            Transform& t = go->transform();
            // A one-axis write starts from the current vector and replaces a single component.
            // MoveX and MoveY can therefore run on one object together without undoing each other.
            Vec3 cur = s.width == 1 ? ReadTransform(t, s.transformChannel) : Vec3{v[0], v[1], v[2]};
            if (s.width == 1) Component(cur, Axis(s.transformChannel)) = v[0];
            WriteTransform(t, s.transformChannel, cur);
            return;
        }
        case Channel::Float: std::get<Accessor<float>>(s.access).set(v[0]); return;
        case Channel::Vec2: std::get<Accessor<Vec2>>(s.access).set({v[0], v[1]}); return;
        case Channel::Vec3: std::get<Accessor<Vec3>>(s.access).set({v[0], v[1], v[2]}); return;
        case Channel::Color: std::get<Accessor<Color>>(s.access).set({v[0], v[1], v[2], v[3]}); return;
    }
}

// Runs its work once, so Pass() can call it at each visit. It has to come before the first
// RenderValue(), which needs from[]. A relative end becomes absolute here: start 3 and offset 2
// give an end of 5.
void Pool::Start(Slot& s) {
    if (s.started) return;
    s.started = true;
    if (s.kind == Kind::Value && !s.captured) {
        ReadValue(s, s.from);
        if (s.relative)
            for (int i = 0; i < s.width; ++i) s.to[i] += s.from[i];
        s.captured = true;
    } else if (s.kind == Kind::Shake) {
        ReadValue(s, s.from);  // the pose the shake returns to
        s.captured = true;
    }
}

void Pool::RenderValue(Slot& s, double t) {
    if (s.kind != Kind::Value && s.kind != Kind::Shake) return;
    double p;
    long loop = 0;
    // With no duration there is nothing to divide by, so the last pass is shown at its end. Two
    // yoyo loops give loop 1, which is flipped below and lands on the start value.
    if (s.duration <= 0) {
        p = 1;
        loop = std::max(s.loops, 1) - 1;
    } else {
        double total = Total(s);
        t = std::clamp(t, 0.0, total);
        loop = LoopOf(t, s.duration, s);
        // Progress inside the current pass: a duration of 2 and t = 5 with 4 loops give loop 2 and
        // p = 0.5.
        p = std::clamp((t - loop * static_cast<double>(s.duration)) / s.duration, 0.0, 1.0);
    }
    // Flipped before easing, so the way back retraces the same values as the way out.
    if (s.loopType == LoopType::Yoyo && (loop & 1)) p = 1 - p;
    float e = s.useCurve ? s.curve.Evaluate(static_cast<float>(p)) : Evaluate(s.ease, static_cast<float>(p));
    float v[4];
    if (s.kind == Kind::Value) {
        // `e` is not clamped, so an ease that returns 1.1 carries the value 10% of the distance
        // past the end.
        for (int i = 0; i < s.width; ++i) v[i] = s.from[i] + (s.to[i] - s.from[i]) * e;
    } else {
        Vec3 off = s.shake.OffsetAt(e);
        const float o[3] = {off.x, off.y, off.z};
        for (int i = 0; i < s.width; ++i) v[i] = s.from[i] + o[i];
    }
    if (s.snapping)
        for (int i = 0; i < s.width; ++i) v[i] = std::round(v[i]);
    WriteValue(s, v);
}

bool Pool::Advance(TweenId id, double t) {
    Slot* s = Find(id);
    if (!s) return false;
    if (s->kind == Kind::Sequence) return AdvanceSequence(id, t);
    RenderValue(*s, t);
    // The setter may have killed this tween. False tells the caller that the id is dead and its
    // slot must not be used further.
    return Find(id) != nullptr;
}

void Pool::Rewind(Slot& s) {
    if (s.kind != Kind::Sequence) {
        // A tween that has not started has no captured start value, and rendering it would write
        // zeros.
        if (s.started) RenderValue(s, 0);
        return;
    }
    // Last first, so that the earliest tween of a property has the final word. With a scale going
    // 1 to 2 and then 2 to 1, the second writes 2 and the first then writes 1, the true start.
    for (auto it = s.entries.rbegin(); it != s.entries.rend(); ++it) {
        // Lets callbacks and completion handlers of this entry run again in the next pass.
        it->doneLoop = -1;
        if (Slot* c = Find(it->child); c && TargetAlive(*c)) Rewind(*c);
    }
    s.reached = 0;
}

bool Pool::AdvanceSequence(TweenId id, double t) {
    Slot* s = Find(id);
    if (!s) return false;
    const double length = s->length;
    const double total = Total(*s);
    t = std::min(t, total);
    if (length <= 0) {  // nothing but callbacks at time 0
        for (Entry& e : s->entries)
            if (e.callback && e.doneLoop != 0) {
                e.doneLoop = 0;
                e.callback();
                if (!Find(id)) return false;
            }
        s->reached = t;
        return true;
    }
    // Rewind() sets `reached` to 0, so it has to run before `from` is read below.
    if (t < s->reached) Rewind(*s);  // only nested sequences go back (a yoyo parent)
    const double from = s->reached;
    long loopA = LoopOf(from, length, *s);
    const long loopB = LoopOf(t, length, *s);
    double qa = from - loopA * length;
    // After a very long step, play resumes at the start of the pass 64 before the last, and the
    // callbacks of the passes skipped do not run.
    if (loopB - loopA > kMaxPassesPerStep) {
        loopA = loopB - kMaxPassesPerStep;
        qa = 0;
    }
    // Splits the step at pass borders. With length 2, going from 1.5 to 4.5 plays 1.5 to 2 of pass
    // 0, all of pass 1 and 0 to 0.5 of pass 2, so entries near a border are not missed.
    for (long loop = loopA; loop <= loopB; ++loop) {
        if (loop > loopA) {
            qa = 0;
            // A yoyo pass begins where the last one ended, so only Restart puts the start values
            // back.
            if (s->loopType == LoopType::Restart) Rewind(*s);
        }
        double qb = loop == loopB ? t - loop * length : length;
        if (!Pass(id, loop, qa, std::min(qb, length))) return false;
        s = Find(id);
    }
    s->reached = t;
    return true;
}

bool Pool::Pass(TweenId id, long loop, double qa, double qb) {
    Slot* s = Find(id);
    const double length = s->length;
    const bool forward = !(s->loopType == LoopType::Yoyo && (loop & 1));
    // An odd yoyo pass is mirrored on the timeline: with length 2, the window 0 to 0.5 becomes 1.5
    // to 2, and `now` is its lower end, 1.5. Entries are then walked in reverse as well.
    const double ra = forward ? qa : length - qb;
    const double rb = forward ? qb : length - qa;
    const double now = forward ? rb : ra;
    const size_t n = s->entries.size();
    for (size_t k = 0; k < n; ++k) {
        Entry& e = s->entries[forward ? k : n - 1 - k];
        if (e.callback) {
            if (e.doneLoop != loop && (forward ? e.start <= now : e.start >= now)) {
                e.doneLoop = loop;
                e.callback();
                if (!Find(id)) return false;
            }
            continue;
        }
        Slot* c = Find(e.child);
        if (!c || !TargetAlive(*c)) continue;
        // The test is for overlap, not for containing `now`. A child from 1 to 2 in a window from
        // 1.9 to 2.2 is still played, and the clamp below shows it at exactly its end.
        if (e.start > rb || e.end < ra) continue;  // this pass does not reach it
        Start(*c);
        double ct = std::clamp(now - e.start, 0.0, e.end - e.start);
        if (!Advance(e.child, ct)) continue;
        if (!Find(id)) return false;
        // A child's completion runs in forward passes, once per pass. It is called in place rather
        // than moved out, since a later pass may need it again.
        if (forward && now >= e.end && e.doneLoop != loop) {
            e.doneLoop = loop;
            c = Find(e.child);
            if (c && c->onComplete) {
                c->onComplete();
                if (!Find(id)) return false;
            }
        }
    }
    return true;
}

void Pool::Finish(TweenId id) {
    Slot* s = Find(id);
    if (!s) return;
    // Moved out before the release, so the callback survives the slot's clean-up and already sees
    // this tween as inactive. It can start a replacement on the same target without meeting the
    // old one.
    std::function<void()> fn = std::move(s->onComplete);
    Release(id);
    if (fn) fn();
}

void Pool::CompleteNow(TweenId id) {
    Slot* s = Find(id);
    if (!s) return;
    // The tween may still be in its delay, with no start value captured yet.
    Start(*s);
    if (s->loops < 0) {
        // An endless tween completes at the end of the pass it is in.
        double pass = s->kind == Kind::Sequence ? s->length : s->duration;
        double t = std::max(0.0, s->position - s->delay);
        // Gives the endless tween a finite end: 2.5 seconds into passes of 1 second it gets 3
        // loops, so the total is 3. Under yoyo the third pass runs forward and ends on the end
        // value.
        s->loops = pass > 0 ? static_cast<int>(std::floor(t / pass)) + 1 : 1;
    }
    if (!Advance(id, Total(*s))) return;
    Finish(id);
}

void Pool::Release(TweenId id) {
    Slot* s = Find(id);
    if (!s) return;
    s->alive = false;
    ++s->generation;
    activeDirty_ = true;
    // Children go with their sequence and their completion callbacks do not run. Callback entries
    // have index 0 and are passed over.
    for (const Entry& e : s->entries)
        if (e.child.index != 0) Release(e.child);
    pendingFree_.push_back(id.index - 1);
    // While the pool is busy, a callback held by this very slot may be executing, and clearing it
    // would destroy the function in mid-call.
    if (busy_ == 0) Flush();
}

void Pool::Flush() {
    for (std::uint32_t i : pendingFree_) {
        Slot& s = At(i);
        s.onComplete = nullptr;  // drop captured state now that no callback can be running
        s.access = std::monostate{};
        for (Entry& e : s.entries) e.callback = nullptr;
        free_.push_back(i);
    }
    pendingFree_.clear();
    if (activeDirty_) {
        // Also drops tweens that have joined a sequence. The loops over `active_` rely on nothing
        // being erased while they hold an index.
        std::erase_if(active_, [this](TweenId id) {
            Slot* s = Find(id);
            return !s || s->inSequence;
        });
        activeDirty_ = false;
    }
}

void Pool::Step(float scaledDt, float unscaledDt) {
    Busy busy(*this);
    const size_t n = active_.size();  // tweens made by callbacks start next frame
    for (size_t i = 0; i < n; ++i) {
        // Copied by value and reached by index, because a callback that makes a tween can
        // reallocate `active_`.
        TweenId id = active_[i];
        Slot* s = Find(id);
        if (!s || s->inSequence) continue;
        // Checked before the pause flag, so a paused tween whose target is gone is still released.
        if (!TargetAlive(*s)) {
            Release(id);  // silently: its target is gone
            continue;
        }
        if (s->paused) continue;
        double dt = s->mode == Unscaled ? unscaledDt : scaledDt;
        if (dt <= 0) continue;
        s->position += dt;
        if (s->position < s->delay) continue;
        Start(*s);
        // Time beyond the delay is not lost: a delay of 0.5 and a position of 0.6 start the tween
        // at 0.1.
        double t = s->position - s->delay;
        double total = Total(*s);
        if (!Advance(id, std::min(t, total))) continue;
        // Tested against the unclamped time. An endless tween has an infinite total and does not
        // get here.
        if (t >= total) Finish(id);
    }
}

void Pool::Kill(TweenId id, bool complete) {
    Slot* s = Find(id);
    if (!s) return;
    Busy busy(*this);
    if (complete) CompleteNow(id);
    else Release(id);
}

int Pool::KillTarget(ObjectId target, bool complete) {
    if (target.IsNone()) return 0;
    Busy busy(*this);
    int killed = 0;
    // The count is taken first, so tweens that the completion callbacks create on the same target
    // are left running.
    const size_t n = active_.size();
    for (size_t i = 0; i < n; ++i) {
        TweenId id = active_[i];
        Slot* s = Find(id);
        if (!s || s->inSequence || s->target != target) continue;
        ++killed;
        if (complete) CompleteNow(id);
        else Release(id);
    }
    return killed;
}

bool Pool::HasTarget(ObjectId target) {
    if (target.IsNone()) return false;
    // `active_` can hold released ids and adopted children until the next Flush(), so each id is
    // checked.
    for (TweenId id : active_)
        if (Slot* s = Find(id); s && !s->inSequence && s->target == target) return true;
    return false;
}

void Pool::KillAll(bool complete) {
    Busy busy(*this);
    const size_t n = active_.size();
    for (size_t i = 0; i < n; ++i) {
        TweenId id = active_[i];
        Slot* s = Find(id);
        if (!s || s->inSequence) continue;
        if (complete) CompleteNow(id);
        else Release(id);
    }
}

size_t Pool::ActiveCount() {
    size_t c = 0;
    for (TweenId id : active_)
        if (Slot* s = Find(id); s && !s->inSequence) ++c;
    return c;
}

}  // namespace engine::tween::detail
