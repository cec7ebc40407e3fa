#pragma once
// FNV-1a 64-bit hash over the game state, for the headless `--state` summary.
#include <cstdint>
#include <cstring>
#include <string_view>

namespace engine {

class StateHasher {
public:
    void AddBytes(const void* data, size_t size) {
        const auto* p = static_cast<const std::uint8_t*>(data);
        for (size_t i = 0; i < size; ++i) {
            h_ ^= p[i];
            h_ *= 1099511628211ull;
        }
    }
    void Add(std::string_view s) {
        AddU64(s.size());
        AddBytes(s.data(), s.size());
    }
    void AddU64(std::uint64_t v) { AddBytes(&v, sizeof v); }
    void AddInt(std::int64_t v) { AddBytes(&v, sizeof v); }
    void AddFloat(float f) {
        std::uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        AddBytes(&bits, sizeof bits);
    }
    void AddDouble(double d) {
        std::uint64_t bits;
        std::memcpy(&bits, &d, sizeof bits);
        AddBytes(&bits, sizeof bits);
    }
    void AddBool(bool b) { AddBytes(&b, 1); }
    std::uint64_t Value() const { return h_; }

private:
    std::uint64_t h_ = 14695981039346656037ull;
};

}  // namespace engine
