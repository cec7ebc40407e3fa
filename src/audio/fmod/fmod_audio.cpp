/*
 * Turns a stored event path into sound by handing it to FMODManager, and reads that path from game
 * data. One-shots and kept instances fall back to the bare audio system when there is no manager;
 * music and ambience do not, because the manager holds the record of the current track.
 * PlayInstance, StopInstance and IsInstancePlaying share the one kept handle, so a source has at
 * most one kept instance at a time.
 */
#include "audio/fmod/fmod_audio.h"

#include "audio/fmod/fmod_manager.h"
#include "engine/audio/audio_system.h"
#include "engine/base/log.h"

namespace audio::fmod {

using engine::audio::PlaybackState;

namespace {
// A sound asked for before (or without) the managers' scene still plays: the
// fire-and-forget and kept-instance ways need no manager state.
engine::audio::EventInstance StartInstance(const std::string& event) {
    if (FMODManager* manager = FMODManager::Instance()) return manager->PlayInstance(event);
    engine::audio::AudioSystem* system = engine::audio::AudioSystem::Current();
    // With no audio system the caller gets an empty handle, which the IsValid checks below treat
    // as nothing playing.
    if (!system) return {};
    engine::audio::EventInstance instance = system->CreateInstance(event);
    instance.Start();
    return instance;
}
}  // namespace

bool FMODAudio::IsEmpty(bool warn) const {
    if (!Event.empty()) return false;
    if (warn) engine::log::Warning("FMODAudio: an empty audio source was asked to play");
    return true;
}

void FMODAudio::Play() const {
    if (IsEmpty(true)) return;
    if (FMODManager* manager = FMODManager::Instance()) manager->Play(Event);
    else if (auto* system = engine::audio::AudioSystem::Current()) system->PlayOneShot(Event);
}

void FMODAudio::PlayInstance(bool drowns) {
    if (IsEmpty(true)) return;
    if (EventInstance.IsValid()) {
        // A copy that is playing, or started and about to play, is never doubled.
        const PlaybackState state = EventInstance.GetPlaybackState();
        if (state == PlaybackState::Playing || state == PlaybackState::Starting) return;
        // In any other state the old handle is given up before it is overwritten, since nothing
        // else here could release it afterwards.
        EventInstance.Release();
    }
    EventInstance = StartInstance(Event);
    // Drowning is tracked by the manager alone, so without one the sound plays but ducks nothing.
    if (drowns)
        if (FMODManager* manager = FMODManager::Instance()) manager->SetEffectDrowningEventInstance(EventInstance);
}

void FMODAudio::StopInstance() {
    if (IsEmpty(true) || !EventInstance.IsValid()) return;
    EventInstance.Stop(engine::audio::StopMode::AllowFadeOut);
    EventInstance.Release();
}

// Asking about an empty source logs the same warning as playing one, and the answer is false.
bool FMODAudio::IsInstancePlaying() const {
    if (IsEmpty(true) || !EventInstance.IsValid()) return false;
    const PlaybackState state = EventInstance.GetPlaybackState();
    return state == PlaybackState::Playing || state == PlaybackState::Starting;
}

// An empty path is turned away here and the current track plays on. Calling FMODManager::PlayMusic
// directly with an empty path would instead fade the track out.
void FMODAudio::PlayMusic() const {
    if (IsEmpty(true)) return;
    if (FMODManager* manager = FMODManager::Instance()) manager->PlayMusic(Event);
}

void FMODAudio::PlayAmbience() const {
    if (IsEmpty(true)) return;
    if (FMODManager* manager = FMODManager::Instance()) manager->PlayAmbience(Event);
}

}  // namespace audio::fmod

namespace engine {

// Null, an object without "Event" and an object with a null "Event" all mean no sound and clear
// the path. A value of the wrong type reports an error and leaves the path as it was.
void FieldTraits<::audio::fmod::FMODAudio>::Load(::audio::fmod::FMODAudio& v, const json& j, LoadContext& ctx) {
    if (j.is_null()) {
        v.Event.clear();
    } else if (j.is_string()) {
        v.Event = j.get<std::string>();
    } else if (j.is_object()) {
        auto it = j.find("Event");
        if (it == j.end() || it->is_null()) v.Event.clear();
        else if (it->is_string()) v.Event = it->get<std::string>();
        else ctx.Error("\"Event\" must be an event path");
        // Unknown keys only warn; the path read above still stands.
        for (auto m = j.begin(); m != j.end(); ++m)
            if (m.key() != "Event") ctx.Warning("unknown field \"" + m.key() + "\" of an audio event");
    } else {
        ctx.Error("expected an event path or {\"Event\": path}");
    }
}

}  // namespace engine
