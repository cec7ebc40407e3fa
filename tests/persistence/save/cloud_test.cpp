// The save store's cloud copy: open, read and write over the saved-games
// stand-in (a folder), the comparison, and the cloud copy as outside input.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/services/services.h"
#include "persistence/save/cloud_text.h"
#include "save_fixture.h"

namespace persistence::save::test {
namespace {

// Runs the save store against a folder that plays the cloud. The two counters record the store's
// open and read events, so a test can tell a completed transfer from a refused one.
struct CloudFixture : SaveFixture {
    std::unique_ptr<engine::services::Services> services;
    int opened = 0, read = 0;

    // A store in the data folder, the cloud in dir/cloud; signed in unless told.
    ReadWriteSaveManager* BootCloud(bool signedIn = true) {
        // Tests that boot in a loop come here with services still alive. Releasing them first
        // keeps two sets from existing at once, since the assignment below builds the new one
        // before dropping the old.
        services.reset();
        engine::services::ServicesSettings s;
        s.savedGames.folder = CloudFolder();
        s.signIn.startSignedIn = signedIn;
        services = std::make_unique<engine::services::Services>(s);
        ReadWriteSaveManager* store = Boot();
        // Listening after Boot still catches the first open, because its answer only arrives while
        // Pump runs.
        store->CloudOpenEvt.Add([this] { ++opened; });
        store->CloudReadEvt.Add([this] { ++read; });
        Pump();
        return store;
    }
    ~CloudFixture() override {
        // The runtime belongs to the base class and would otherwise outlive the services, which
        // are a member here. Resetting it first lets the store go while the services still exist.
        rt.reset();
        services.reset();
    }
    std::string CloudFolder() const { return (dir / "cloud").string(); }
    std::string CloudFile() const { return CloudFolder() + "/data.dat"; }
    // Frames go by (the write counter adds the frame number), answers arrive.
    void Pump(int frames = 3) {
        // Each round runs a frame, lands pending local writes, then delivers the service answers.
        // Several rounds are needed because a cloud write is a chain: the saved game is opened
        // again before the data goes out.
        for (int i = 0; i < frames; ++i) {
            rt->Frame(1.0 / 60);
            if (auto* store = ReadWriteSaveManager::Instance()) store->Flush();
            services->Poll();
        }
    }
    // Writes the cloud file behind the store's back, so none of its flags or events change until
    // it reads. The helper returns void because ASSERT_TRUE needs that.
    void PutCloud(const std::string& text) {
        fs::create_directories(CloudFolder());
        ASSERT_TRUE(engine::files::WriteAtomic(CloudFile(), text.data(), text.size()));
    }
    // A missing file reads as empty text, so a test that compares two results must first make sure
    // there is something in them.
    std::string CloudText() const {
        auto bytes = engine::files::ReadBytes(CloudFile());
        return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
    }
    std::string CloudCopyOf(DataContainer c) {
        std::string text;
        WriteCloudText(c, text);
        return text;
    }
};

TEST_F(CloudFixture, NotSignedInKeepsToTheLocalFile) {
    ReadWriteSaveManager* store = BootCloud(false);
    EXPECT_TRUE(Logged("Cloud: Stop - not authentificated"));
    // The local write lands and then tries the cloud, which turns it away because the saved game
    // was never opened.
    store->SetData("hearts", 3, true);
    Pump();
    EXPECT_FALSE(store->mySavedGame.IsOpen());
    EXPECT_TRUE(Logged("Cloud: You must open the Cloud before Write its data."));
    EXPECT_FALSE(fs::exists(CloudFile()));
    EXPECT_EQ(opened, 0);
}

TEST_F(CloudFixture, EveryLandedWriteMirrorsTheContainerAndReadsBack) {
    ReadWriteSaveManager* store = BootCloud();
    EXPECT_TRUE(Logged("Cloud: Cloud opened successfully!"));
    EXPECT_EQ(opened, 1);
    ASSERT_TRUE(store->mySavedGame.IsOpen());
    // The empty store created for a missing file is not handed to the cloud.
    EXPECT_FALSE(fs::exists(CloudFile()));

    // Only the last call asks for a write, so all four values travel in a single cloud write. That
    // is why opened goes from 1 at boot to just 2.
    store->SetData("saved", true, false);
    store->SetData("hearts", 12, false);
    store->SetData("speed", 1.5f, false);
    store->SetData("player_name", std::string("Sprout"), true);
    Pump();
    EXPECT_TRUE(Logged("Cloud: Write cloud"));
    EXPECT_TRUE(Logged("Cloud: Cloud data has been written successfully!"));
    EXPECT_EQ(opened, 2) << "each cloud write opens the saved game again";
    // Taken from the store because the counter depends on the frame number and cannot be spelled
    // out in the expected text.
    const std::int32_t count = store->dataContainer.count;
    EXPECT_EQ(CloudText(), "{\"version\":1,\"count\":" + std::to_string(count) +
                               ",\"bools\":[{\"name\":\"saved\",\"value\":true}],"
                               "\"ints\":[{\"name\":\"hearts\",\"value\":12}],"
                               "\"floats\":[{\"name\":\"speed\",\"value\":1.5}],"
                               "\"strings\":[{\"name\":\"player_name\",\"value\":\"Sprout\"}]}");

    store->CloudReadSavedGame();
    Pump();
    EXPECT_TRUE(Logged("Cloud: Cloud data has been read successfully!"));
    EXPECT_TRUE(Logged("Cloud: read data:" + std::to_string(count)));
    EXPECT_EQ(read, 1);
    EXPECT_TRUE(store->isReadDataCloud && store->isHaveDataCloud);
    store->ListToArray();
    EXPECT_EQ(store->dataContainerCloud.ints, store->dataContainer.ints);
    EXPECT_EQ(store->dataContainerCloud.strings, store->dataContainer.strings);
}

TEST_F(CloudFixture, ATransferUnderWayRefusesTheNextOneAndTheLocalFileStillLands) {
    ReadWriteSaveManager* store = BootCloud();
    PutCloud(CloudCopyOf(Sample(1)));
    store->CloudReadSavedGame();  // answered in a later poll
    // No poll happens between the read request and this write, so the read is still under way when
    // the landed write turns to the cloud.
    store->SetData("hearts", 5, true);
    store->Flush();
    EXPECT_TRUE(Logged("Cloud: You must open the Cloud before Write its data."));
    EXPECT_EQ(OnDisk().ints->front()->value, 5);
    store->CloudReadSavedGame();
    EXPECT_TRUE(Logged("Cloud: You must open the Cloud before reading its data."));
    Pump();
    // The refused second request leaves no trace: only the first read is answered.
    EXPECT_EQ(read, 1);
    EXPECT_NE(CloudText().find("\"hearts\",\"value\":12"), std::string::npos) << "the cloud copy waits for a later write";
}

TEST_F(CloudFixture, AnEmptyOrFailedReadIsNoCloudData) {
    ReadWriteSaveManager* store = BootCloud();
    store->CloudReadSavedGame();
    Pump();
    EXPECT_TRUE(Logged("Cloud: The Cloud has no data!"));
    EXPECT_FALSE(store->isHaveDataCloud);
    PutCloud(CloudCopyOf(Sample(1)));
    // Set after booting, so the saved game opens normally and only the read fails.
    services->LocalSavedGamesStandIn().Settings().failRead = true;
    store->CloudReadSavedGame();
    Pump();
    // The two flags differ on purpose: the read attempt is over, but it brought nothing usable.
    EXPECT_TRUE(store->isReadDataCloud);
    EXPECT_FALSE(store->isHaveDataCloud);
    // A failed read must end the transfer too, or every later one would be refused.
    EXPECT_FALSE(store->IsCloudBusy());
    EXPECT_EQ(read, 0);
    // With no cloud data to weigh, the local store counts as current.
    EXPECT_TRUE(store->IsCompareCloudAndLocal());
    EXPECT_TRUE(Logged("Cloud: Dont have data cloud"));
}

TEST_F(CloudFixture, TheComparisonGoesByTheWriteCounters) {
    struct Case {
        std::int32_t local, cloud;
        bool localIsCurrent;
    };
    // The cloud wins only with a strictly higher counter; the tie at 800 goes to the local store.
    for (Case c : {Case{500, 800, false}, Case{800, 500, true}, Case{800, 800, true}}) {
        ReadWriteSaveManager* store = BootCloud();
        DataContainer cloud = Sample(1);
        cloud.count = c.cloud;
        PutCloud(CloudCopyOf(cloud));
        // Set directly on the container after booting, with no write in between that would move
        // the counter on.
        store->dataContainer.count = c.local;
        store->CloudReadSavedGame();
        Pump();
        EXPECT_EQ(store->IsCompareCloudAndLocal(), c.localIsCurrent) << c.local << " vs " << c.cloud;
        EXPECT_TRUE(Logged("Cloud compare dateLocal:" + std::to_string(c.local) + " dateCloud:" + std::to_string(c.cloud)));
    }
}

TEST_F(CloudFixture, CloudCopiesThatCannotBeTrustedAreNoCloudData) {
    DataContainer older = Sample(0);
    std::string huge = CloudCopyOf(Sample(1));
    // The padding goes in before the closing brace, where JSON allows spaces, so the text stays
    // well formed and only its size is wrong.
    huge.insert(huge.size() - 1, std::string(kMaxCloudBytes, ' '));
    struct Case {
        const char* what;
        std::string text;
        const char* logged;
    };
    const Case cases[] = {
        {"damaged", "{\"version\":1,\"count\":900,\"bools\":[{\"name\":", "not a JSON object"},
        {"not UTF-8", "{\"version\":1,\"count\":900,\"strings\":[{\"name\":\"a\",\"value\":\"\xff\"}]}", "not a JSON object"},
        {"oversized", huge, "more than"},
        {"older version", CloudCopyOf(older), "older than 1"},
        {"wrong type", "{\"version\":1,\"count\":900,\"ints\":[{\"name\":\"hearts\",\"value\":\"12\"}]}", "wrong type"},
        {"counter too large", "{\"version\":1,\"count\":99999999999,\"ints\":[]}", "not a 32-bit integer"},
        {"list not a list", "{\"version\":1,\"count\":900,\"bools\":{}}", "is not a list"},
    };
    for (const Case& c : cases) {
        // Log and read counter outlive a boot, so both are cleared; otherwise a message from an
        // earlier row could satisfy this one.
        log.Clear();
        read = 0;
        ReadWriteSaveManager* store = BootCloud();
        // A local counter of 1 would lose to a row's 900, so wrongly accepting such a copy would
        // show in the comparison below.
        store->dataContainer.count = 1;
        PutCloud(c.text);
        store->CloudReadSavedGame();
        Pump();
        EXPECT_EQ(read, 0) << c.what;
        EXPECT_FALSE(store->isHaveDataCloud) << c.what;
        EXPECT_TRUE(store->IsCompareCloudAndLocal()) << c.what << ": no popup";
        EXPECT_TRUE(Logged(c.logged)) << c.what;
    }
}

TEST_F(CloudFixture, RepeatedNamesInTheCloudCopyAreDroppedKeepingTheFirst) {
    ReadWriteSaveManager* store = BootCloud();
    PutCloud("{\"version\":1,\"count\":900,\"ints\":[{\"name\":\"hearts\",\"value\":12},"
             "{\"name\":\"hearts\",\"value\":99},{\"name\":\"keys\",\"value\":2}]}");
    store->CloudReadSavedGame();
    Pump();
    // A repeated name does not reject the whole copy: the read still counts, and two of the three
    // entries remain.
    ASSERT_EQ(read, 1);
    ASSERT_EQ(store->dataContainerCloud.ints->size(), 2u);
    EXPECT_EQ(store->dataContainerCloud.ints->at(0)->value, 12);
    EXPECT_TRUE(Logged("dropped 1 repeated name"));
}

TEST_F(CloudFixture, JapaneseSurvivesTheCloudAndAsciiKeepsItsBytes) {
    DataContainer c = Sample(1);
    c.strings->push_back(DataString{"名前", "スプラウト 🌱"});
    const std::string text = CloudCopyOf(c);
    // The unsigned type matters: where plain char is signed, bytes from 0x80 up would be negative
    // and pass.
    for (unsigned char ch : text) EXPECT_LT(ch, 0x80) << "the text is pure ASCII";
    EXPECT_NE(text.find("\\u30b9"), std::string::npos);
    // U+1F331 less 0x10000 is 0xF331; its top ten bits, 0x3C, give d83c and its low ten, 0x331,
    // give df31.
    EXPECT_NE(text.find("\\ud83c\\udf31"), std::string::npos) << "beyond U+FFFF: a surrogate pair";
    CloudReadResult back = ReadCloudText(std::vector<std::uint8_t>(text.begin(), text.end()), 1);
    ASSERT_TRUE(back.ok()) << back.error;
    EXPECT_EQ(*back.container, c);
    // An older copy written as raw UTF-8 reads too.
    const std::string raw = "{\"version\":1,\"count\":3,\"strings\":[{\"name\":\"名前\",\"value\":\"やさい\"}]}";
    // Only a strings list is present here, so a copy may leave out the other lists.
    back = ReadCloudText(std::vector<std::uint8_t>(raw.begin(), raw.end()), 1);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back.container->strings->at(0)->value, "やさい");
    // Pins the exact text, including key order and number format, for a fixed container.
    EXPECT_EQ(CloudCopyOf(Sample(1)),
              "{\"version\":1,\"count\":77,\"bools\":[{\"name\":\"saved\",\"value\":true}],\"ints\":[{\"name\":"
              "\"hearts\",\"value\":12}],\"floats\":[{\"name\":\"speedrun_timer\",\"value\":62.25}],\"strings\":[{"
              "\"name\":\"player_name\",\"value\":\"Sprout\"}]}");
}

TEST_F(CloudFixture, OnlyNewGamesWipeReachesTheCloud) {
    ReadWriteSaveManager* store = BootCloud();
    // This high counter goes to the cloud with the next write. The wiped store starts again far
    // below it, which is what makes the cloud the newer side later on.
    store->dataContainer.count = 100000;  // a long-played store
    store->SetData("hearts", 12, true);
    Pump();
    const std::string before = CloudText();
    // Makes sure the cloud really holds data, since two empty texts would also compare equal
    // below.
    ASSERT_NE(before.find("hearts"), std::string::npos);

    // A damaged local file: the store is wiped, the cloud copy stays.
    const std::vector<std::uint8_t> junk = {1, 2, 3, 4};
    Put(junk);
    store->Read();
    Pump();
    EXPECT_TRUE(store->Ints().empty());
    EXPECT_EQ(CloudText(), before);
    // So the cloud is now newer, and can be offered back.
    store->CloudReadSavedGame();
    Pump();
    EXPECT_FALSE(store->IsCompareCloudAndLocal());

    // An older local file: the same.
    DataContainer older = Sample(0);
    std::vector<std::uint8_t> bytes;
    // This file is well formed and differs only in its old version, so the wipe is reached by
    // another path than with the junk bytes.
    WriteContainer(older, bytes);
    Put(bytes);
    store->Read();
    Pump();
    EXPECT_EQ(CloudText(), before);

    // New Game's wipe does reach it.
    store->Wipe();
    Pump();
    EXPECT_EQ(CloudText().find("hearts"), std::string::npos);
}

TEST_F(CloudFixture, TakingTheCloudCopyKeepsTheLocalFileAside) {
    ReadWriteSaveManager* store = BootCloud();
    // A key the cloud copy lacks, to show later that the local data is replaced and not merged.
    store->SetData("local_only", true, true);
    Pump();
    const std::vector<std::uint8_t> localBytes = Bytes();
    DataContainer cloud = Sample(1);
    // Well above the local counter, so the comparison favours the cloud.
    cloud.count = 5000;
    PutCloud(CloudCopyOf(cloud));
    store->CloudReadSavedGame();
    Pump();
    ASSERT_FALSE(store->IsCompareCloudAndLocal());

    store->ReplaceOnCloud();
    Pump();
    EXPECT_EQ(store->GetData("hearts", 0, false), 12);
    EXPECT_FALSE(store->GetData("local_only", false, false));
    // The set-aside file matches the earlier local file byte for byte.
    EXPECT_EQ(engine::files::ReadBytes(File() + ".local"), localBytes);
    EXPECT_GE(OnDisk().count, 5000) << "the counter goes on from the cloud's";
    EXPECT_EQ(OnDisk().ints, cloud.ints);
    // The replaced store is mirrored back, so both sides end with the same counter, a tie that
    // counts as local being current.
    EXPECT_NE(CloudText().find("\"count\":" + std::to_string(OnDisk().count)), std::string::npos);
}

}  // namespace
}  // namespace persistence::save::test
