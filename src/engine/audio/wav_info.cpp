/*
 * Works out how long a WAV file plays by walking its chunks, without loading the samples. The
 * format chunk supplies the byte rate, and the first data chunk after it ends the walk with the
 * length in seconds. Failures go through Fail, which fills the optional error text and returns
 * nullopt.
 */
#include "engine/audio/wav_info.h"

#include <cstdint>
#include <cstring>
#include <fstream>

namespace engine::audio {
namespace {

// Builds the value byte by byte, lowest first, so the result does not depend on the host's byte
// order: 44 AC 00 00 gives 44100.
std::uint32_t U32(const unsigned char* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}
std::uint16_t U16(const unsigned char* p) { return std::uint16_t(p[0] | (p[1] << 8)); }

std::optional<WavInfo> Fail(std::string* error, const char* reason) {
    if (error) *error = reason;
    return std::nullopt;
}

}  // namespace

std::optional<WavInfo> ReadWavInfo(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail(error, "file not found");
    in.seekg(0, std::ios::end);
    const auto fileSize = static_cast<std::uint64_t>(in.tellg());
    in.seekg(0);

    unsigned char riff[12];
    if (!in.read(reinterpret_cast<char*>(riff), sizeof riff) || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0) {
        return Fail(error, "not a RIFF/WAVE file");
    }

    WavInfo info;
    std::uint32_t byteRate = 0;
    std::uint64_t offset = 12;
    bool haveFormat = false;
    while (offset + 8 <= fileSize) {
        unsigned char header[8];
        in.seekg(static_cast<std::streamoff>(offset));
        if (!in.read(reinterpret_cast<char*>(header), sizeof header)) break;
        const std::uint64_t size = U32(header + 4);
        const std::uint64_t body = offset + 8;
        if (std::memcmp(header, "fmt ", 4) == 0) {
            unsigned char fmt[16];
            if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), sizeof fmt)) {
                return Fail(error, "damaged format chunk");
            }
            info.channels = U16(fmt + 2);
            info.sampleRate = static_cast<int>(U32(fmt + 4));
            byteRate = U32(fmt + 8);
            info.bitsPerSample = U16(fmt + 14);
            haveFormat = true;
        } else if (std::memcmp(header, "data", 4) == 0) {
            if (!haveFormat || byteRate == 0) return Fail(error, "sound data before a valid format chunk");
            // Streamed files may leave the size open (0xFFFFFFFF): use what is there.
            const std::uint64_t available = fileSize - body;
            // The loop condition guarantees body <= fileSize, so the subtraction above cannot
            // wrap.
            const std::uint64_t bytes = size < available ? size : available;
            // For 16-bit stereo at 44100 Hz the byte rate is 176400, so 352800 bytes last 2.0
            // seconds.
            info.seconds = static_cast<double>(bytes) / byteRate;
            return info;
        }
        // A 5-byte chunk whose body starts at 44 puts the next header at 50. The 64-bit sum cannot
        // wrap for a 32-bit size.
        offset = body + size + (size & 1);  // chunks are padded to even sizes
    }
    return Fail(error, "no sound data");
}

}  // namespace engine::audio
