/*
 * Writes small WAV files to disk and describes, in JSON, the events that refer to them by bare
 * file name. The folder's constructor creates the sounds and its destructor deletes them, so a
 * SoundFolder has to outlive whatever still reads from its path. The table also names nowhere.wav,
 * which the folder does not create, and broken.wav, which is no valid wave, so that tests have
 * both kinds of bad input.
 */
#pragma once
// Test sounds of exact lengths in a temporary folder, and a table of events
// that plays them.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace audio_test {

// Silent mono 16-bit WAV of `seconds` at 1000 Hz (lengths come out exact).
inline void WriteWav(const std::string& path, double seconds) {
    // Adding 0.5 before the cast rounds to the nearest sample instead of cutting down: 0.1 s gives
    // 100 samples, so 200 bytes of data.
    const std::uint32_t rate = 1000, samples = static_cast<std::uint32_t>(seconds * rate + 0.5);
    const std::uint32_t dataBytes = samples * 2;
    std::ofstream out(path, std::ios::binary);
    // The integers go out in the machine's own byte order, which matches the little-endian WAV
    // format only on a little-endian machine.
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out the first 8 bytes of the file: 0.1 s makes a file of 244 bytes and
    // stores 236.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);         // PCM
    u16(1);         // mono
    u32(rate);
    u32(rate * 2);  // byte rate
    u16(2);         // block align
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    for (std::uint32_t i = 0; i < samples; ++i) u16(0);
}

class SoundFolder {
public:
    SoundFolder() {
        // The process id keeps test programs that run side by side apart, and the counter does the
        // same for several folders in one process.
        static int counter = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("sprout_audio_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::create_directories(path_);
        WriteWav(File("blip.wav"), 0.1);
        WriteWav(File("long.wav"), 1.0);
        WriteWav(File("loop.wav"), 0.5);
        WriteWav(File("a.wav"), 0.1);
        WriteWav(File("b.wav"), 0.1);
        std::ofstream(File("broken.wav"), std::ios::binary) << "RIFF....not a wave";
    }
    ~SoundFolder() { std::filesystem::remove_all(path_); }
    std::string Path() const { return path_.string(); }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// Gains of 1 so that effective volumes are plain products of bus volumes.
inline constexpr const char* kEvents = R"({
  "buses": ["bus:/Master/Effects/UI"],
  "parameters": {"Effect Drowning": 0, "Danger": 0, "Health": 0, "Speed": 2},
  "ducking": {"parameter": "Effect Drowning", "depth": 0.8},
  "events": {
    "event:/Blip":       {"files": ["blip.wav"]},
    "event:/Long":       {"files": "long.wav", "fadeOut": 0.5},
    "event:/Long/NoFade":{"files": ["long.wav"]},
    "event:/Music":      {"files": ["loop.wav"], "bus": "bus:/Master/Music", "loop": true, "fadeOut": 1.0, "gain": 0.8},
    "event:/UI/Click":   {"files": ["blip.wav"], "bus": "bus:/Master/Effects/UI", "gain": 0.5},
    "event:/Fanfare":    {"files": ["long.wav"], "duckExempt": true},
    "event:/Varied":     {"files": ["a.wav", "b.wav"]},
    "event:/Missing":    {"files": ["nowhere.wav"]},
    "event:/Broken":     {"files": ["broken.wav"]}
  }
})";

}  // namespace audio_test
