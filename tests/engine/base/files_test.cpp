/*
 * Checks that file writes replace their target whole, that reads sort out odd paths, and that a
 * folder lock holds between processes. Each test works in its own TempDir and uses real links,
 * pipes, device nodes and child processes instead of fakes. Temporaries finds files left behind by
 * unfinished writes, which is how the tests tell that a write cleaned up after itself. The tests
 * rely on POSIX calls such as fork, mkfifo and mknod.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/base/background_writer.h"
#include "engine/base/files.h"
#include "temp_dir.h"

namespace fs = std::filesystem;
using engine::files::ReadResult;

namespace {

std::string Slurp(const std::string& path) { return engine::files::ReadText(path).value_or("<none>"); }
// The stream is a temporary that closes at the end of the statement, so the text is on its way to
// the file before the next line runs. This write is not atomic.
void Put(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::vector<std::string> Temporaries(const std::string& dir) {
    std::vector<std::string> out;
    // Looks at this folder only, not below it, so callers must pass the folder in which the
    // temporary would be made.
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find(".tmp") != std::string::npos) out.push_back(e.path().string());
    return out;
}

}  // namespace

TEST(CrashSafeWrite, ALinkIsWrittenThroughToItsTargetAndStaysALink) {
    test_support::TempDir dir;
    fs::create_directories(dir.File("real"));
    Put(dir.File("real/save.dat"), "old");
    // The order of the cases matters: chain.dat points to abs.dat, which the first round creates.
    // The relative target is resolved from the folder of the link, not from the working directory.
    struct Case {
        const char* name;
        std::string link, pointsTo;
    } cases[] = {
        {"absolute", dir.File("abs.dat"), dir.File("real/save.dat")},
        {"relative", dir.File("rel.dat"), "real/save.dat"},
        {"to a link", dir.File("chain.dat"), "abs.dat"},
    };
    for (const Case& c : cases) {
        fs::create_symlink(c.pointsTo, c.link);
        std::string error;
        ASSERT_TRUE(engine::files::WriteAtomic(c.link, std::string("new ") + c.name, &error)) << c.name << ": " << error;
        EXPECT_TRUE(fs::is_symlink(c.link)) << c.name;
        // The text differs in each round, so a match proves that this round's write arrived and
        // not an earlier one.
        EXPECT_EQ(Slurp(dir.File("real/save.dat")), std::string("new ") + c.name) << c.name;
        // The temporary belongs beside the real target, so that is the folder searched for
        // leftovers.
        EXPECT_TRUE(Temporaries(dir.File("real")).empty()) << c.name;
    }
    // A link to nothing yet makes its target.
    fs::create_symlink("real/later.dat", dir.File("dangling.dat"));
    ASSERT_TRUE(engine::files::WriteAtomic(dir.File("dangling.dat"), std::string("made")));
    EXPECT_EQ(Slurp(dir.File("real/later.dat")), "made");
    EXPECT_TRUE(fs::is_symlink(dir.File("dangling.dat")));
}

TEST(CrashSafeWrite, ADeviceAPipeOrAFolderIsRefusedAndLeftAsItIs) {
    test_support::TempDir dir;
    // Making a device node needs special rights on Linux; without them the assertion ends the test
    // here.
    ASSERT_EQ(::mknod(dir.File("null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);  // like /dev/null
    ASSERT_EQ(::mkfifo(dir.File("pipe").c_str(), 0644), 0);
    fs::create_directories(dir.File("folder"));
    fs::create_symlink("null", dir.File("link-to-device"));
    for (const char* name : {"null", "pipe", "folder", "link-to-device"}) {
        // symlink_status does not follow links, so for link-to-device it notes the link itself. A
        // write that replaced the link with a plain file would change this type.
        const auto before = fs::symlink_status(dir.File(name)).type();
        std::string error;
        EXPECT_FALSE(engine::files::WriteAtomic(dir.File(name), std::string("x"), &error)) << name;
        EXPECT_NE(error.find("not a regular file"), std::string::npos) << name << ": " << error;
        EXPECT_EQ(fs::symlink_status(dir.File(name)).type(), before) << name;
    }
    // stat follows the path to the node, confirming that it is still a character device and was
    // not swapped for a file.
    struct stat st {};
    ASSERT_EQ(::stat(dir.File("null").c_str(), &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    EXPECT_TRUE(Temporaries(dir.Path()).empty());
}

TEST(CrashSafeWrite, TwoWritesUnderWayUseTheirOwnTemporaries) {
    test_support::TempDir dir;
    engine::files::AtomicFile a, b;
    ASSERT_TRUE(a.Open(dir.File("data.dat")));
    ASSERT_TRUE(b.Open(dir.File("data.dat")));
    // The temporaries exist from Open on, before a byte is written, and two writers of the same
    // target must not share one.
    EXPECT_EQ(Temporaries(dir.Path()).size(), 2u);
    const std::string first(5000, 'a'), second(3000, 'b');
    ASSERT_TRUE(a.Write(first.data(), first.size()));
    ASSERT_TRUE(b.Write(second.data(), second.size()));
    // The commits run in the opposite order to the opens. The last commit wins, so the file ends
    // up with the 5000 letters of a, although b had already put its 3000 in place.
    ASSERT_TRUE(b.Commit());
    ASSERT_TRUE(a.Commit());
    EXPECT_EQ(Slurp(dir.File("data.dat")), first);  // whole, never a mix
    EXPECT_TRUE(Temporaries(dir.Path()).empty());
}

TEST(CrashSafeWrite, AKillDuringTheWorkersWriteLeavesTheOldOrTheNewFileWhole) {
    test_support::TempDir dir;
    const std::string path = dir.File("data.dat");
    // The two texts differ in both letter and length (1048576 and 1048593 bytes), so a cut or
    // mixed file matches neither.
    const std::string oldText(1 << 20, 'o'), newText((1 << 20) + 17, 'n');
    for (int round = 0; round < 12; ++round) {
        // Plain Put is fine here because the child of the round before has been killed and reaped,
        // so nobody else is writing.
        Put(path, oldText);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child never leaves this block: it loops until the kill, so it cannot run on into the
        // parent's checks. The writer is built after the fork, since threads of the parent do not
        // carry over into a child.
        if (child == 0) {
            // The save's own path: the background writer, until killed.
            engine::files::BackgroundWriter writer;
            std::vector<std::uint8_t> bytes;
            for (;;) {
                // Submit empties the vector, so it has to be filled again for each write.
                bytes.assign(newText.begin(), newText.end());
                writer.Submit(path, bytes);
                writer.WaitIdle();
            }
        }
        // The delay grows from 300 microseconds in round 0 to 8000 in round 11, so the kills land
        // at different stages of the child's work.
        std::this_thread::sleep_for(std::chrono::microseconds(300 + 700 * round));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        const std::string now = Slurp(path);
        EXPECT_TRUE(now == oldText || now == newText) << "round " << round << ": " << now.size() << " bytes";
        // SIGKILL gives the child no chance to tidy up, so leftovers are expected here and are
        // removed before the next round.
        for (const std::string& tmp : Temporaries(dir.Path())) fs::remove(tmp);  // a killed writer's leftovers
    }
}

// KeepAside moves the file to the name with the suffix and shifts older copies to .1 and .2. With
// a limit of 3, the fourth call pushes out "1" and leaves "4", "3" and "2", newest first.
TEST(CrashSafeWrite, KeepAsideRotatesTheNewestCopies) {
    test_support::TempDir dir;
    const std::string path = dir.File("prefs.json");
    for (char n = '1'; n <= '4'; ++n) {
        Put(path, std::string(1, n));
        ASSERT_TRUE(engine::files::KeepAside(path, ".damaged", 3));
    }
    EXPECT_EQ(Slurp(path + ".damaged"), "4");
    EXPECT_EQ(Slurp(path + ".damaged.1"), "3");
    EXPECT_EQ(Slurp(path + ".damaged.2"), "2");
    EXPECT_FALSE(fs::exists(path + ".damaged.3"));
    EXPECT_FALSE(fs::exists(path));
    // With bytes: a copy, and the file stays.
    Put(path, "live");
    const std::vector<std::uint8_t> bytes{'c', 'o', 'p', 'y'};
    // Given bytes, KeepAside stores those instead of moving the file, so a caller can save what it
    // read while the original stays in use.
    ASSERT_TRUE(engine::files::KeepAside(path, ".newer", 3, &bytes));
    EXPECT_EQ(Slurp(path + ".newer"), "copy");
    EXPECT_EQ(Slurp(path), "live");
}

TEST(FileRead, TellsMissingFromRefusedAndKeepsToItsLimit) {
    test_support::TempDir dir;
    Put(dir.File("small"), "12345");
    fs::create_directories(dir.File("folder"));
    ASSERT_EQ(::mkfifo(dir.File("pipe").c_str(), 0644), 0);
    {
        std::ofstream big(dir.File("sparse"));
        big.close();
        // The file claims 100 MiB against the limit of 64 MiB set below, so TooLarge can be tested
        // without filling the disk.
        fs::resize_file(dir.File("sparse"), 100 << 20);  // sparse: no disk used
    }
    engine::files::ReadOptions limit;
    limit.maxBytes = 64 << 20;
    struct Case {
        const char* name;
        ReadResult::Status status;
    } cases[] = {
        {"small", ReadResult::Status::Ok},
        {"absent", ReadResult::Status::Missing},
        {"folder", ReadResult::Status::NotRegular},
        {"pipe", ReadResult::Status::NotRegular},
        {"sparse", ReadResult::Status::TooLarge},
    };
    // Nobody has the pipe open for writing, so a read that opened it in the ordinary blocking way
    // would hang here. It has to be refused as not regular.
    for (const Case& c : cases) EXPECT_EQ(engine::files::Read(dir.File(c.name), limit).status, c.status) << c.name;
    EXPECT_EQ(engine::files::Read(dir.File("small")).bytes.size(), 5u);
    // "small" is a file and not a folder, so nothing can exist below it; the caller sees that as
    // Missing and not as an error of its own kind.
    EXPECT_EQ(engine::files::Read(dir.File("small/below")).status, ReadResult::Status::Missing);  // below a file

    // An endless pipe, when pipes are allowed, stops at the limit.
    limit.regularOnly = false;
    limit.maxBytes = 1 << 20;
    // Opening a pipe for writing blocks until a reader opens it, so the thread waits for the Read
    // below. When the reader closes its end, write fails and the loop ends. SIGPIPE must be
    // ignored by then, or it would kill the whole test program.
    std::thread writer([&] {
        int fd = ::open(dir.File("pipe").c_str(), O_WRONLY);
        std::vector<char> block(65536, 'z');
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        ::close(fd);
    });
    ::signal(SIGPIPE, SIG_IGN);
    const ReadResult endless = engine::files::Read(dir.File("pipe"), limit);
    // The join returns only if Read has closed the pipe on reaching its limit; otherwise the
    // writer would stay blocked in write.
    writer.join();
    EXPECT_EQ(endless.status, ReadResult::Status::TooLarge);
    // Nothing is handed back of an oversized read, so a caller cannot mistake the first part for
    // the whole.
    EXPECT_TRUE(endless.bytes.empty());
}

TEST(FolderLock, OneHolderAtATimeAcrossProcesses) {
    test_support::TempDir dir;
    const std::string lockFile = dir.File("sprout.lock");
    engine::files::FolderLock held;
    bool other = false;
    ASSERT_TRUE(held.Acquire(lockFile, other));

    // Tries the lock from a child process and returns its exit code: 0 for acquired, 1 for held by
    // another, 2 for some other failure. The child leaves through _exit, which runs no
    // destructors, so its copy of dir cannot delete the folder the parent still uses.
    auto childCanLock = [&] {
        const pid_t child = ::fork();
        if (child == 0) {
            engine::files::FolderLock mine;
            bool heldByOther = false;
            const bool got = mine.Acquire(lockFile, heldByOther);
            ::_exit(got ? 0 : heldByOther ? 1 : 2);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return WEXITSTATUS(status);
    };
    EXPECT_EQ(childCanLock(), 1);  // refused: held by another
    held.Release();
    // The child's lock ended with its process, and the parent had let go before, so nothing stands
    // in the way.
    EXPECT_EQ(childCanLock(), 0);
}
