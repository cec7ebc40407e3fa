/*
 * Plays the game's sounds through whichever audio system is current and keeps the state that
 * outlasts a single sound: the track, the ambience and the drowning level. Entry points call
 * System first, which rebinds the manager when the audio system has changed, so that no handle of
 * an old system is used. Music and ambience share PlayLoop and StopLoop, each with its own pair of
 * instance and last path. Update eases the drowning level and sends it to the mix.
 */
#include "audio/fmod/fmod_manager.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/runtime/state_hash.h"
#include "engine/time/time.h"

namespace audio::fmod {

SPROUT_REGISTER_COMPONENT(FMODManager, engine::Component)

using engine::audio::AudioSystem;
using engine::audio::EventInstance;
using engine::audio::PlaybackState;
using engine::audio::StopMode;

void FMODManager::Awake() {
    // An object that does not become the singleton stays unbound, and OnDestroy leaves it alone
    // too.
    if (!RegisterSingleton()) return;
    BindTo(AudioSystem::Current());
}

void FMODManager::OnDestroy() {
    // Handles made by a system that has since been replaced must not be touched, so the loops are
    // stopped only while the bound system is still the current one.
    if (!IsTheInstance() || AudioSystem::Current() != boundSystem_) return;
    StopLoop(musicEventInstance, lastMusicEvent, false);
    StopLoop(ambienceEventInstance, lastAmbienceEvent, false);
}

void FMODManager::BindTo(AudioSystem* system) {
    boundSystem_ = system;
    // The old handles are dropped without Stop or Release, as they belong to the former system.
    // Clearing the last paths as well lets the same track start afresh on the new one.
    musicEventInstance = {};
    ambienceEventInstance = {};
    effectDrowningEventInstance = {};
    lastMusicEvent.clear();
    lastAmbienceEvent.clear();
    if (!system) {
        masterBus = musicBus = effectsBus = {};
        drowningParameter_ = engine::audio::kNoParameter;
        return;
    }
    masterBus = system->GetBus(masterBusPath);
    musicBus = system->GetBus(musicBusPath);
    effectsBus = system->GetBus(effectsBusPath);
    drowningParameter_ = system->FindParameter(engine::audio::kDrowningParameter);
}

AudioSystem* FMODManager::System() {
    AudioSystem* current = AudioSystem::Current();
    if (current != boundSystem_) BindTo(current);
    return current;
}

engine::audio::Bus& FMODManager::Bus(engine::audio::Bus& bus) {
    // Rebinding assigns the bus members in place, and the parameter refers to one of them, so the
    // returned reference already holds the new handle.
    System();
    return bus;
}

void FMODManager::Update() {
    AudioSystem* system = System();
    const float target =
        effectDrowningEventInstance.IsValid() && effectDrowningEventInstance.GetPlaybackState() == PlaybackState::Playing
            ? 1.0f
            : 0.0f;
    // Moves a fixed share of the remaining distance each frame, in unscaled time. At speed 8 and a
    // frame of 0.025 s the step is 0.2, so the level goes 0, 0.2, 0.36 towards 1. The clamp makes
    // a frame of 0.125 s or longer land on the target instead of overshooting it.
    const float step = std::clamp(effectDrownSpeed * engine::Time::unscaledDeltaTime(), 0.0f, 1.0f);
    effectDrownValue += (target - effectDrownValue) * step;
    if (system) system->SetParameter(drowningParameter_, effectDrownValue);
}

void FMODManager::Play(std::string_view event) {
    if (AudioSystem* system = System()) system->PlayOneShot(event);
}

EventInstance FMODManager::PlayInstance(std::string_view event) {
    AudioSystem* system = System();
    if (!system) return {};
    EventInstance instance = system->CreateInstance(event);
    instance.Start();
    return instance;
}

void FMODManager::StopInstance(EventInstance instance) {
    System();
    instance.Stop(StopMode::AllowFadeOut);
    instance.Release();
}

void FMODManager::StopLoop(EventInstance& instance, std::string& last, bool fade) {
    if (!instance.IsValid()) return;
    instance.Stop(fade ? StopMode::AllowFadeOut : StopMode::Immediate);
    instance.Release();
    instance = {};
    last.clear();
}

// Switches a loop to another path. An empty path stops the old loop and starts nothing.
void FMODManager::PlayLoop(const std::string& event, EventInstance& instance, std::string& last, bool fadeOld) {
    // Must come before the comparison: a rebind clears the last path, and comparing first would
    // take a track of the old system for one still running.
    AudioSystem* system = System();
    if (event == last) return;  // the same track runs on across map loads
    StopLoop(instance, last, fadeOld);
    // Recorded even without an audio system, so HashState sees the requested track whether or not
    // it can be heard.
    last = event;
    if (!system || event.empty()) return;
    instance = system->CreateInstance(event);
    instance.Start();
}

void FMODManager::PlayMusic(const std::string& event) { PlayLoop(event, musicEventInstance, lastMusicEvent, true); }

void FMODManager::StopMusic(bool fade) {
    System();
    StopLoop(musicEventInstance, lastMusicEvent, fade);
}

void FMODManager::PlayAmbience(const std::string& event) {
    PlayLoop(event, ambienceEventInstance, lastAmbienceEvent, true);
}

void FMODManager::StopAmbience(bool fade) {
    System();
    StopLoop(ambienceEventInstance, lastAmbienceEvent, fade);
}

void FMODManager::SetEffectDrowningEventInstance(EventInstance instance) {
    // Rebinding clears the marked instance, so it has to happen before the new one is stored.
    System();
    effectDrowningEventInstance = instance;
}

void FMODManager::HashState(engine::StateHasher& hasher) const {
    hasher.Add(lastMusicEvent);
    hasher.Add(lastAmbienceEvent);
    hasher.AddFloat(effectDrownValue);
}

}  // namespace audio::fmod
