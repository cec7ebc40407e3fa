#pragma once
// File helpers shared by the preference store, the save store and the tools.
//
// Crash-safe writes (WriteAtomic, AtomicFile) replace only a regular file: a
// symbolic link is followed and its target replaced, with the temporary
// beside the target so the rename stays on one file system; a device, pipe,
// folder or socket in the way is refused and left as it is. Temporaries get
// unique names, so two writers never share one.
//
// Reads that must tell "missing" from "the system refused" (the save store,
// the preferences, replays) go through Read(), which a test can route through
// its own FileReader to inject an I/O error (tests run as root, who can read
// any file).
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

struct ReadResult {
    enum class Status {
        Ok,
        Missing,     // nothing at that path
        NotRegular,  // a folder, device, pipe or socket (only when regular files are asked for)
        TooLarge,    // more than the limit
        Failed,      // the system refused: permissions, an I/O error
    };
    Status status = Status::Failed;
    std::vector<std::uint8_t> bytes;
    std::string error;  // the system's reason, for the log
    bool ok() const { return status == Status::Ok; }
};

struct ReadOptions {
    std::uint64_t maxBytes = std::uint64_t{1} << 30;
    bool regularOnly = true;  // false: also read a pipe or device, up to maxBytes
};

// Where Read() gets its bytes; the default reads the real file system.
class FileReader {
public:
    virtual ~FileReader() = default;
    virtual ReadResult Read(const std::string& path, const ReadOptions& options) = 0;
};
ReadResult Read(const std::string& path, const ReadOptions& options = {});
// The reader of the real file system, for doubles that pass most paths on.
FileReader& SystemReader();
// Test seam: null restores the real file system.
void SetReaderForTests(FileReader* reader);

// The file a write to `path` replaces: symbolic links followed (up to 40).
// False, with `error`, when the path cannot be resolved or names something
// other than a regular file or nothing.
bool ResolveWriteTarget(const std::string& path, std::string& target, std::string* error);

// A crash-safe replacement written in pieces: Open makes a unique temporary
// beside the resolved target; Commit flushes it to disk, renames it over the
// target and flushes the folder. Destroyed or aborted uncommitted, the
// temporary is removed and the target is untouched.
class AtomicFile {
public:
    AtomicFile() = default;
    ~AtomicFile() { Abort(); }
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // `failAfter`: the test hook's value for this write (see below).
    bool Open(const std::string& path, std::string* error = nullptr, long long failAfter = -2);
    bool Write(const void* data, size_t size, std::string* error = nullptr);
    bool Commit(std::string* error = nullptr);
    void Abort();
    bool IsOpen() const { return fd_ >= 0; }
    const std::string& target() const { return target_; }

private:
    int fd_ = -1;
    std::string target_, tmp_;
    long long written_ = 0;
    long long failAfter_ = -1;
};

// Crash-safe replace of a whole file (see AtomicFile). On failure the old file
// is left as it was and `error` says why.
bool WriteAtomic(const std::string& path, const void* data, size_t size, std::string* error = nullptr,
                 long long failAfter = -2);
inline bool WriteAtomic(const std::string& path, std::string_view text, std::string* error = nullptr) {
    return WriteAtomic(path, text.data(), text.size(), error);
}

// Keeps `path` aside as PATH + suffix, the older copies moving to
// PATH + suffix + ".1" ... (the `keep` newest are kept). With `bytes`, those
// bytes are written there instead and `path` stays. Returns the copy's name,
// or nullopt with `error`.
std::optional<std::string> KeepAside(const std::string& path, const std::string& suffix, int keep,
                                     const std::vector<std::uint8_t>* bytes = nullptr, std::string* error = nullptr);

// Creates the folder and its parents; true when it exists afterwards.
bool MakeDirs(const std::string& path);

// Test hook: when set, crash-safe writes fail after writing this many bytes of
// the temporary file (a simulated crash or full disk). -1 turns it off. A
// write takes the value in force when it is opened (-2 as an argument above),
// or the value its caller took earlier (a background write takes it when it
// is asked for).
void SetFailWriteAfterBytesForTests(long long bytes);
long long FailWriteAfterBytesForTests();

// An advisory lock on a file (flock), held while the object lives: one
// process per data folder.
class FolderLock {
public:
    FolderLock() = default;
    ~FolderLock() { Release(); }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    // False when another process holds it (`heldByOther` set) or the file
    // cannot be made (`error` says why).
    bool Acquire(const std::string& lockFile, bool& heldByOther, std::string* error = nullptr);
    void Release();
    bool Held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace engine::files
