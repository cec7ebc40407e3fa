/*
 * Makes no sound but keeps the books of a sound device: sounds get ids and lengths, voices run as
 * long as their sound lasts, and starts, volume changes, stops and ends go into a log. A sound id
 * is an index into sounds_, and a voice is a slot in voices_ plus a serial. Calls that take a
 * voice go through Find, so an ended or replaced one is ignored; time moves only in Update.
 */
#include "engine/audio/null_backend.h"

#include <algorithm>

#include "engine/audio/wav_info.h"
#include "engine/base/files.h"
#include "engine/base/log.h"

namespace engine::audio {

const char* ToString(AudioAction action) {
    switch (action) {
        case AudioAction::Play: return "play";
        case AudioAction::Volume: return "volume";
        case AudioAction::Stop: return "stop";
        case AudioAction::End: return "end";
    }
    return "?";
}

// A path already loaded gives its first id again. Failures are not remembered, so each new try
// checks the file and warns again.
SoundId NullBackend::LoadSound(const std::string& path) {
    for (size_t i = 0; i < sounds_.size(); ++i) {
        if (sounds_[i].path == path) return static_cast<SoundId>(i);
    }
    // Only WAV files are measured; others are checked for existence and keep this assumed length.
    double seconds = kUnknownLengthSeconds;
    const bool isWav = path.size() >= 4 && (path.ends_with(".wav") || path.ends_with(".WAV"));
    if (isWav) {
        std::string error;
        auto info = ReadWavInfo(path, &error);
        if (!info) {
            log::Warning("audio: cannot load sound " + path + ": " + error);
            return kNoSound;
        }
        seconds = info->seconds;
    } else if (!files::Exists(path)) {
        log::Warning("audio: cannot load sound " + path + ": file not found");
        return kNoSound;
    }
    sounds_.push_back({path, seconds});
    return static_cast<SoundId>(sounds_.size() - 1);
}

Voice NullBackend::Play(SoundId sound, bool loop, float volume, std::string_view label) {
    if (sound < 0 || static_cast<size_t>(sound) >= sounds_.size()) return {};
    // Reuses the first silent slot and grows the list only when all are busy. If serial 5 ended in
    // slot 0, the next sound there gets another serial, so the old handle {0, 5} no longer
    // matches.
    auto free = std::find_if(voices_.begin(), voices_.end(), [](const VoiceState& v) { return !v.playing; });
    if (free == voices_.end()) free = voices_.insert(voices_.end(), VoiceState{});
    VoiceState& v = *free;
    v.serial = nextSerial_++;
    v.playing = true;
    v.loop = loop;
    v.sound = sound;
    v.volume = volume;
    v.elapsed = 0;
    v.label.assign(label);
    Record(v, AudioAction::Play);
    return {static_cast<int>(free - voices_.begin()), v.serial};
}

void NullBackend::SetVolume(Voice voice, float volume) {
    VoiceState* v = Find(voice);
    // An unchanged volume leaves no entry, so setting it every frame does not fill the log.
    if (!v || v->volume == volume) return;
    v->volume = volume;
    Record(*v, AudioAction::Volume);
}

void NullBackend::Stop(Voice voice) {
    VoiceState* v = Find(voice);
    if (!v) return;
    // Find no longer sees the voice after this, so its end is logged as one Stop or one End, not
    // both.
    v->playing = false;
    Record(*v, AudioAction::Stop);
}

bool NullBackend::IsPlaying(Voice voice) const { return Find(voice) != nullptr; }

void NullBackend::Update(float unscaledDt) {
    for (VoiceState& v : voices_) {
        if (!v.playing) continue;
        v.elapsed += unscaledDt;
        // A 0.25 s sound stepped by 0.1 ends on the third update, at 0.3; a looping one runs until
        // Stop.
        if (!v.loop && v.elapsed >= sounds_[static_cast<size_t>(v.sound)].seconds) {
            v.playing = false;
            Record(v, AudioAction::End);
        }
    }
}

std::vector<AudioLogEntry> NullBackend::Entries(std::string_view event, AudioAction action) const {
    std::vector<AudioLogEntry> out;
    for (const AudioLogEntry& e : log_) {
        if (e.event == event && e.action == action) out.push_back(e);
    }
    return out;
}

std::vector<PlayingVoice> NullBackend::Playing() const {
    std::vector<PlayingVoice> out;
    for (const VoiceState& v : voices_) {
        if (v.playing) out.push_back({v.label, sounds_[static_cast<size_t>(v.sound)].path, v.volume, v.loop});
    }
    return out;
}

size_t NullBackend::PlayingCount() const {
    return static_cast<size_t>(
        std::count_if(voices_.begin(), voices_.end(), [](const VoiceState& v) { return v.playing; }));
}

double NullBackend::SoundLength(SoundId sound) const {
    return sound >= 0 && static_cast<size_t>(sound) < sounds_.size() ? sounds_[static_cast<size_t>(sound)].seconds
                                                                      : 0.0;
}

const NullBackend::VoiceState* NullBackend::Find(Voice voice) const {
    if (voice.slot < 0 || static_cast<size_t>(voice.slot) >= voices_.size()) return nullptr;
    const VoiceState& v = voices_[static_cast<size_t>(voice.slot)];
    return v.playing && v.serial == voice.serial ? &v : nullptr;
}

NullBackend::VoiceState* NullBackend::Find(Voice voice) {
    return const_cast<VoiceState*>(static_cast<const NullBackend*>(this)->Find(voice));
}

void NullBackend::Record(const VoiceState& v, AudioAction action) {
    if (!logging_) return;
    // Drops the older half at once when full, so the costly shift of the rest happens rarely, not
    // on each new entry.
    if (log_.size() >= kLogLimit) log_.erase(log_.begin(), log_.begin() + static_cast<long>(kLogLimit / 2));
    log_.push_back({v.label, sounds_[static_cast<size_t>(v.sound)].path, action, v.volume});
}

}  // namespace engine::audio
