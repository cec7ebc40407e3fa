#pragma once
// Reads the length of a RIFF/WAVE file from its header, so that the silent
// backend can tell when a sound would have ended.
#include <optional>
#include <string>

namespace engine::audio {

struct WavInfo {
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    double seconds = 0.0;
};

// nullopt, with `error` set, when the file is missing or not a readable WAV.
std::optional<WavInfo> ReadWavInfo(const std::string& path, std::string* error = nullptr);

}  // namespace engine::audio
