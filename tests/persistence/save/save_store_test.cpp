/*
 * Runs the save manager against real files and checks what it returns, what it logs and what lands
 * on disk. Most tests boot a store, change it through SetData or GetData, ask for a write, then
 * read the file back or boot again to see what a restart finds. A write is reported only after it
 * has landed, so checks on the log, the OnWrite count or the counter need a Flush, a frame or an
 * OnDisk() call first. Tests that need a special starting file put it in place before Boot().
 */
#include <gtest/gtest.h>

#include "core/seams/persistence_save.h"
#include "save_fixture.h"

using namespace persistence::save;
using namespace persistence::save::test;

TEST_F(SaveFixture, FirstStartCreatesAnEmptyFileAtOnce) {
    ReadWriteSaveManager* store = Boot();
    EXPECT_EQ(store->path, File());
    EXPECT_TRUE(Logged("Could not find a save file at " + Quoted(File()) + ", creating one..."));
    EXPECT_TRUE(Logged("Wrote save file to " + Quoted(File()) + "."));
    DataContainer disk = OnDisk();
    EXPECT_EQ(disk.version, 1);
    EXPECT_EQ(disk.count, 0);  // created before the first frame
    EXPECT_TRUE(disk.bools->empty() && disk.ints->empty() && disk.floats->empty() && disk.strings->empty());
    EXPECT_EQ(ReadWriteSaveManager::Instance(), store);
    // Code that knows only the seam must reach the same object as Instance(), or two stores could
    // hold different data.
    EXPECT_EQ(core::base::Seam<core::seams::SaveStore>::Get(), store);
}

TEST_F(SaveFixture, GettersFallBackAndOptionallyStoreTheFallback) {
    ReadWriteSaveManager* store = Boot();
    const auto before = Bytes();
    EXPECT_EQ(store->GetData("coins", 5, false), 5);
    EXPECT_TRUE(store->Ints().empty());
    // A fallback that is not stored must leave both the list and the file as they were.
    EXPECT_EQ(Bytes(), before);

    log.Clear();
    EXPECT_EQ(store->GetData("coins", 5, true), 5);
    ASSERT_EQ(store->Ints().size(), 1u);
    EXPECT_TRUE(log.Contains("Added int data value \"coins\" with a value of \"5\"."));
    store->Flush();  // the line follows once the write has landed
    EXPECT_TRUE(log.Contains("Wrote save file to"));
    ASSERT_EQ(OnDisk().ints->size(), 1u);
    EXPECT_EQ(*OnDisk().ints->at(0), (DataInt{"coins", 5}));
    // The stored 5 wins over the new fallback 9, even though saving is asked for.
    EXPECT_EQ(store->GetData("coins", 9, true), 5);  // present now: no write
    EXPECT_EQ(store->GetData("missing", false, false), false);
    EXPECT_EQ(store->GetData("missing", 1.5f, false), 1.5f);
    EXPECT_EQ(store->GetData("missing", "fallback", false), "fallback");
}

TEST_F(SaveFixture, KindsAreIndependentAndMessagesAreExact) {
    ReadWriteSaveManager* store = Boot();
    const auto before = Bytes();
    // Boot() logs lines of its own; they are cleared so that the entries below match the expected
    // list one to one.
    log.Clear();
    store->SetData("door", true, false);
    store->SetData("door", 3, false);
    store->SetData("door", false, false);
    store->SetData("speed", 62.25f, false);
    store->SetData("speed", 0.1f, false);
    store->SetData("name", "Sprout", false);
    store->SetData("name", std::string("Pip"), false);
    EXPECT_EQ(store->GetData("door", true, false), false);
    // The int 3 is still there after the bool of the same name was set to False, so a name is
    // unique only within its kind.
    EXPECT_EQ(store->GetData("door", 0, false), 3);
    EXPECT_EQ(store->GetData("speed", 0.0f, false), 0.1f);
    EXPECT_EQ(store->GetData("name", "", false), "Pip");
    // Add and Set have different wording, bools are written True and False, and only the line for
    // an added float carries the bold prefix.
    const std::vector<std::string> expected = {
        "Added bool data value \"door\" with a value of \"True\".",
        "Added int data value \"door\" with a value of \"3\".",
        "Set bool data value \"door\" to \"False\".",
        "<b>ReadWriteSaveManager</b>: Added float data value \"speed\" with a value of \"62.25\".",
        "Set float data value \"speed\" to \"0.1\".",
        "Added string data value \"name\" with a value of \"Sprout\".",
        "Set string data value \"name\" to \"Pip\".",
    };
    // A fatal check, because the loop below indexes the entries by the expected size.
    ASSERT_EQ(log.Entries().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(log.Entries()[i].text, expected[i]);
    EXPECT_EQ(Bytes(), before);  // nothing written with save = false
    EXPECT_FALSE(log.Contains("Write SavedGame"));
}

TEST_F(SaveFixture, OrderAndContentSurviveARestart) {
    ReadWriteSaveManager* store = Boot();
    // The record named other sits between the quest records, so both the prefix filter and the
    // kept order can be seen after the restart.
    for (const char* n : {"quest_b_step_1", "quest_a_step_0", "other", "quest_a_step_2"}) store->SetData(n, 1, false);
    store->SetData("other", 4, false);
    store->SetData("speedrun_timer", 1e7f, false);
    store->SetData("player", "Spr\"out", false);
    // There is no Flush here: Boot() destroys the runtime straight after the request, and the
    // checks below hold only if that write still lands.
    store->Write(false);

    store = Boot();
    std::vector<std::string> names;
    for (const auto& r : store->GetDataIntArray("quest_")) names.push_back(*r.name);
    EXPECT_EQ(names, (std::vector<std::string>{"quest_b_step_1", "quest_a_step_0", "quest_a_step_2"}));
    ASSERT_EQ(store->Ints().size(), 4u);
    // Setting other to 4 changed the record in place; it stays third instead of moving to the end.
    EXPECT_EQ(*store->Ints()[2]->name, "other");
    EXPECT_EQ(store->GetData("other", 0, false), 4);
    EXPECT_EQ(store->GetData("speedrun_timer", 0.0f, false), 1e7f);
    EXPECT_EQ(store->GetData("player", "", false), "Spr\"out");
    EXPECT_TRUE(Logged("Loaded save file at " + Quoted(File()) + "."));
    EXPECT_TRUE(log.Contains("Updated list values."));
}

TEST_F(SaveFixture, FileRecordsAreKeptExactlyAndTheFirstOfADuplicateNameWins) {
    // A hand-edited file: a duplicate name and a null record.
    DataContainer c = Sample(1);
    c.ints->push_back(DataInt{"hearts", 99});
    c.ints->push_back(std::nullopt);
    c.strings->push_back(DataString{"blank", std::nullopt});
    Put(WriteContainer(c));
    ReadWriteSaveManager* store = Boot();
    EXPECT_EQ(store->GetData("hearts", 0, false), 12);
    // The record exists with a null value, so the result is an empty string and not the fallback.
    EXPECT_EQ(store->GetData("blank", "x", false), "");
    store->SetData("hearts", 13, false);
    store->Write(false);
    DataContainer disk = OnDisk();
    ASSERT_EQ(disk.ints->size(), 3u);
    // The lookup and the update both use the first hearts record: it goes from 12 to 13 while the
    // second keeps 99 and the null record keeps its slot.
    EXPECT_EQ(*disk.ints->at(0), (DataInt{"hearts", 13}));
    EXPECT_EQ(*disk.ints->at(1), (DataInt{"hearts", 99}));
    EXPECT_FALSE(disk.ints->at(2).has_value());
    EXPECT_EQ(disk.strings, c.strings);
}

TEST_F(SaveFixture, AutosaveIsHeldForThirtySecondsOfRealTime) {
    ReadWriteSaveManager* store = Boot();
    int writes = 0;
    store->OnWrite.Add([&] { ++writes; });
    log.Clear();

    store->Write(true);
    // These frames also report the first write, so the count below is 1 without a Flush.
    rt->Frames(30, 1.0 / 3);  // 10 s
    store->Write(true);       // held
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(log.Count("ReadWriteManager: Write SavedGame"), 2u);  // logged also when held
    EXPECT_EQ(log.Count("Wrote save file"), 1u);

    store->Write(false);  // an explicit save clears the hold
    store->Flush();
    store->Write(true);
    store->Flush();
    // The first autosave, the explicit save and the autosave after it make three; the next
    // autosave is held again.
    EXPECT_EQ(writes, 3);
    store->Write(true);
    store->Flush();
    EXPECT_EQ(writes, 3);

    // The hold runs on unscaled time: a paused game still counts it down.
    engine::Time::SetTimeScale(0);
    // 89 frames of a third of a second stop just short of 30 s, and the two frames after the next
    // check bring it to 30.33 s. The held attempt in between must not restart the hold, or the
    // last write would not happen.
    rt->Frames(89, 1.0 / 3);  // 29.67 s
    store->Write(true);
    store->Flush();
    EXPECT_EQ(writes, 3);
    rt->Frames(2, 1.0 / 3);
    store->Write(true);
    store->Flush();
    EXPECT_EQ(writes, 4);
}

TEST_F(SaveFixture, EachWriteAddsTheFrameNumberToTheCounter) {
    ReadWriteSaveManager* store = Boot();
    const std::int32_t start = OnDisk().count;
    rt->Frames(100);
    store->Write(false);
    rt->Frames(150);
    store->Write(false);
    // The first write adds frame 100 and the second adds frame 250, which makes 350. OnDisk()
    // flushes, so it has to come before the check of the counter in memory, which moves only when
    // a write is reported.
    EXPECT_EQ(OnDisk().count - start, 350);
    EXPECT_EQ(store->dataContainer.count - start, 350);

    // 32-bit signed addition wraps.
    DataContainer c = Sample(1);
    // Adding frame 100 gives 2147483700, which is 53 past the largest signed value and wraps to
    // -2147483596. The expected value is added as unsigned because signed overflow is undefined in
    // C++.
    c.count = 2147483600;
    Put(WriteContainer(c));
    store = Boot();
    rt->Frames(100);
    store->Write(false);
    EXPECT_EQ(OnDisk().count, static_cast<std::int32_t>(2147483600u + 100u));
}

TEST_F(SaveFixture, OlderVersionsAreWipedNewerOnesLoaded) {
    struct Case {
        std::int32_t stored;
        bool wiped;
    } cases[] = {{0, true}, {-5, true}, {1, false}, {2, false}};
    for (const Case& c : cases) {
        // The runtime of the pass before is still alive here. A wiped pass has already flushed
        // through OnDisk(), so no late write replaces these bytes before Boot() reads them.
        Put(WriteContainer(Sample(c.stored)));
        log.Clear();
        ReadWriteSaveManager* store = Boot();
        const std::string message = "Save data version (" + std::to_string(c.stored) +
                                    ") does not match current data version (1). Wiping save data...";
        EXPECT_EQ(log.Contains(message), c.wiped) << c.stored;
        // A wiped store has no hearts record and gives the fallback 0; a loaded one gives the 12
        // from Sample().
        EXPECT_EQ(store->GetData("hearts", 0, false), c.wiped ? 0 : 12) << c.stored;
        EXPECT_FALSE(fs::exists(File() + ".damaged")) << c.stored;  // an old version is not damage
        if (c.wiped) {
            DataContainer disk = OnDisk();
            EXPECT_EQ(disk.version, 1);
            EXPECT_TRUE(disk.ints->empty());
        }
    }
}

TEST_F(SaveFixture, LookupsStayRightAsTheStoreGrows) {
    ReadWriteSaveManager* store = Boot();
    for (int i = 0; i < 3000; ++i) store->SetData("k" + std::to_string(i), i, false);
    store->SetData("k7", -7, false);  // an update, not a new record
    store->Write(false);
    auto check = [](ReadWriteSaveManager* s) {
        ASSERT_EQ(s->Ints().size(), 3000u);
        for (int i = 0; i < 3000; ++i) ASSERT_EQ(s->GetData("k" + std::to_string(i), -1, false), i == 7 ? -7 : i) << i;
        // No record holds -1, so this result can only be the fallback.
        EXPECT_EQ(s->GetData("k3000", -1, false), -1);
        EXPECT_EQ(s->GetData("k7", false, false), false);  // other kinds are empty
        EXPECT_EQ(*s->Ints()[2999]->name, "k2999");
    };
    check(store);   // grown one record at a time
    // Boot() destroys the first store, so its pointer must not be used after this call.
    check(Boot());  // built from the file
}
