#pragma once
// FMODManager: the game's single audio manager. It holds the three volume
// buses, the one music track and the one ambience loop (both run on across
// map loads and are not restarted by the same path), and the drowning level:
// while the marked instance plays, the global "Effect Drowning" parameter
// rises towards 1 and the authored mix ducks the other sounds.
#include <string>
#include <string_view>

#include "core/base/singleton.h"
#include "engine/audio/audio_system.h"
#include "engine/object/component.h"
#include "engine/object/field_traits.h"

namespace audio::fmod {

class FMODManager : public core::base::Singleton<FMODManager> {
    SPROUT_COMPONENT(FMODManager)
public:
    std::string masterBusPath = "bus:/Master";
    std::string musicBusPath = "bus:/Master/Music";
    std::string effectsBusPath = "bus:/Master/Effects";
    float effectDrownSpeed = 8;  // per second

    engine::audio::Bus masterBus, musicBus, effectsBus;
    engine::audio::EventInstance musicEventInstance;
    std::string lastMusicEvent;  // "" when none
    engine::audio::EventInstance ambienceEventInstance;
    std::string lastAmbienceEvent;
    engine::audio::EventInstance effectDrowningEventInstance;
    float effectDrownValue = 0;  // 0..1

    void Awake() override;
    void Update() override;
    // The music and ambience are this manager's; they stop with it.
    void OnDestroy() override;

    // Fire and forget: the instance plays to its end and frees itself.
    void Play(std::string_view event);
    // A started instance that the caller owns.
    engine::audio::EventInstance PlayInstance(std::string_view event);
    // Stops with fade-out allowed and releases.
    void StopInstance(engine::audio::EventInstance instance);

    void PlayMusic(const std::string& event);
    void StopMusic(bool fade);
    void PlayAmbience(const std::string& event);
    void StopAmbience(bool fade);

    // 0..1 as the options give them.
    void SetVolumeMaster(float volume) { Bus(masterBus).SetVolume(volume); }
    void SetVolumeMusic(float volume) { Bus(musicBus).SetVolume(volume); }
    void SetVolumeEffects(float volume) { Bus(effectsBus).SetVolume(volume); }

    void SetEffectDrowningEventInstance(engine::audio::EventInstance instance);

    void HashState(engine::StateHasher& hasher) const override;

    static void Describe(engine::TypeBuilder<FMODManager>& t) {
        t.Field("masterBusPath", &FMODManager::masterBusPath)
            .Field("musicBusPath", &FMODManager::musicBusPath)
            .Field("effectsBusPath", &FMODManager::effectsBusPath)
            .Field("effectDrownSpeed", &FMODManager::effectDrownSpeed)
            .Method("PlayMusic", &FMODManager::PlayMusic)
            .Method("StopMusic", &FMODManager::StopMusic)
            .Method("PlayAmbience", &FMODManager::PlayAmbience)
            .Method("StopAmbience", &FMODManager::StopAmbience);
    }

private:
    // The audio system in use. When it was replaced since the handles were
    // made (tests, a restarted device), the buses are looked up again and the
    // old instances are forgotten: handles must not outlive their system.
    engine::audio::AudioSystem* System();
    engine::audio::Bus& Bus(engine::audio::Bus& bus);
    void BindTo(engine::audio::AudioSystem* system);
    void PlayLoop(const std::string& event, engine::audio::EventInstance& instance, std::string& last,
                  bool fadeOld);
    static void StopLoop(engine::audio::EventInstance& instance, std::string& last, bool fade);

    engine::audio::AudioSystem* boundSystem_ = nullptr;
    engine::audio::ParameterId drowningParameter_ = engine::audio::kNoParameter;
};

}  // namespace audio::fmod
