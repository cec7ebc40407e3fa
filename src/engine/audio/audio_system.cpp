/*
 * Plays named sound events through a backend. Loading a table fills the events, buses and
 * parameters; CreateInstance hands out handles to pooled instances, and Update moves each instance
 * through Starting, Playing, Stopping and Stopped. Starting only records a request, so nothing is
 * heard and no fade advances until Update runs. events_, eventBus_ and sounds_ are parallel
 * vectors sharing one event index and must be rebuilt together. Slots are reused, and a generation
 * number tells an old handle from the slot's present user.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/null_backend.h"
#include "engine/base/files.h"
#include "engine/base/log.h"

namespace engine::audio {
namespace {

// Marks a file that has not been tried yet. It must differ from kNoSound, which marks a failed
// load, so that a bad file is not loaded again on every play.
constexpr SoundId kUnloaded = -2;
// Volume changes smaller than this are not sent to the backend.
constexpr float kVolumeEpsilon = 1e-4f;

// "audio/sfx/events.json" gives "audio/sfx"; a bare file name gives an empty folder.
std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace

// A missing backend is replaced by a NullBackend, so the rest of the class can use backend_
// without null checks.
AudioSystem::AudioSystem(std::unique_ptr<Backend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<NullBackend>()) {
    AddBus(kMasterBus);
    AddBus(kMusicBus);
    AddBus(kEffectsBus);
    for (const char* name : {kDrowningParameter, "Danger", "Health"}) AddParameter(name, 0.0f);
    duckParameter_ = FindParameter(kDrowningParameter);
    // The newest system becomes the current one and remembers the one before it. Destroying
    // systems in reverse order hands the role back step by step.
    previous_ = current_;
    current_ = this;
}

AudioSystem::~AudioSystem() {
    StopAll(StopMode::Immediate);
    if (current_ == this) current_ = previous_;
}

AudioSystem* AudioSystem::current_ = nullptr;

bool AudioSystem::LoadEvents(const std::string& path) {
    auto text = files::ReadText(path);
    if (!text) {
        log::Error("audio: cannot read " + path + "; sound events stay as they were (" +
                   std::to_string(events_.size()) + ")");
        return false;
    }
    return LoadEventsFromText(*text, FolderOf(path), path);
}

bool AudioSystem::LoadEventsFromText(std::string_view json, const std::string& folder,
                                     std::string_view sourceName) {
    // Parsing goes into a local table, so a bad file leaves events, instances and playing sounds
    // untouched.
    EventTable table;
    if (!ParseEventTable(json, folder, sourceName, table)) return false;  // logged; the old table stays

    // The old instances point into the old table.
    for (std::uint32_t i = 0; i < instances_.size(); ++i) {
        if (!instances_[i].alive) continue;
        if (!instances_[i].voice.IsNone()) backend_->Stop(instances_[i].voice);
        // Freeing also raises the slot's generation, so handles the game still holds stop
        // resolving instead of pointing at an event of the new table.
        Free(i);
    }
    events_.clear();
    eventIndex_.clear();
    eventBus_.clear();
    sounds_.clear();

    // Adding skips names that already exist, so bus volumes and parameter values survive a reload.
    // Buses that the new table no longer lists stay as well.
    for (const std::string& bus : table.buses) AddBus(bus);
    for (const auto& [name, value] : table.parameters) AddParameter(name, value);
    // This lookup has to follow the loop above, as the table may declare the ducking parameter
    // itself.
    duckParameter_ = FindParameter(table.duckParameter);
    if (duckParameter_ == kNoParameter) {
        log::Warning("audio: " + std::string(sourceName) + ": ducking parameter \"" + table.duckParameter +
                     "\" is not declared; nothing ducks");
    }
    duckDepth_ = table.duckDepth;

    for (EventDescription& d : table.events) {
        auto bus = busIndex_.find(d.bus);
        if (bus == busIndex_.end()) {
            log::Warning("audio: " + std::string(sourceName) + ": event \"" + d.path + "\" names undeclared bus " +
                         d.bus + "; using " + kMasterBus);
            // The constructor added the master bus and buses are not removed here, so the second
            // lookup finds it.
            d.bus = kMasterBus;
            bus = busIndex_.find(d.bus);
        }
        // The index is the size before the push below. If a path occurs twice, emplace keeps the
        // first; the later event takes a slot but cannot be found by name.
        eventIndex_.emplace(d.path, static_cast<std::uint32_t>(events_.size()));
        eventBus_.push_back(bus->second);
        sounds_.emplace_back(d.files.size(), kUnloaded);
        // The move comes last because the lines above still read the path and the file list.
        events_.push_back(std::move(d));
    }
    // After a reload, an event that is still unknown is worth one new warning.
    warnedEvents_.clear();
    log::Info("audio: " + std::to_string(events_.size()) + " sound events from " + std::string(sourceName) + " (" +
              std::string(backend_->Name()) + " backend)");
    return true;
}

const EventDescription* AudioSystem::FindEvent(std::string_view path) const {
    auto it = eventIndex_.find(path);
    return it == eventIndex_.end() ? nullptr : &events_[it->second];
}

EventInstance AudioSystem::CreateInstance(std::string_view eventPath) {
    auto it = eventIndex_.find(eventPath);
    if (it == eventIndex_.end()) {
        WarnOnce(warnedEvents_, eventPath, "audio: unknown event \"" + std::string(eventPath) + "\"; nothing plays");
        return {};
    }
    std::uint32_t index;
    // The slot freed last is used first. Its generation was raised when it was freed, so the new
    // handle differs from the old ones.
    if (!freeInstances_.empty()) {
        index = freeInstances_.back();
        freeInstances_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(instances_.size());
        instances_.emplace_back();
    }
    // The reference is taken only after the vector may have grown, since growth can move the
    // instances.
    Instance& inst = instances_[index];
    inst.alive = true;
    inst.released = false;
    inst.event = it->second;
    inst.state = PlaybackState::Stopped;
    inst.voice = {};
    inst.fadeLeft = inst.fadeLength = 0;
    // -1 lies outside the 0 to 1 volume range, so it cannot pass for a volume already sent.
    inst.sentVolume = -1;
    inst.parameters.clear();
    ++liveInstances_;
    return EventInstance(this, index, inst.generation);
}

// Releasing right away does not cut the sound off: Update frees a released instance only once it
// is Stopped, so the slot returns to the pool when playback ends.
void AudioSystem::PlayOneShot(std::string_view eventPath) {
    EventInstance inst = CreateInstance(eventPath);
    inst.Start();
    inst.Release();
}

Bus AudioSystem::GetBus(std::string_view path) {
    auto it = busIndex_.find(path);
    if (it == busIndex_.end()) {
        WarnOnce(warnedBuses_, path, "audio: unknown bus \"" + std::string(path) + "\"");
        return {};
    }
    return Bus(this, static_cast<std::uint32_t>(it->second));
}

ParameterId AudioSystem::FindParameter(std::string_view name) const {
    auto it = parameterIndex_.find(name);
    return it == parameterIndex_.end() ? kNoParameter : it->second;
}

void AudioSystem::SetParameter(ParameterId id, float value) {
    // Non-finite values are ignored. A NaN in the ducking parameter would pass through std::clamp
    // and spread to the volume of every event that ducks.
    if (id >= 0 && static_cast<size_t>(id) < parameters_.size() && std::isfinite(value)) {
        parameters_[static_cast<size_t>(id)].value = value;
    }
}

float AudioSystem::GetParameter(ParameterId id) const {
    return id >= 0 && static_cast<size_t>(id) < parameters_.size() ? parameters_[static_cast<size_t>(id)].value : 0.0f;
}

void AudioSystem::SetParameter(std::string_view name, float value) {
    const ParameterId id = FindParameter(name);
    if (id == kNoParameter) {
        WarnOnce(warnedParameters_, name, "audio: unknown global parameter \"" + std::string(name) + "\"");
        return;
    }
    SetParameter(id, value);
}

float AudioSystem::GetParameter(std::string_view name) const {
    const ParameterId id = FindParameter(name);
    if (id == kNoParameter) {
        WarnOnce(warnedParameters_, name, "audio: unknown global parameter \"" + std::string(name) + "\"");
        return 0.0f;
    }
    return GetParameter(id);
}

void AudioSystem::Update(float unscaledDt) {
    // A negative or non-finite step counts as 0, so it can neither lengthen a fade nor turn its
    // remaining time into NaN.
    const float dt = std::isfinite(unscaledDt) ? std::max(0.0f, unscaledDt) : 0.0f;
    backend_->Update(dt);

    // One pass is enough because a parent always has a lower index than its children. A parent
    // heard at 0.5 and a child volume of 0.8 give 0.4.
    for (BusState& b : buses_) b.heard = b.volume * (b.parent >= 0 ? buses_[static_cast<size_t>(b.parent)].heard : 1.0f);
    const float drown = std::clamp(GetParameter(duckParameter_), 0.0f, 1.0f);
    // With a depth of 0.6 and the parameter at 0.5, the factor is 1 - 0.6 * 0.5 = 0.7.
    const float duck = 1.0f - duckDepth_ * drown;

    for (std::uint32_t i = 0; i < instances_.size(); ++i) {
        Instance& inst = instances_[i];
        if (!inst.alive) continue;
        switch (inst.state) {
            case PlaybackState::Starting:
                BeginPlaying(inst);
                break;
            case PlaybackState::Playing:
                if (!backend_->IsPlaying(inst.voice)) {
                    inst.state = PlaybackState::Stopped;
                    inst.voice = {};
                }
                break;
            case PlaybackState::Stopping:
                inst.fadeLeft -= dt;
                // A fade ends when its time is up or when the sound runs out on its own, whichever
                // comes first.
                if (inst.fadeLeft <= 0 || !backend_->IsPlaying(inst.voice)) {
                    backend_->Stop(inst.voice);
                    inst.state = PlaybackState::Stopped;
                    inst.voice = {};
                }
                break;
            case PlaybackState::Stopped:
                break;
        }
        if (!inst.voice.IsNone()) {
            const float volume = VolumeOf(inst, duck);
            // The comparison is with the last volume sent, not with last frame's, so a slow change
            // still gets through once its small steps add up.
            if (std::fabs(volume - inst.sentVolume) > kVolumeEpsilon) {
                backend_->SetVolume(inst.voice, volume);
                inst.sentVolume = volume;
            }
        }
        // This comes after the switch so that an instance that stopped or failed to start in this
        // pass is freed at once.
        if (inst.released && inst.state == PlaybackState::Stopped) Free(i);
    }
}

void AudioSystem::StopAll(StopMode mode) {
    for (Instance& inst : instances_) {
        // Slots are not freed here; released ones go back to the pool in the next Update.
        if (inst.alive) Stop(inst, mode);
    }
}

NullBackend* AudioSystem::GetNullBackend() { return dynamic_cast<NullBackend*>(backend_.get()); }

AudioSystem::Instance* AudioSystem::Resolve(const EventInstance& handle) {
    return const_cast<Instance*>(static_cast<const AudioSystem*>(this)->Resolve(handle));
}

const AudioSystem::Instance* AudioSystem::Resolve(const EventInstance& handle) const {
    // The index is checked before it is used, then the generation. If a slot at generation 5 is
    // freed it moves to 6, and a handle that still carries 5 resolves to null even when the slot
    // is alive again.
    if (handle.system_ != this || handle.index_ >= instances_.size()) return nullptr;
    const Instance& inst = instances_[handle.index_];
    return inst.alive && inst.generation == handle.generation_ ? &inst : nullptr;
}

void AudioSystem::Start(Instance& inst) {
    // The old voice is cut without a fade. The new one begins in the next Update, so several
    // starts before it yield a single voice.
    if (!inst.voice.IsNone()) backend_->Stop(inst.voice);  // a restart
    inst.voice = {};
    inst.state = PlaybackState::Starting;
}

void AudioSystem::Stop(Instance& inst, StopMode mode) {
    switch (inst.state) {
        case PlaybackState::Starting:
            inst.state = PlaybackState::Stopped;  // it was never heard
            return;
        case PlaybackState::Playing: {
            // The fade length belongs to the event. At 0 there is nothing to fade, and the sound
            // is cut below even when a fade is allowed.
            const float fade = events_[inst.event].fadeOut;
            if (mode == StopMode::AllowFadeOut && fade > 0) {
                inst.state = PlaybackState::Stopping;
                inst.fadeLeft = inst.fadeLength = fade;
                return;
            }
            break;
        }
        case PlaybackState::Stopping:
            // Beginning the fade anew would make the volume jump back up. An immediate stop still
            // cuts a fade short.
            if (mode == StopMode::AllowFadeOut) return;  // already fading
            break;
        case PlaybackState::Stopped:
            return;
    }
    backend_->Stop(inst.voice);
    inst.voice = {};
    inst.state = PlaybackState::Stopped;
}

void AudioSystem::BeginPlaying(Instance& inst) {
    const EventDescription& d = events_[inst.event];
    // With a single file no random number is drawn, so such events do not advance the sequence.
    const size_t pick = d.files.size() > 1 ? NextRandom() % d.files.size() : 0;
    // This is a reference, so the result of the load is kept in the table and later plays of the
    // same file reuse it.
    SoundId& sound = sounds_[inst.event][pick];
    if (sound == kUnloaded) sound = backend_->LoadSound(d.files[pick]);  // logs its own failure
    // Stopped is the outcome of both failures below; only a real voice changes it to Playing.
    inst.state = PlaybackState::Stopped;
    if (sound == kNoSound) return;
    // The voice starts at its final volume instead of being corrected afterwards. Update has
    // already refreshed the bus volumes by the time it calls this.
    inst.sentVolume = VolumeOf(inst, 1.0f - duckDepth_ * std::clamp(GetParameter(duckParameter_), 0.0f, 1.0f));
    inst.voice = backend_->Play(sound, d.loop, inst.sentVolume, d.path);
    if (!inst.voice.IsNone()) inst.state = PlaybackState::Playing;
}

// A gain of 0.8 on a bus heard at 0.5 with a duck factor of 0.7 gives 0.28, or 0.4 if the event is
// exempt from ducking. Halfway through a fade these are halved. The final clamp keeps a large gain
// from exceeding 1.
float AudioSystem::VolumeOf(const Instance& inst, float duck) const {
    const EventDescription& d = events_[inst.event];
    float volume = d.gain * buses_[static_cast<size_t>(eventBus_[inst.event])].heard;
    if (!d.duckExempt) volume *= duck;
    if (inst.state == PlaybackState::Stopping && inst.fadeLength > 0) {
        volume *= std::clamp(inst.fadeLeft / inst.fadeLength, 0.0f, 1.0f);
    }
    return std::clamp(volume, 0.0f, 1.0f);
}

// The voice is only forgotten, not stopped, so callers stop it first. Call this once per live
// slot: a second call would list the index twice and hand the slot to two instances.
void AudioSystem::Free(std::uint32_t index) {
    Instance& inst = instances_[index];
    inst.alive = false;
    inst.voice = {};
    ++inst.generation;
    inst.parameters.clear();
    freeInstances_.push_back(index);
    --liveInstances_;
}

int AudioSystem::AddBus(std::string_view path) {
    if (auto it = busIndex_.find(path); it != busIndex_.end()) return it->second;
    const std::string parentPath = ParentBus(path);
    // Parents come first, so one pass in order computes the heard volumes.
    const int parent = parentPath.empty() ? -1 : AddBus(parentPath);
    // The index is taken after the parent has been added, because that call may itself append
    // buses.
    const int index = static_cast<int>(buses_.size());
    buses_.push_back({std::string(path), parent, 1.0f, 1.0f});
    busIndex_.emplace(std::string(path), index);
    return index;
}

void AudioSystem::AddParameter(std::string_view name, float value) {
    if (auto it = parameterIndex_.find(name); it != parameterIndex_.end()) {
        return;  // declared again by a reload: keep the value the game set
    }
    parameterIndex_.emplace(std::string(name), static_cast<int>(parameters_.size()));
    parameters_.push_back({std::string(name), value});
}

void AudioSystem::WarnOnce(StringSet& warned, std::string_view key, const std::string& message) const {
    // Each kind of name has its own set, so a bus and an event of the same name can each be warned
    // about once.
    if (warned.find(key) != warned.end()) return;
    warned.emplace(key);
    log::Warning(message);
}

std::uint32_t AudioSystem::NextRandom() {
    // xorshift32: tiny, and fixed across platforms.
    std::uint32_t x = randomState_;
    // The state must not be 0, since these steps would turn 0 into 0 forever; from any other value
    // they never reach it.
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    randomState_ = x;
    return x;
}

}  // namespace engine::audio
