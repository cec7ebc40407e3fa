/*
 * Reads and replaces files through POSIX calls, and locks a file against other processes. Read
 * goes through g_reader when a test has set one, and otherwise through RealReader, which sorts
 * failures into statuses. Writes pass through AtomicFile in the order Open, Write, Commit: data
 * goes to a temporary beside the resolved target, and a rename puts it in place. A failed step
 * aborts and removes the temporary, so the caller must start again with Open.
 */
#include "engine/base/files.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine::files {
namespace {
// Atomic because a background writer's thread may open files while another thread sets the hook.
// -1 means no simulated failure.
std::atomic<long long> g_failAfter{-1};
std::atomic<unsigned> g_tmpSerial{0};
FileReader* g_reader = nullptr;

// The default err is read from errno at the moment of the call, so call this before any cleanup
// such as close or unlink that could change it.
void setError(std::string* error, const std::string& what, int err = errno) {
    if (error) *error = what + ": " + std::strerror(err);
}

// "a/b" gives "a", "/b" gives "/" and a bare "b" gives ".", so the result can always be opened as
// a folder or joined with a name.
std::string DirOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

class RealReader : public FileReader {
public:
    ReadResult Read(const std::string& path, const ReadOptions& options) override {
        ReadResult r;
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0) {
            // ENOTDIR means a parent in the path is not a folder, so nothing can exist there and
            // it counts as missing too.
            r.status = errno == ENOENT || errno == ENOTDIR ? ReadResult::Status::Missing : ReadResult::Status::Failed;
            setError(&r.error, "cannot look at \"" + path + "\"");
            return r;
        }
        const bool regular = S_ISREG(st.st_mode);
        // Folders are refused even with regularOnly off, which lets through only things such as
        // pipes and devices.
        if (!regular && (options.regularOnly || S_ISDIR(st.st_mode))) {
            r.status = ReadResult::Status::NotRegular;
            r.error = "\"" + path + "\" is not a regular file";
            return r;
        }
        if (regular && static_cast<std::uint64_t>(st.st_size) > options.maxBytes) {
            r.status = ReadResult::Status::TooLarge;
            r.error = "\"" + path + "\" is larger than " + std::to_string(options.maxBytes) + " bytes";
            return r;
        }
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        // The status is still its default, Failed, here and in the read error below, so only the
        // text needs setting.
        if (fd < 0) {
            setError(&r.error, "cannot open \"" + path + "\"");
            return r;
        }
        if (regular) r.bytes.reserve(static_cast<size_t>(st.st_size));
        std::uint8_t buf[65536];
        for (;;) {
            ssize_t n = ::read(fd, buf, sizeof buf);
            if (n < 0) {
                if (errno == EINTR) continue;
                setError(&r.error, "cannot read \"" + path + "\"");
                ::close(fd);
                r.bytes.clear();
                return r;
            }
            if (n == 0) break;
            // Checked again while reading because a pipe reports no useful size and a file can
            // grow after the stat. With a limit of 100 and 90 bytes held, a block of 20 is
            // refused, and the partial bytes are discarded.
            if (r.bytes.size() + static_cast<size_t>(n) > options.maxBytes) {
                ::close(fd);
                r.bytes.clear();
                r.status = ReadResult::Status::TooLarge;
                r.error = "\"" + path + "\" is larger than " + std::to_string(options.maxBytes) + " bytes";
                return r;
            }
            r.bytes.insert(r.bytes.end(), buf, buf + n);
        }
        ::close(fd);
        r.status = ReadResult::Status::Ok;
        return r;
    }
};

RealReader& realReader() {
    static RealReader reader;
    return reader;
}
}  // namespace

// stat follows links, so a link to a regular file counts, while a folder or a dangling link does
// not.
bool Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Opens the file directly, so a reader set for tests has no effect here or in ReadText.
std::optional<std::vector<std::uint8_t>> ReadBytes(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    std::vector<std::uint8_t> out;
    std::uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
    // fread returns 0 both at the end and on an error; ferror tells them apart, so a partly read
    // file is not returned as whole.
    bool bad = std::ferror(f) != 0;
    std::fclose(f);
    if (bad) return std::nullopt;
    return out;
}

std::optional<std::string> ReadText(const std::string& path) {
    auto bytes = ReadBytes(path);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

ReadResult Read(const std::string& path, const ReadOptions& options) {
    return (g_reader ? *g_reader : static_cast<FileReader&>(realReader())).Read(path, options);
}
FileReader& SystemReader() { return realReader(); }
void SetReaderForTests(FileReader* reader) { g_reader = reader; }

bool ResolveWriteTarget(const std::string& path, std::string& target, std::string* error) {
    std::string at = path;
    // Looks at up to 41 names, which allows 40 links; a longer chain is reported as a loop.
    for (int hops = 0; hops <= 40; ++hops) {
        struct stat st {};
        // lstat looks at the link itself, so each hop is visible. A dangling link ends here as
        // well, and the write then creates the file it points to.
        if (::lstat(at.c_str(), &st) != 0) {
            if (errno != ENOENT) {
                setError(error, "cannot look at \"" + at + "\"");
                return false;
            }
            target = at;  // nothing there yet: a new file
            return true;
        }
        if (S_ISREG(st.st_mode)) {
            target = at;
            return true;
        }
        if (!S_ISLNK(st.st_mode)) {
            if (error) *error = "\"" + at + "\" is not a regular file; it is left as it is";
            return false;
        }
        char buf[PATH_MAX];
        const ssize_t n = ::readlink(at.c_str(), buf, sizeof buf - 1);
        if (n < 0) {
            setError(error, "cannot follow the link \"" + at + "\"");
            return false;
        }
        // readlink adds no terminating zero, so the length must come from n.
        std::string next(buf, static_cast<size_t>(n));
        // A relative link counts from the folder that holds it: "/data/save" pointing to "slot1"
        // leads to "/data/slot1".
        at = next.starts_with('/') ? next : DirOf(at) + "/" + next;
    }
    if (error) *error = "\"" + path + "\" is a loop of symbolic links";
    return false;
}

bool AtomicFile::Open(const std::string& path, std::string* error, long long failAfter) {
    // Drops any unfinished write first, so reusing the object leaks neither its descriptor nor its
    // temporary.
    Abort();
    if (!ResolveWriteTarget(path, target_, error)) return false;
    failAfter_ = failAfter == -2 ? g_failAfter.load() : failAfter;
    written_ = 0;
    // Unique per process and write, so two copies of the game (or two writes
    // under way) never write into one temporary.
    for (int attempt = 0; attempt < 100; ++attempt) {
        tmp_ = target_ + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(g_tmpSerial.fetch_add(1));
        // O_EXCL makes the open fail if the name exists, so a leftover temporary is never
        // overwritten. Only that failure is retried, with a new serial.
        fd_ = ::open(tmp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd_ >= 0 || errno != EEXIST) break;
    }
    if (fd_ < 0) {
        setError(error, "cannot create " + tmp_);
        // Abort unlinks whatever tmp_ names, and here that could be a file this object did not
        // create.
        tmp_.clear();
        return false;
    }
    return true;
}

bool AtomicFile::Write(const void* data, size_t size, std::string* error) {
    if (fd_ < 0) {
        if (error) *error = "the file is not open";
        return false;
    }
    const auto* p = static_cast<const std::uint8_t*>(data);
    size_t left = size;
    bool simulatedFull = false;
    // With a limit of 10, 8 bytes already written and 5 more asked for, 2 are written before the
    // call fails as if the disk were full.
    if (failAfter_ >= 0 && written_ + static_cast<long long>(size) > failAfter_) {
        left = static_cast<size_t>(std::max(0LL, failAfter_ - written_));
        simulatedFull = true;
    }
    while (left > 0) {
        ssize_t w = ::write(fd_, p, left);
        if (w < 0) {
            if (errno == EINTR) continue;
            setError(error, "cannot write " + tmp_);
            Abort();
            return false;
        }
        // write may accept fewer bytes than asked, so the loop carries on from where it stopped.
        p += w;
        left -= static_cast<size_t>(w);
        written_ += w;
    }
    if (simulatedFull) {
        setError(error, "cannot write " + tmp_, ENOSPC);
        Abort();
        return false;
    }
    return true;
}

bool AtomicFile::Commit(std::string* error) {
    if (fd_ < 0) {
        if (error) *error = "the file is not open";
        return false;
    }
    // The data must reach the disk before the rename; otherwise a crash could leave the target's
    // name on incomplete contents.
    if (::fsync(fd_) != 0) {
        setError(error, "cannot flush " + tmp_);
        Abort();
        return false;
    }
    ::close(fd_);
    // Cleared right after closing, so a later Abort cannot close a descriptor number that has
    // since been reused.
    fd_ = -1;
    if (::rename(tmp_.c_str(), target_.c_str()) != 0) {
        setError(error, "cannot replace " + target_);
        ::unlink(tmp_.c_str());
        tmp_.clear();
        return false;
    }
    tmp_.clear();
    // Flushing the folder makes the rename itself last through a crash. Its failure is not
    // reported, because the target has already been replaced by then.
    int dfd = ::open(DirOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

// Can be called repeatedly: after a Commit both fd_ and tmp_ are empty, so the destructor's call
// does nothing.
void AtomicFile::Abort() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!tmp_.empty()) ::unlink(tmp_.c_str());
    tmp_.clear();
}

bool WriteAtomic(const std::string& path, const void* data, size_t size, std::string* error, long long failAfter) {
    // On failure f's destructor removes any temporary that is left.
    AtomicFile f;
    return f.Open(path, error, failAfter) && f.Write(data, size, error) && f.Commit(error);
}

std::optional<std::string> KeepAside(const std::string& path, const std::string& suffix, int keep,
                                     const std::vector<std::uint8_t>* bytes, std::string* error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    auto copyName = [&](int n) { return path + suffix + (n == 0 ? std::string() : "." + std::to_string(n)); };
    // The newest copy is PATH+suffix, older ones .1, .2 ...
    if (keep < 1) keep = 1;
    // With keep 3, ".2" is removed, ".1" becomes ".2" and the plain copy becomes ".1". Going from
    // oldest to newest frees each name before it is needed. Errors in this shuffle are ignored;
    // only the final write or rename decides the result.
    fs::remove(copyName(keep - 1), ec);
    for (int n = keep - 2; n >= 0; --n)
        if (fs::exists(fs::symlink_status(copyName(n), ec))) fs::rename(copyName(n), copyName(n + 1), ec);
    if (bytes) {
        if (!WriteAtomic(copyName(0), bytes->data(), bytes->size(), error)) return std::nullopt;
        return copyName(0);
    }
    std::error_code moved;
    fs::rename(path, copyName(0), moved);
    if (moved) {
        if (error) *error = moved.message();
        return std::nullopt;
    }
    return copyName(0);
}

bool MakeDirs(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // create_directories returns false when the folder already exists, so the answer comes from
    // checking the path afterwards.
    return std::filesystem::is_directory(path, ec);
}

void SetFailWriteAfterBytesForTests(long long bytes) { g_failAfter = bytes; }
long long FailWriteAfterBytesForTests() { return g_failAfter.load(); }

bool FolderLock::Acquire(const std::string& lockFile, bool& heldByOther, std::string* error) {
    Release();
    heldByOther = false;
    int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        setError(error, "cannot open \"" + lockFile + "\"");
        return false;
    }
    // LOCK_NB returns at once instead of waiting for the holder. EWOULDBLOCK means the lock is
    // taken; other errors leave heldByOther false.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        heldByOther = errno == EWOULDBLOCK;
        setError(error, "cannot lock \"" + lockFile + "\"");
        ::close(fd);
        return false;
    }
    // Stored only once the lock is held, so Held() does not report a file that was merely opened.
    fd_ = fd;
    return true;
}

// Ends the lock but leaves the lock file on disk, where the next Acquire opens it again.
void FolderLock::Release() {
    if (fd_ < 0) return;
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
}

}  // namespace engine::files
