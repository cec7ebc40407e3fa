/*
 * Gives each test its own empty folder and a game that can be stopped and started on it. Tests
 * call Put() to lay down a file, Boot() to run a new manager over it, and OnDisk() or Bytes() to
 * see what was written. Stderr is switched off and messages are searched in the log capture
 * instead. The log threshold, stderr switch, folder override and write fault are process-wide, so
 * the destructor sets them again for the next test.
 */
#pragma once
// A save manager in a fresh data folder, restartable like the game.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "diagnostics/logging/debug_plus.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/runtime/runtime.h"
#include "persistence/save/nrbf_codec.h"
#include "persistence/save/read_write_save_manager.h"

namespace persistence::save::test {

namespace fs = std::filesystem;

struct SaveFixture : ::testing::Test {
    fs::path dir;
    std::unique_ptr<engine::Runtime> rt;
    engine::LogCapture log;

    SaveFixture() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() /
              ("sprout_save_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        engine::log::SetStderrEnabled(false);
        diagnostics::logging::DebugPlus::SetLogType(diagnostics::logging::LogTypeGame::All);
    }
    ~SaveFixture() override {
        // Members are destroyed in reverse order, so without this reset the log capture would be
        // gone before the runtime.
        rt.reset();
        engine::files::SetFailWriteAfterBytesForTests(-1);
        ReadWriteSaveManager::SetDataFolderOverride(std::nullopt);
        diagnostics::logging::DebugPlus::SetLogType(diagnostics::logging::LogTypeGame::Gameplay);
        engine::log::SetStderrEnabled(true);
        // With an error code, remove_all does not throw on a filesystem error; an exception
        // leaving a destructor would end the test program.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // Starts the game anew: a new runtime and a save manager created in it.
    ReadWriteSaveManager* Boot() {
        // The old runtime has to go first: assigning the make_unique result alone would build the
        // new one while the old still lived.
        rt.reset();
        engine::RuntimeOptions o;
        o.userDir = dir.string();
        rt = std::make_unique<engine::Runtime>(o);
        rt->CreateScene("Managers");
        return engine::GameObject::Create("ReadWriteSaveManager")->AddComponent<ReadWriteSaveManager>();
    }

    std::string File() const { return (dir / "data.dat").string(); }
    // What is on disk once the writes asked for have landed.
    std::vector<std::uint8_t> Bytes() const {
        if (ReadWriteSaveManager* store = ReadWriteSaveManager::Instance()) store->Flush();
        return engine::files::ReadBytes(File()).value_or(std::vector<std::uint8_t>{});
    }
    // A failed assertion leaves only this function, so the calling test runs on.
    void Put(const std::vector<std::uint8_t>& bytes) const {
        ASSERT_TRUE(engine::files::WriteAtomic(File(), bytes.data(), bytes.size()));
    }
    DataContainer OnDisk() const {
        ReadResult r = ReadContainer(Bytes());
        EXPECT_TRUE(r.ok()) << r.error;
        return r.container.value_or(DataContainer{});
    }
    std::string Quoted(const std::string& s) const { return "\"" + s + "\""; }
    // Long lines reach the log broken into lines; compare them whole.
    bool Logged(std::string_view text) const {
        for (const auto& e : log.Entries()) {
            std::string whole = e.text;
            // Newlines are dropped from the entry only, so a text that contains one can never
            // match.
            std::erase(whole, '\n');
            if (whole.find(text) != std::string::npos) return true;
        }
        return false;
    }
};

inline DataContainer Sample(std::int32_t version) {
    DataContainer c;
    c.version = version;
    c.count = 77;
    c.bools->push_back(DataBool{"saved", true});
    c.ints->push_back(DataInt{"hearts", 12});
    c.floats->push_back(DataFloat{"speedrun_timer", 62.25f});
    c.strings->push_back(DataString{"player_name", "Sprout"});
    return c;
}

}  // namespace persistence::save::test
