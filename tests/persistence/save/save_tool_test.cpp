/*
 * Runs the save command line tool inside the test process and checks its exit code, its two output
 * streams and the files it leaves. Each test works in its own temporary folder, and the expected
 * results come from fixture files. Dumping is compared as text and building is compared byte for
 * byte. The failure cases fix the contract for callers: code 2 for wrong usage, code 1 for a file
 * or its content, and one line on the error stream.
 */
#include "persistence/save/save_tool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "nrbf_stream.h"

namespace persistence::save {
namespace {

namespace fs = std::filesystem;

struct ToolRun {
    int code;
    std::string out, err;
};

ToolRun RunTool(std::vector<std::string> args) {
    std::ostringstream out, err;
    const int code = RunSaveTool(args, out, err);
    return {code, out.str(), err.str()};
}

class SaveToolTest : public testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("sprout_save_tool_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run that ended before TearDown may have left under the same name.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Write(const std::string& name, const std::string& content) {
        const std::string path = (dir_ / name).string();
        // Binary mode keeps line ends as given. The temporary stream closes at the end of this
        // statement, so the file is complete before its path is returned.
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    fs::path dir_;
};

// The first newline must also be the last character, so an empty text, a missing line end and a
// second line all fail.
bool OneLine(const std::string& s) { return !s.empty() && s.find('\n') == s.size() - 1; }

TEST_F(SaveToolTest, DumpPrintsTheTextForm) {
    // The path is relative, so the test has to run from the folder that contains tests.
    const ToolRun r = RunTool({"save", "dump", "tests/fixtures/nrbf/typical.dat"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, test::LoadFixtureText("typical.expected"));
    EXPECT_EQ(r.err, "");
}

TEST_F(SaveToolTest, BuildWritesTheSameBytesTheSerializerWrote) {
    const std::string text = Write("small.txt", test::LoadFixtureText("small.expected"));
    const std::string out = (dir_ / "small.dat").string();
    const ToolRun r = RunTool({"save", "build", text, out});
    ASSERT_EQ(r.code, 0) << r.err;
    std::ifstream in(out, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(bytes, test::LoadFixture("small.dat"));
    // No file with the added .tmp ending may stay beside the output after a successful build.
    EXPECT_FALSE(fs::exists(out + ".tmp"));
}

TEST_F(SaveToolTest, FailuresGiveOneLineAndANonZeroCode) {
    const auto small = test::LoadFixture("small.dat");
    // Cutting at 300 bytes leaves only bytes 297 to 299 of a four-byte array id, which is why the
    // expected message names offset 297.
    const std::string damaged = Write("damaged.dat", std::string(small.begin(), small.begin() + 300));
    const std::string badText = Write("bad.txt", "version 1\ncount x\n");
    const std::string goodText = Write("good.txt", test::LoadFixtureText("empty_v1.expected"));
    struct Case {
        std::vector<std::string> args;
        int code;
        const char* fragment;
    };
    const Case cases[] = {
        {{}, 2, "usage: save dump FILE | save build TEXT OUT"},
        {{"save"}, 2, "usage"},
        {{"save", "dump"}, 2, "usage"},
        {{"save", "dump", "a", "b"}, 2, "usage"},
        {{"save", "frob", "a"}, 2, "usage"},
        {{"load", "dump", "a"}, 2, "usage"},
        {{"save", "dump", (dir_ / "missing.dat").string()}, 1, "cannot read"},
        {{"save", "dump", dir_.string()}, 1, "cannot read"},
        {{"save", "dump", damaged}, 1, "is not a valid save file: offset 297: file ends inside an array id"},
        {{"save", "build", (dir_ / "missing.txt").string(), (dir_ / "o.dat").string()}, 1, "cannot read"},
        {{"save", "build", badText, (dir_ / "o.dat").string()}, 1, "line 2: count must be a 32-bit integer"},
        {{"save", "build", goodText, (dir_ / "no" / "such" / "dir.dat").string()}, 1, "cannot write"},
    };
    for (const Case& k : cases) {
        const ToolRun r = RunTool(k.args);
        EXPECT_EQ(r.code, k.code) << r.err;
        EXPECT_TRUE(OneLine(r.err)) << r.err;
        EXPECT_NE(r.err.find(k.fragment), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
    // Two of the failing builds named this output; neither an absent nor an invalid text may leave
    // a file there.
    EXPECT_FALSE(fs::exists(dir_ / "o.dat"));
}

}  // namespace
}  // namespace persistence::save
