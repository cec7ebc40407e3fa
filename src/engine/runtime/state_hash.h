#pragma once
// FNV-1a 64-bit hash over the simulation's state: the `--state` summary's
// "state-hash", the golden hashes pinned in the tests and the checkpoints a
// recording carries (Runtime::StateHash, docs/input-replay.md).
//
// What it covers, because a replay must reproduce it:
// - time: the frame count, the time scale and the fixed-step clock;
// - every live object of every loaded scene: name, active flag, local
//   transform, and each component's type, enabled flag, described fields
//   (type_info.h; references as paths) and its HashState extras, e.g. a
//   physics body's position, angle, velocity and sleep, an animator's state;
// - the shared random generator (Random::Shared) that game draws use;
// - the save store's records (the save manager hashes its working set);
// - what each system adds (the physics step count and live contacts, the
//   interface's selection).
//
// What it leaves out, because it is the player's or the machine's and not the
// simulation's, so a replay played with other settings still matches:
// - preferences: fields described `.NotHashed()` (the options' volumes,
//   screen shake, damage...), the preference store itself, key bindings;
// - window and screen settings, and what follows them: the interface's layout
//   (RectTransform and the transform it places), on-screen control sizes;
// - audio and the renderer's own state;
// - the engine's effect generator (Random::Engine), for particles and the
//   like, and what it moves: the transform of an object whose component says
//   `.TransformNotHashed()` (a tree's sway; also a fit to the screen's shape),
//   fields described `.NotHashed()` (a sprite's scrolled texture offset);
// - what texts read (it follows the language preference);
// - unscaled and real time (frame pacing), and pending routines and delayed
//   calls (their effects show in the objects once they run).
// An effect of a preference on play (a damage multiplier) still shows where
// it lands: in the objects it changes.
//
// Equal hashes promise equal states only for the same build on the same
// Debian architecture (see "Determinism" in docs/ARCHITECTURE.md).
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace engine {

class StateHasher {
public:
    void AddBytes(const void* data, size_t size) {
        const auto* p = static_cast<const std::uint8_t*>(data);
        for (size_t i = 0; i < size; ++i) {
            h_ ^= p[i];
            h_ *= 1099511628211ull;
        }
    }
    void Add(std::string_view s) {
        AddU64(s.size());
        AddBytes(s.data(), s.size());
    }
    void AddU64(std::uint64_t v) { AddBytes(&v, sizeof v); }
    void AddInt(std::int64_t v) { AddBytes(&v, sizeof v); }
    void AddFloat(float f) {
        std::uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        AddBytes(&bits, sizeof bits);
    }
    void AddDouble(double d) {
        std::uint64_t bits;
        std::memcpy(&bits, &d, sizeof bits);
        AddBytes(&bits, sizeof bits);
    }
    void AddBool(bool b) { AddBytes(&b, 1); }
    std::uint64_t Value() const { return h_; }

private:
    std::uint64_t h_ = 14695981039346656037ull;
};

// One part of the state hash, for checkpoints that tell where two runs part:
// an object's own state keyed by its path ("Scene:Root/Child", a second
// sibling of the same name "Child#1"), or a global part ("~time", "~random",
// "~systems").
struct StateHashPart {
    std::string key;
    std::uint64_t hash = 0;
};

}  // namespace engine
