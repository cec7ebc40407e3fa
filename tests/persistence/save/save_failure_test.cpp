#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "core/seams/persistence_save.h"
#include "expect_logged_errors.h"
#include "save_fixture.h"

using namespace persistence::save;
using namespace persistence::save::test;

namespace {

std::vector<std::uint8_t> WrongRootClass() {
    // The same graph with the root's class renamed: a class the reader does not know.
    std::vector<std::uint8_t> bytes = WriteContainer(Sample(1));
    const std::string from = "DataContainer", to = "DataContainez";
    auto it = std::search(bytes.begin(), bytes.end(), from.begin(), from.end());
    EXPECT_NE(it, bytes.end());
    std::copy(to.begin(), to.end(), it);
    return bytes;
}

}  // namespace

TEST_F(SaveFixture, DamagedFilesAreKeptAsideAndReplacedByAnEmptyStore) {
    const std::vector<std::uint8_t> good = WriteContainer(Sample(1));
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"zero length", {}},
        {"truncated", std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<long>(good.size() / 2))},
        {"wrong root class", WrongRootClass()},
        {"not a save at all", {'h', 'e', 'l', 'l', 'o'}},
    };
    for (const Case& c : cases) {
        fs::remove(File() + ".damaged");
        Put(c.bytes);
        log.Clear();
        ReadWriteSaveManager* store = Boot();
        EXPECT_TRUE(log.Contains("Save file was messed with, wiping it to prevent crashes...")) << c.name;
        EXPECT_EQ(engine::files::ReadBytes(File() + ".damaged").value_or(std::vector<std::uint8_t>{1, 2, 3}), c.bytes)
            << c.name;
        DataContainer disk = OnDisk();
        EXPECT_EQ(disk.version, 1) << c.name;
        EXPECT_TRUE(disk.bools->empty() && disk.ints->empty() && disk.floats->empty() && disk.strings->empty());
        EXPECT_TRUE(store->Ints().empty()) << c.name;
        EXPECT_TRUE(log.Contains("Loaded save file at")) << c.name;  // the wipe reads back what it wrote
    }
}

TEST_F(SaveFixture, TheThreeNewestDamagedCopiesAreKept) {
    for (std::uint8_t n = 1; n <= 4; ++n) {
        Put({n});
        Boot();
    }
    EXPECT_EQ(engine::files::ReadBytes(File() + ".damaged"), (std::vector<std::uint8_t>{4}));
    EXPECT_EQ(engine::files::ReadBytes(File() + ".damaged.1"), (std::vector<std::uint8_t>{3}));
    EXPECT_EQ(engine::files::ReadBytes(File() + ".damaged.2"), (std::vector<std::uint8_t>{2}));
    EXPECT_FALSE(fs::exists(File() + ".damaged.3"));
}

TEST_F(SaveFixture, ACrashMidWriteKeepsTheOldSave) {
    test_support::ExpectLoggedErrors expectErrors;
    ReadWriteSaveManager* store = Boot();
    store->SetData("hearts", 12, true);
    const auto saved = Bytes();
    const std::int32_t count = store->dataContainer.count;
    int writes = 0;
    store->OnWrite.Add([&] { ++writes; });
    rt->Frames(10);

    engine::files::SetFailWriteAfterBytesForTests(20);
    log.Clear();
    store->SetData("hearts", 16, true);
    engine::files::SetFailWriteAfterBytesForTests(-1);  // the write asked for above keeps its fault

    EXPECT_EQ(Bytes(), saved);
    EXPECT_FALSE(fs::exists(File() + ".tmp"));
    EXPECT_EQ(writes, 0);
    EXPECT_EQ(store->dataContainer.count, count);
    EXPECT_FALSE(log.Contains("Wrote save file"));
    bool errorLogged = false;
    for (const auto& e : log.Entries())
        errorLogged |= e.level == engine::LogLevel::Error && e.text.find("Could not write the save file") != std::string::npos;
    EXPECT_TRUE(errorLogged);

    // The value is still in memory and goes out with the next write that works.
    store->Write(false);
    store->Flush();
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(Boot()->GetData("hearts", 0, false), 16);
}

TEST_F(SaveFixture, AFailedAutosaveKeepsItsHold) {
    test_support::ExpectLoggedErrors expectErrors;
    ReadWriteSaveManager* store = Boot();
    engine::files::SetFailWriteAfterBytesForTests(0);
    store->Write(true);
    engine::files::SetFailWriteAfterBytesForTests(-1);
    log.Clear();
    store->Write(true);  // within 30 s of the failed try: held, so a failing disk is not hammered
    EXPECT_FALSE(log.Contains("Wrote save file"));
    store->Write(false);
    store->Flush();
    EXPECT_TRUE(log.Contains("Wrote save file"));
}

TEST_F(SaveFixture, AFolderThatCannotBeWrittenLogsAndPlaysOnInMemory) {
    test_support::ExpectLoggedErrors expectErrors;
    // A data folder below a plain file can never be created or written (also for root).
    { std::ofstream(dir / "blocker") << "x"; }
    ReadWriteSaveManager::SetDataFolderOverride((dir / "blocker" / "save").string());
    ReadWriteSaveManager* store = Boot();
    EXPECT_TRUE(log.Contains("Could not find a save file"));
    EXPECT_TRUE(log.Contains("Could not write the save file"));
    EXPECT_FALSE(log.Contains("Wrote save file"));
    store->SetData("hearts", 8, true);
    EXPECT_EQ(store->GetData("hearts", 0, false), 8);
    store->Wipe();  // must not go round Read and Wipe
    EXPECT_TRUE(store->Ints().empty());
}

TEST_F(SaveFixture, ADamagedFileThatCanNeitherMoveNorBeReplacedEndsTheWipe) {
    test_support::ExpectLoggedErrors expectErrors;
    Put({0xde, 0xad});
    // Every copy slot is a non-empty folder, so nothing can be moved; and every write fails.
    for (const char* suffix : {".damaged", ".damaged.1", ".damaged.2"}) {
        fs::create_directories(File() + suffix + "/keep");
    }
    engine::files::SetFailWriteAfterBytesForTests(0);
    ReadWriteSaveManager* store = Boot();
    engine::files::SetFailWriteAfterBytesForTests(-1);
    EXPECT_EQ(log.Count("Save file was messed with"), 1u);
    EXPECT_TRUE(log.Contains("Could not keep the damaged save file"));
    EXPECT_EQ(Bytes(), (std::vector<std::uint8_t>{0xde, 0xad}));  // untouched
    EXPECT_TRUE(store->Ints().empty());
}

TEST_F(SaveFixture, ASecondManagerDoesNoCreationWork) {
    ReadWriteSaveManager* store = Boot();
    store->SetData("hearts", 12, true);
    const auto saved = Bytes();
    // A stray copy of the managers' scene, with a setting that would wipe everything.
    log.Clear();
    auto* go = engine::GameObject::Create("ReadWriteSaveManager");
    go->SetActive(false);
    go->AddComponent<ReadWriteSaveManager>()->version = 99;
    go->SetActive(true);
    rt->Frames(2);
    EXPECT_EQ(Bytes(), saved);
    EXPECT_EQ(go->GetComponent<ReadWriteSaveManager>(), nullptr);  // removed; the object stays
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_EQ(ReadWriteSaveManager::Instance(), store);
    EXPECT_EQ(core::base::Seam<core::seams::SaveStore>::Get(), store);
    EXPECT_EQ(store->GetData("hearts", 0, false), 12);
}

TEST_F(SaveFixture, WithoutADataFolderTheStoreLivesInMemory) {
    rt.reset();
    rt = std::make_unique<engine::Runtime>();  // no data folder
    rt->CreateScene("Managers");
    auto* store = engine::GameObject::Create("ReadWriteSaveManager")->AddComponent<ReadWriteSaveManager>();
    EXPECT_TRUE(store->path.empty());
    int writes = 0;
    store->OnWrite.Add([&] { ++writes; });
    store->SetData("hearts", 3, true);
    store->Flush();
    EXPECT_EQ(writes, 0);  // nothing was written, so nothing may say it was
    EXPECT_EQ(store->GetData("hearts", 0, false), 3);
    EXPECT_FALSE(fs::exists("/data.dat"));
}
