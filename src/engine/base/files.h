#pragma once
// File helpers shared by the preference store and the save store.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::files {

bool Exists(const std::string& path);
// Whole file as bytes; nullopt when it cannot be opened or read.
std::optional<std::vector<std::uint8_t>> ReadBytes(const std::string& path);
std::optional<std::string> ReadText(const std::string& path);

// Crash-safe replace: writes PATH.tmp in the same folder, flushes it to disk,
// renames it over PATH and flushes the folder. On failure the old file is left
// as it was, the temporary is removed and `error` says why.
bool WriteAtomic(const std::string& path, const void* data, size_t size, std::string* error = nullptr);
inline bool WriteAtomic(const std::string& path, std::string_view text, std::string* error = nullptr) {
    return WriteAtomic(path, text.data(), text.size(), error);
}

// Creates the folder and its parents; true when it exists afterwards.
bool MakeDirs(const std::string& path);

// Test hook: when set, WriteAtomic fails after writing this many bytes of the
// temporary file (a simulated crash or full disk). -1 turns it off.
void SetFailWriteAfterBytesForTests(long long bytes);

}  // namespace engine::files
