#pragma once
// FMODAudio: the value every sound-making object holds per sound. It names
// one authored event and plays it one of four ways: fire and forget, as a
// kept instance (for loops the owner stops), as the music, or as the ambience.
//
// In data it is either the event path or an object with "Event":
//   "Audio": "event:/Tools/Throw Sword"    or    "Audio": {"Event": "event:/Tools/Throw Sword"}
#include <string>

#include "engine/audio/event_instance.h"
#include "engine/object/field_traits.h"

namespace audio::fmod {

class FMODAudio {
public:
    std::string Event;  // "" means no sound
    // The instance started by PlayInstance, kept for stopping and querying.
    engine::audio::EventInstance EventInstance;

    FMODAudio() = default;
    explicit FMODAudio(std::string event) : Event(std::move(event)) {}

    // True when there is no event; with `warn` the log says an empty source was asked to play.
    bool IsEmpty(bool warn) const;
    // Fire and forget.
    void Play() const;
    // Starts the kept instance unless it is still playing (or about to); with
    // `drowns` it becomes the sound whose playing ducks the rest of the mix.
    void PlayInstance(bool drowns = false);
    // Stops the kept instance (fading out if the event fades) and lets it go.
    void StopInstance();
    // The kept instance is playing or about to.
    bool IsInstancePlaying() const;
    // The music and ambience keep running across map loads; the same path again does nothing.
    void PlayMusic() const;
    void PlayAmbience() const;
};

}  // namespace audio::fmod

namespace engine {

// Only the event path is a setting; the instance is run-time state and is
// never copied into clones.
template <>
struct FieldTraits<::audio::fmod::FMODAudio> {
    static void Load(::audio::fmod::FMODAudio& v, const json& j, LoadContext& ctx);
    static json Save(const ::audio::fmod::FMODAudio& v) { return json::object({{"Event", v.Event}}); }
    static void Copy(::audio::fmod::FMODAudio& d, const ::audio::fmod::FMODAudio& s, const CloneContext&) { d.Event = s.Event; }
};

}  // namespace engine
