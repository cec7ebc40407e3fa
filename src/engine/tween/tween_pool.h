#pragma once
// Internal to the tween module: the pooled tween records and how they step.
// Records live in fixed chunks (stable addresses, reused through a free list);
// the running top-level tweens are a list of ids in creation order. Nothing
// here allocates per frame once a record has been used.
#include <cstdint>
#include <functional>
#include <memory>
#include <variant>
#include <vector>

#include "engine/object/handle.h"
#include "engine/tween/shake_path.h"
#include "engine/tween/tween.h"

namespace engine::tween::detail {

enum class Kind : std::uint8_t { Value, Shake, Sequence, Call };
enum class Channel : std::uint8_t { None, Transform, Float, Vec2, Vec3, Color };
enum class TransformChannel : std::uint8_t {
    LocalPosition, LocalPositionX, LocalPositionY, LocalPositionZ,
    Position, PositionX, PositionY,
    LocalScale, LocalScaleX, LocalScaleY, LocalScaleZ,
    LocalEuler, LocalEulerZ,
};

template <class V>
struct Accessor {
    std::function<V()> get;
    std::function<void(V)> set;
};
using Accessors = std::variant<std::monostate, Accessor<float>, Accessor<Vec2>, Accessor<Vec3>, Accessor<Color>>;

// One item of a sequence: a child tween or a callback, at [start, end] seconds.
struct Entry {
    TweenId child;
    std::function<void()> callback;
    double start = 0;
    double end = 0;
    long doneLoop = -1;  // the pass in which it last completed (or its callback ran)
};

struct Slot {
    std::uint32_t generation = 1;
    bool alive = false;
    bool inSequence = false;
    Kind kind = Kind::Value;

    ObjectId target, link;
    Channel channel = Channel::None;
    TransformChannel transformChannel = TransformChannel::LocalPosition;
    Accessors access;
    int width = 0;

    float from[4]{}, to[4]{};
    bool captured = false;  // `from` is known (read at start, or given)
    bool relative = false;
    bool started = false;
    bool paused = false;
    bool snapping = false;

    Ease ease = Ease::OutQuad;
    EaseCurve curve;
    bool useCurve = false;
    float duration = 0, delay = 0;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    TimeMode mode = Scaled;
    double position = 0;  // seconds since made, delay included (top level only)
    double reached = 0;   // sequences: local time last advanced to

    ShakePath shake;
    std::vector<Entry> entries;
    double length = 0;        // sequences: one pass
    double lastInsertAt = 0;  // where Join puts the next tween

    std::function<void()> onComplete;

    void Reset();
};

class Pool {
public:
    static Pool& Get();

    TweenId Acquire(Kind kind, const Object* target);
    Slot* Find(TweenId id) {
        if (id.index == 0 || id.index > count_) return nullptr;
        Slot& s = At(id.index - 1);
        return s.alive && s.generation == id.generation ? &s : nullptr;
    }

    void Step(float scaledDt, float unscaledDt);
    void Kill(TweenId id, bool complete);
    int KillTarget(ObjectId target, bool complete);
    bool HasTarget(ObjectId target);
    void KillAll(bool complete);
    size_t ActiveCount();

    static double Total(const Slot& s);  // every pass, no delay; infinity for endless loops
    void Start(Slot& s);
    void ReadValue(Slot& s, float* out);
    void WriteValue(Slot& s, const float* v);

private:
    static constexpr std::uint32_t kChunk = 256;
    Slot& At(std::uint32_t i) { return chunks_[i / kChunk][i % kChunk]; }

    bool TargetAlive(const Slot& s) const;
    void RenderValue(Slot& s, double t);
    // Moves a tween to local time t (no delay). False when it died on the way.
    bool Advance(TweenId id, double t);
    bool AdvanceSequence(TweenId id, double t);
    bool Pass(TweenId id, long loop, double qa, double qb);
    void Rewind(Slot& s);
    void Finish(TweenId id);
    void CompleteNow(TweenId id);
    void Release(TweenId id);  // kills, with its children
    void Flush();

    struct Busy {  // while busy, freed records wait so that running callbacks stay valid
        Pool& p;
        explicit Busy(Pool& pool) : p(pool) { ++p.busy_; }
        ~Busy() {
            if (--p.busy_ == 0) p.Flush();
        }
    };

    std::vector<std::unique_ptr<Slot[]>> chunks_;
    std::uint32_t count_ = 0;  // records made so far
    std::vector<std::uint32_t> free_, pendingFree_;
    std::vector<TweenId> active_;
    bool activeDirty_ = false;
    int busy_ = 0;
};

}  // namespace engine::tween::detail
