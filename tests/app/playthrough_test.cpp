// The chained playthrough: tests/fixtures/playthrough/NN_*.txt are replays of
// one game from New Game onward, each starting ("# save:") from exactly the
// save store the one before ends with (NN_*.save.txt, written from the live
// store at the end of segment NN). Each segment ends in its pinned state hash
// and leaves the story facts it promises in the store.
//
// A segment either plays the inputs of a golden replay under
// tests/fixtures/replays/ (its bot's route) from the chain's own save, or is
// walked by a bot (ChestBot's plans of stops, the wilds, pig and popcorn bots)
// from it. When the simulation moves on purpose, re-record the golden replays
// first, then the chain in a process of its own, and paste the printed rows
// into kChain:
//
//   build/tests/app/test_app --gtest_also_run_disabled_tests --gtest_filter='Playthrough.DISABLED_Record'
//
// (PLAYTHROUGH_RECORD_FROM=10 records only from segment 10 on.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/host/game_host.h"
#include "app/host/replay_header.h"
#include "bot_host.h"
#include "core/hub/game_manager.h"
#include "core/seams/core_maps.h"
#include "current_map.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/i18n/localization.h"
#include "engine/input/keys.h"
#include "garden_route.h"
#include "pig_bot.h"
#include "played_replay.h"
#include "popcorn_bot.h"
#include "player/character/player_controller.h"
#include "run_header.h"
#include "temp_dir.h"
#include "ui/documents/document_popup_controller.h"
#include "wilds_bot.h"

namespace {

constexpr const char* kChainDir = "tests/fixtures/playthrough/";
constexpr const char* kRoutes = "tests/fixtures/replays/";

struct Segment {
    const char* name;                 // NN_name: the replay NN_name.txt ends in the store NN_name.save.txt
    const char* route;                // the golden replay whose inputs it plays; null: a bot's (BotRun)
    const char* options;              // its "# run:" options (a bot's run adds "--frames N")
    const char* hash;                 // the final "state-hash"
    std::vector<const char*> facts;   // bools the store holds as true at its end
};

// clang-format off
const Segment kChain[] = {
    {"01_new_game", "title_achievement.txt", "--seed 5 --frames 378", "7fadcc08f0b459f5",
     {"saved", "document_doc_opening_ripped"}},
    {"02_slice", "slice.txt", "--scene Main --seed 7 --frames 2699", "a5770105deef252d",
     {"item_active_sword_picked_up", "pickup_demo_meadow_key_taken", "door_grove_barn"}},
    {"03_village", "village.txt", "--seed 7 --scene Main --frames 3219", "dc999043fe476221",
     {"item_active_shovel_picked_up", "quest_village_errand_completed"}},
    {"04_watering_can", nullptr, "--scene Main --seed 7", "ea2e96ec79844ee4",
     {"item_active_watering_picked_up"}},
    {"05_boots_and_gloves", nullptr, "--scene Main --seed 11", "03cbb3d04d26fd5f",
     {"item_key_boots_picked_up", "item_key_gloves_picked_up"}},
    {"06_garden", "garden.txt", "--scene Main --seed 11 --frames 2071", "3e915ed99f19886e",
     {"hole_demo_garden_12.5_-7.5_filled", "plant_garden_melon_grown", "door_garden_orchard"}},
    {"07_wilds", nullptr, "--scene Main --seed 17", "8857fc8b77b1f7b7",
     {"pickup_demo_orchard_heart_taken"}},
    {"08_boss_pig", nullptr, "--scene Main --seed 13", "e204fe380b996f5f",
     {"boss_pig_killed"}},
    {"09_boss_popcorn", nullptr, "--scene Main --seed 13", "928a6bf03aeeae3f",
     {"boss_popcorn_killed"}},
    {"10_cellar", nullptr, "--scene Main --seed 19", "c65c68d5a1093277",
     {"item_hat_straw_picked_up", "key_block_meadow_cellar_opened", "hatch_meadow_cellar", "document_doc_map_ripped",
      "item_key_stool_picked_up"}},
    {"11_documents", nullptr, "--scene Main --seed 23", "c9e8046fd3070826",
     {"document_doc_deed_ripped", "document_doc_memo_ripped"}},
};
// clang-format on

std::string ReplayPath(const Segment& s) { return std::string(kChainDir) + s.name + ".txt"; }
std::string SavePath(const Segment& s) { return std::string(kChainDir) + s.name + ".save.txt"; }

// The live store's part of a state summary (`sprout save dump` form).
std::string StoreOf(const std::string& summary) {
    const size_t from = summary.find("save store:\n"), to = summary.rfind("state-hash: ");
    return from == std::string::npos || to == std::string::npos ? "" : summary.substr(from + 12, to - from - 12);
}
std::string HashOf(const std::string& summary) {
    const size_t at = summary.rfind("state-hash: ");
    return at == std::string::npos ? "" : summary.substr(at + 12, 16);
}

std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

bool StoreFlag(const std::string& store, const char* key) {
    return store.find(std::string("bool \"") + key + "\" True\n") != std::string::npos;
}

// A fresh process starts in the first language; one host before may have changed it.
void FirstLanguage() {
    engine::i18n::Localization& loc = engine::i18n::Localization::Main();
    if (!loc.Languages().empty()) loc.SetLanguage(loc.Languages().front());
}

// A stop on ChestBot's way: a point beside a named object, reached across
// then along. There the bot acts until the stop is done: with `flag`, until
// it is set (Z opens a chest; Push holds an arrow into the object; Use swings
// the item in hand); with `enters`, until that map is the current one (Z at a
// hatch or ladder, Push into a doorway).
enum class Act { Press, Push, Use };
struct Stop {
    const char* name;
    engine::Vec2 offset;
    const char* flag = nullptr;
    Act act = Act::Press;
    const char* enters = nullptr;
};
struct Plan {
    const char* about;  // the replay's comment line
    const char* map;  // where the stops are: the barn (through the grove's key door), the garden or the meadow
    std::vector<Stop> stops;
    const char* hand = nullptr;  // the item swapped into hand (S) first
};

// From the meadow's start into the plan's map (the way the garden bots walk,
// or the grove's east key door for the barn), then from stop to stop.
class ChestBot : test_support::GardenRouteBot {
public:
    ChestBot(app::GameHost& host, const Plan& plan) : host_(host), plan_(plan) {}

    bool Step() {
        Decide();
        host_.Step();
        ++frame_;
        return !Finished() && frame_ < kMaxFrames;
    }
    bool Finished() const { return next_ >= plan_.stops.size() && waited_ > 60; }
    int frame() const { return frame_; }

private:
    static constexpr int kMaxFrames = 60 * 120;

    void Decide() {
        using engine::input::Key;
        auto* player = player::character::PlayerController::Connected();
        if (!player || core::seams::IsSceneLoading()) {
            Hold({});
            return;
        }
        // A new item's card holds the game until a button is pressed after its
        // jingle; a document's page is torn by submitting its selected Rip.
        if (auto* popup = core::hub::GameManager::Instance()->GetCurrentPopup()) {
            Hold({});
            auto* page = dynamic_cast<ui::documents::DocumentPopupController*>(popup);
            if (frame_ % 10 == 0 && !page) Tap(Key::Z);
            else if (frame_ % 10 == 0 && page->GetInteractable()) Tap(Key::Return);
            return;
        }
        engine::Runtime& rt = host_.runtime();
        const engine::Vec2 at = player->transform().Position().xy();
        const std::string map = test_support::CurrentMapIndex();
        if (next_ < plan_.stops.size() && plan_.stops[next_].enters && map == plan_.stops[next_].enters) {
            map_ = plan_.stops[next_].enters;
            ++next_;
            there_ = false;
            return;
        }
        if (map != map_) {
            if (map == "demo_grove" && map_ == "demo_barn") {
                const engine::Vec2 door = Where(rt, "grove_barn");
                if (std::abs(at.y - door.y) > 0.2f) GoTo(at, {at.x, door.y});
                else GoTo(at, {door.x + 1, door.y});
            } else if (!WalkToGarden(rt, map, at)) {
                Hold({});
            }
            return;
        }
        if (next_ >= plan_.stops.size()) {
            Hold({});
            ++waited_;
            return;
        }
        const Stop& stop = plan_.stops[next_];
        const engine::Vec2 to = Where(rt, stop.name) + stop.offset;
        if (std::getenv("CHAIN_BOT_TRACE") && frame_ % 30 == 0)  // where a stuck bot stands, and where it heads
            std::printf("frame %d %s stop %zu at (%.2f, %.2f) to (%.2f, %.2f)\n", frame_, map.c_str(), next_, at.x, at.y,
                        to.x, to.y);
        if (!there_) {
            if (std::abs(at.x - to.x) > 0.15f) GoTo(at, {to.x, at.y});
            else there_ = GoTo(at, to);
            timer_ = 0;
            return;
        }
        if (!stop.enters && (!stop.flag || test_support::SaveFlag(stop.flag))) {
            Hold({});
            ++next_;
            there_ = false;
        } else if (stop.act == Act::Push) {
            const engine::Vec2 d = Where(rt, stop.name) - at;
            if (std::abs(d.x) > std::abs(d.y)) Hold({d.x < 0 ? Key::LeftArrow : Key::RightArrow});
            else Hold({d.y < 0 ? Key::DownArrow : Key::UpArrow});
        } else {
            Hold({});
            if (timer_++ % 20 == 10) Tap(stop.act == Act::Use ? Key::X : Key::Z);
        }
    }

    app::GameHost& host_;
    const Plan& plan_;
    std::string map_ = plan_.map;  // where the stops are now: a stop that enters a map moves it
    size_t next_ = 0;
    bool there_ = false;
    int frame_ = 0, timer_ = 0, waited_ = 0;
};

// The barn's chest lies past its inner walls: east along the doorway's row,
// down the gap west of the chest, and onto it from above.
const Plan kWateringCan = {"From the meadow through the grove's open key door into the barn, to its watering can.",
                           "demo_barn",
                           {{"ChestWatering", {-1, 17}},
                            {"ChestWatering", {-1, 2}},
                            {"ChestWatering", {0, 1.1f}, "item_active_watering_picked_up"}}};
// The garden's two chests by its west door: the boots' from below, the gloves' from above.
const Plan kBootsAndGloves = {"From the meadow through the grove into the garden, to the boots and the gloves.",
                              "demo_garden",
                              {{"ChestBoots", {0, -1.1f}, "item_key_boots_picked_up"},
                               {"ChestGloves", {0, 1.1f}, "item_key_gloves_picked_up"}}};

// The meadow's cellar, the shovel in hand: the straw hat's chest from the
// west; past it to the key block, pushed down (the save's key opens it); the
// hatch below pried open with the shovel and climbed down; in the cellar up
// its west side to the lost map (torn), back down west of the sign and east to the stool's
// chest, and up the ladder.
const Plan kCellar = {"The shovel in hand, then the meadow's straw hat, the key block, the hatch pried open and down into "
                      "the cellar: the lost map torn, the stool's chest, back up the ladder.",
                      "demo_meadow",
                      {{"ChestStrawHat", {-1.1f, 0}, "item_hat_straw_picked_up"},
                       {"ChestStrawHat", {-1.1f, -1.9f}},
                       {"CellarBlock", {0, 1.1f}, "key_block_meadow_cellar_opened", Act::Push},
                       {"CellarHatch", {0, 1.05f}, "hatch_meadow_cellar", Act::Use},
                       {"CellarHatch", {0, 1.05f}, nullptr, Act::Press, "demo_cellar"},
                       {"Ladder", {1, 9}},
                       {"LostMap", {-1.1f, 0}, "document_doc_map_ripped"},
                       {"Ladder", {1, 9}},
                       {"Ladder", {1, 1}},
                       {"StoolChest", {-1.1f, 0}, "item_key_stool_picked_up"},
                       {"Ladder", {0, 0.5f}, nullptr, Act::Press, "demo_meadow"}},
                      "active_shovel"};

// The two documents left in chests: the meadow's deed from above (up off the
// start's row to pass the straw hat's chest), then round west of the start,
// down the meadow's south doorway into the village and to its memo from above.
const Plan kDocuments = {"The meadow's deed and the village's memo, each torn.",
                         "demo_meadow",
                         {{"ChestStrawHat", {-3, 1.5f}},
                          {"ChestDeed", {0, 1.1f}, "document_doc_deed_ripped"},
                          {"ChestDeed", {-7, 1.5f}},
                          {"meadow_village", {2, 4}},
                          {"meadow_village", {0, 4}},
                          {"meadow_village", {0, -1}, nullptr, Act::Push, "demo_village"},
                          {"ChestMemo", {-5, 6}},
                          {"ChestMemo", {0, 1.1f}, "document_doc_memo_ripped"}}};

const Plan* PlanOf(const std::string& name) {
    if (name == "04_watering_can") return &kWateringCan;
    if (name == "05_boots_and_gloves") return &kBootsAndGloves;
    if (name == "10_cellar") return &kCellar;
    if (name == "11_documents") return &kDocuments;
    return nullptr;
}

// Swaps items (S) until `item` is in hand, as the first thing a bot segment
// does when its bot expects another item out than the save leaves; the frames
// it took (-1 when it never came).
class ItemInHand : test_support::KeyBot {
public:
    static int Take(app::GameHost& host, const char* item) {
        ItemInHand bot;
        for (int frame = 0; frame < 600; ++frame) {
            auto* player = player::character::PlayerController::Connected();
            if (player && !core::seams::IsSceneLoading()) {
                const auto* held = player->GetActiveItemObject();
                if (held && held->Name() == item) return frame;
                if (frame % 10 == 0) bot.Tap(engine::input::Key::S);
            }
            host.Step();
        }
        return -1;
    }
};

// Steps `bot` to its end: the frames it took, -1 when it got stuck.
template <class Bot>
int ToTheEnd(Bot&& bot) {
    while (bot.Step()) {
    }
    return bot.Finished() ? bot.frame() : -1;
}

// A segment without a route: its bot plays it on `host`. The frames it took
// (-1 when it got stuck), and the replay's comment line in `about`.
int BotRun(const std::string& name, app::GameHost& host, std::string& about) {
    if (const Plan* plan = PlanOf(name)) {
        about = plan->about;
        const int first = plan->hand ? ItemInHand::Take(host, plan->hand) : 0;
        const int rest = first < 0 ? -1 : ToTheEnd(ChestBot(host, *plan));
        return rest < 0 ? -1 : first + rest;
    }
    if (name == "07_wilds") {
        about = "The wilds bot: through the garden (the can burns the bramble) and the orchard into the wilds, "
                "where it beats the worm, the bunnies, the chicken and the cupcake.";
        return ToTheEnd(test_support::WildsBot(host));
    }
    if (name == "08_boss_pig") {
        about = "The king pig's bot: through the garden's northern bunker into the sty; the pig beaten, its crown "
                "picked up.";
        return ToTheEnd(test_support::BossBot(host));
    }
    if (name == "09_boss_popcorn") {
        about = "The can in hand, then the popcorn's bot: through the garden and the orchard's north-west bunker into "
                "the pen; the popcorn beaten.";
        const int first = ItemInHand::Take(host, "active_watering");
        const int rest = first < 0 ? -1 : ToTheEnd(test_support::PopcornBot(host));
        return rest < 0 ? -1 : first + rest;
    }
    ADD_FAILURE() << name << " has neither a route nor a bot";
    return -1;
}

TEST(Playthrough, EachSegmentEndsInTheSaveTheNextStartsFromAndKeepsItsPromises) {
    for (size_t i = 0; i < std::size(kChain); ++i) {
        const Segment& s = kChain[i];
        SCOPED_TRACE(ReplayPath(s));
        app::ReplayHeader header;
        std::string error;
        ASSERT_TRUE(app::ReadReplayHeader(ReplayPath(s), header, error)) << error;
        if (i == 0) EXPECT_EQ(header.saveText, "") << "the chain starts from no save: New Game";
        else EXPECT_EQ(header.saveText, SavePath(kChain[i - 1])) << "starts from the save the segment before ends with";

        FirstLanguage();
        test_support::PlayedReplay played(ReplayPath(s));
        ASSERT_EQ(played.error, "");
        EXPECT_EQ(played.host->ReplayDivergence(), "");
        EXPECT_EQ(played.Errors(), std::vector<std::string>{});
        const std::string summary = played.host->StateSummary();
        const std::string store = StoreOf(summary);
        EXPECT_EQ(store, engine::files::ReadText(SavePath(s)).value_or("(missing)"))
            << "the segment no longer ends in the save the next one starts from: re-record the chain (top of this file)";
        EXPECT_EQ(HashOf(summary), s.hash) << "re-record the chain (top of this file) if the simulation was meant to move";
        for (const char* fact : s.facts) EXPECT_TRUE(StoreFlag(store, fact)) << fact;
    }
}

// The route's events alone, under the replay format's first line.
std::string EventsOf(const std::string& replay) {
    std::string out = "# sprout input v1\n";
    size_t at = 0;
    while (at < replay.size()) {
        size_t nl = replay.find('\n', at);
        if (nl == std::string::npos) nl = replay.size();
        const std::string line = replay.substr(at, nl - at);
        if (!line.empty() && line[0] != '#') out += line + "\n";
        at = nl + 1;
    }
    return out;
}

// Records each segment from the save the one before ends with: a route
// segment plays its golden replay's inputs, a bot segment lets ChestBot
// walk its plan; then writes the store it ends with and prints the rows for
// kChain. Run it in a process of its own: after other runs in the process the
// recording can differ in the objects it checks. Disabled: it rewrites
// committed fixtures.
TEST(Playthrough, DISABLED_Record) {
    engine::log::SetStderrEnabled(false);
    std::string rows;
    // PLAYTHROUGH_RECORD_FROM=NN re-records from segment NN on (the ones before stay as committed).
    const char* from = std::getenv("PLAYTHROUGH_RECORD_FROM");
    for (size_t i = 0; i < std::size(kChain); ++i) {
        const Segment& s = kChain[i];
        if (from && std::string(s.name) < from) continue;
        SCOPED_TRACE(s.name);
        test_support::TempDir dir;
        std::vector<std::string> args = {"--headless"};
        for (const std::string& w : Words(s.options)) args.push_back(w);
        app::HostOptions o;
        std::string error;
        ASSERT_TRUE(app::ParseOptions(args, o, error)) << error;
        o.gameData = "data";
        o.dataDir = dir.File("data");
        o.recordFile = ReplayPath(s);
        if (i > 0) o.saveText = SavePath(kChain[i - 1]);
        std::string options = s.options, about;
        if (s.route) {
            o.inputFile = dir.File("route.txt");
            ASSERT_TRUE(engine::files::WriteAtomic(
                o.inputFile, EventsOf(engine::files::ReadText(std::string(kRoutes) + s.route).value_or(""))));
        }
        FirstLanguage();
        std::string summary;
        {
            app::GameHost host(o);
            ASSERT_TRUE(host.Boot());
            if (s.route) {
                host.Run();
            } else {
                const int frames = BotRun(s.name, host, about);
                EXPECT_GE(frames, 0) << "the bot got stuck in " << test_support::CurrentMapIndex();
                // The replay runs on a little past the bot's last key.
                host.Steps(20);
                options += " --frames " + std::to_string(std::max(frames, 0) + 20);
            }
            summary = host.StateSummary();
        }
        const std::string store = StoreOf(summary);
        for (const char* fact : s.facts) EXPECT_TRUE(StoreFlag(store, fact)) << fact << " not reached: the chain stops here";
        ASSERT_TRUE(engine::files::WriteAtomic(SavePath(s), store));
        std::string header = "# run: " + options + "\n";
        if (i > 0) header += std::string("# save: ") + kChain[i - 1].name + ".save.txt\n";
        if (s.route) header += std::string("# The route of ") + kRoutes + s.route + ", from the chain's save.\n";
        else header += "# " + about + "\n";
        ASSERT_TRUE(test_support::InsertRunHeader(ReplayPath(s), header));
        rows += std::string("    {\"") + s.name + "\", " + (s.route ? std::string("\"") + s.route + "\"" : "nullptr") +
                ", \"" + s.options + "\", \"" + HashOf(summary) + "\", ...},\n";
    }
    engine::log::SetStderrEnabled(true);
    std::printf("recorded; the new kChain rows:\n%s", rows.c_str());
}

}  // namespace
