#pragma once
// The audio system: plays authored events by path on a backend and mixes them
// on buses. It owns every event instance, so sounds run on across scene
// changes until they are stopped; an instance that is released frees itself
// once it has stopped. It keeps unscaled time only: the game's time scale
// never slows, pauses or speeds up sound.
//
// Per frame the frame loop calls Update(unscaledDt): started instances begin
// playing, finished ones stop, fades advance, volumes are applied
// (gain x bus chain x ducking x fade) and released, stopped instances are freed.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/audio/backend.h"
#include "engine/audio/event_instance.h"
#include "engine/audio/event_table.h"

namespace engine::audio {

class NullBackend;

using ParameterId = int;  // -1: none
inline constexpr ParameterId kNoParameter = -1;

class AudioSystem {
public:
    // Without a backend, the silent one.
    explicit AudioSystem(std::unique_ptr<Backend> backend = nullptr);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    // The one the game plays through (the latest created that still exists).
    static AudioSystem* Current() { return current_; }
    AudioSystem& operator=(const AudioSystem&) = delete;

    // Replaces the event table; instances of the old table are stopped at once
    // and become invalid. Bus volumes and parameter values stay. A missing
    // file or one that is not JSON is logged and the table stays as it was
    // (none at start-up: every path is then unknown and nothing plays).
    bool LoadEvents(const std::string& path = kDefaultEventsPath);
    bool LoadEventsFromText(std::string_view json, const std::string& folder, std::string_view sourceName);
    const EventDescription* FindEvent(std::string_view path) const;
    size_t EventCount() const { return events_.size(); }

    // An unknown path gives an invalid instance and one warning per path.
    EventInstance CreateInstance(std::string_view eventPath);
    // Fire and forget: create, start and release.
    void PlayOneShot(std::string_view eventPath);

    // "bus:/Master", "bus:/Master/Music", "bus:/Master/Effects" always exist.
    // An unknown path gives an invalid bus and one warning per path.
    Bus GetBus(std::string_view path);
    void SetBusVolume(std::string_view path, float volume) { GetBus(path).SetVolume(volume); }
    float GetBusVolume(std::string_view path) { return GetBus(path).GetVolume(); }

    // Global parameters: "Effect Drowning", "Danger" and "Health" always exist,
    // more may be declared in the table. Unknown names: one warning per name,
    // setting is ignored and reading gives 0. Use the id form every frame.
    ParameterId FindParameter(std::string_view name) const;
    void SetParameter(ParameterId id, float value);
    float GetParameter(ParameterId id) const;
    void SetParameter(std::string_view name, float value);
    float GetParameter(std::string_view name) const;

    void Update(float unscaledDt);
    void StopAll(StopMode mode);

    // Valid instances (including released ones still playing).
    size_t InstanceCount() const { return liveInstances_; }
    Backend& GetBackend() { return *backend_; }
    // The silent backend, when that is the one in use (tests read its log).
    NullBackend* GetNullBackend();

private:
    static AudioSystem* current_;
    AudioSystem* previous_ = nullptr;
    friend class EventInstance;
    friend class Bus;

    struct StringHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    template <class V>
    using StringMap = std::unordered_map<std::string, V, StringHash, std::equal_to<>>;
    using StringSet = std::unordered_set<std::string, StringHash, std::equal_to<>>;

    struct InstanceParameter {
        std::string name;
        float value;
    };
    struct Instance {
        std::uint32_t generation = 1;
        bool alive = false;
        bool released = false;
        std::uint32_t event = 0;
        PlaybackState state = PlaybackState::Stopped;
        Voice voice;
        float fadeLeft = 0;
        float fadeLength = 0;
        float sentVolume = -1;
        std::vector<InstanceParameter> parameters;
    };
    struct BusState {
        std::string path;
        int parent = -1;
        float volume = 1;
        float heard = 1;  // volume times the parents', refreshed each update
    };
    struct Parameter {
        std::string name;
        float value = 0;
    };

    Instance* Resolve(const EventInstance& handle);
    const Instance* Resolve(const EventInstance& handle) const;
    void Start(Instance& inst);
    void Stop(Instance& inst, StopMode mode);
    void BeginPlaying(Instance& inst);
    float VolumeOf(const Instance& inst, float duck) const;
    void Free(std::uint32_t index);
    int AddBus(std::string_view path);
    void AddParameter(std::string_view name, float value);
    void WarnOnce(StringSet& warned, std::string_view key, const std::string& message) const;
    std::uint32_t NextRandom();

    std::unique_ptr<Backend> backend_;

    std::vector<EventDescription> events_;
    StringMap<std::uint32_t> eventIndex_;
    std::vector<int> eventBus_;                // bus of each event
    std::vector<std::vector<SoundId>> sounds_;  // per event and file; kUnloaded until first use

    std::vector<BusState> buses_;
    StringMap<int> busIndex_;

    std::vector<Parameter> parameters_;
    StringMap<int> parameterIndex_;
    ParameterId duckParameter_ = kNoParameter;
    float duckDepth_ = 0.8f;

    std::vector<Instance> instances_;
    std::vector<std::uint32_t> freeInstances_;
    size_t liveInstances_ = 0;

    mutable StringSet warnedEvents_, warnedBuses_, warnedParameters_;
    // Picks among an event's files; private, so sound never shifts the game's draws.
    std::uint32_t randomState_ = 0x6D2B79F5u;
};

}  // namespace engine::audio
