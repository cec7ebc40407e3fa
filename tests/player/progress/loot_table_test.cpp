// The weighted loot roll: distribution under a fixed seed, and tables that
// must drop nothing without ever drawing from an empty range.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>

#include "engine/base/log.h"
#include "engine/object/game_object.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/asset.h"
#include "engine/scene/template.h"
#include "engine/time/random.h"
#include "player/progress/loot_table_object.h"

namespace {

using engine::Template;
using player::progress::Loot;
using player::progress::LootTableObject;

// Registers three small templates before each test and empties the template and asset registries
// afterwards, so a, b and c may only be used within the test that is running.
class LootTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::log::SetStderrEnabled(false);
        a = engine::Templates::Add("LootA", engine::json::parse(R"({"name": "A"})"));
        b = engine::Templates::Add("LootB", engine::json::parse(R"({"name": "B"})"));
        c = engine::Templates::Add("LootC", engine::json::parse(R"({"name": "C"})"));
    }
    void TearDown() override {
        engine::Templates::Clear();
        engine::Assets::Clear();
        engine::log::SetStderrEnabled(true);
    }
    // Builds a table directly in memory, without going through Assets, so a test can use weights
    // that no content file has.
    static LootTableObject Table(std::vector<Loot> loot) {
        LootTableObject t;
        t.Loot = std::move(loot);
        return t;
    }
    const Template *a = nullptr, *b = nullptr, *c = nullptr;
};

// Compares the generators' internal state. Two generators started from the same seed match only if
// they have advanced equally, so this reveals draws that the returned values would not show.
bool SameState(const engine::Random& x, const engine::Random& y) {
    auto s = x.GetState(), t = y.GetState();
    return std::equal(std::begin(s.s), std::end(s.s), std::begin(t.s));
}

TEST_F(LootTest, DropsFollowTheWeightsUnderAFixedSeed) {
    struct Case {
        const char* what;
        std::vector<Loot> loot;
        std::map<const Template*, double> expected;  // share of all rolls; nullptr = nothing dropped
    };
    // Each share is the weight divided by the sum of weights: 1 and 3 give 1/4 = 0.25 and 3/4 =
    // 0.75. A negative weight must not lower that sum, so -4 and 1 total 1, not -3.
    const std::vector<Case> cases = {
        {"one entry", {{a, 1}}, {{a, 1.0}}},
        {"heart or nothing 1:3", {{a, 1}, {nullptr, 3}}, {{a, 0.25}, {nullptr, 0.75}}},
        {"three ways", {{a, 1}, {b, 2}, {c, 7}}, {{a, 0.1}, {b, 0.2}, {c, 0.7}}},
        {"a zero weight in the middle", {{a, 5}, {b, 0}, {c, 5}}, {{a, 0.5}, {c, 0.5}}},
        {"a negative weight counts as 0", {{a, -4}, {b, 1}}, {{b, 1.0}}},
        {"a heavy table", {{a, 999}, {b, 1}}, {{a, 0.999}, {b, 0.001}}},
    };
    constexpr int kRolls = 20000;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        LootTableObject table = Table(k.loot);
        // Seeded anew for each case, so adding or reordering cases doesn't change the rolls of the
        // others.
        engine::Random random(20250307);
        std::map<const Template*, int> counts;
        for (int i = 0; i < kRolls; ++i) ++counts[table.GetDrop(random)];
        // The loop below visits expected outcomes only, so an unexpected one has to be caught
        // here.
        for (const auto& [what, count] : counts) EXPECT_TRUE(k.expected.count(what)) << "an outcome of weight 0 dropped";
        for (const auto& [what, share] : k.expected) {
            // Standard deviation of a share measured over kRolls. For 0.25 it is about 0.0031,
            // which allows a deviation of about 0.012. For a share of 1.0 it is 0, and the added
            // 1e-9 leaves room for rounding.
            const double sigma = std::sqrt(share * (1 - share) / kRolls);
            // An outcome that was never rolled gets a count of 0 from operator[] and fails the
            // comparison.
            EXPECT_NEAR(counts[what] / double(kRolls), share, 4 * sigma + 1e-9);
        }
    }
}

TEST_F(LootTest, EachRollIsOneDrawWalkedInOrder) {
    // r = RangeInt(0, T); the first entry whose running sum exceeds r wins.
    LootTableObject table = Table({{a, 2}, {nullptr, 3}, {b, 5}});
    // With the same seed, mirror predicts the number that GetDrop draws, as long as each call
    // draws exactly once.
    engine::Random rolls(99), mirror(99);
    for (int i = 0; i < 200; ++i) {
        const int r = mirror.RangeInt(0, 10);
        // The weights 2, 3 and 5 give running sums 2, 5 and 10, so 0-1 is a, 2-4 is nothing and
        // 5-9 is b. At r = 2 the first sum does not exceed r, so the second entry wins.
        const Template* expected = r < 2 ? a : r < 5 ? nullptr : b;
        ASSERT_EQ(table.GetDrop(rolls), expected) << "roll " << i << " r=" << r;
    }
    EXPECT_TRUE(SameState(rolls, mirror));
}

TEST_F(LootTest, TablesWithNothingToDrawDropNothingAndDrawNothing) {
    struct Case {
        const char* what;
        std::vector<Loot> loot;
    };
    const Case cases[] = {
        {"no entries", {}},
        {"one weight 0", {{a, 0}}},
        {"all weights 0", {{a, 0}, {b, 0}, {nullptr, 0}}},
        {"only negative weights", {{a, -1}, {b, -100}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        LootTableObject table = Table(k.loot);
        // A null result alone could also come from rolling an empty entry; the unused twin
        // generator proves that no number was drawn at all.
        engine::Random random(7), untouched(7);
        for (int i = 0; i < 50; ++i) EXPECT_EQ(table.GetDrop(random), nullptr);
        EXPECT_TRUE(SameState(random, untouched)) << "drew from an empty range";
    }
}

TEST_F(LootTest, HugeWeightsStayInRange) {
    // The weights add up to 4,000,000,005, beyond the signed 32-bit limit of 2,147,483,647, so the
    // sum needs a wider type than int.
    LootTableObject table = Table({{a, 2000000000}, {b, 2000000000}, {c, 5}});
    engine::Random random(3);
    std::map<const Template*, int> counts;
    for (int i = 0; i < 2000; ++i) ++counts[table.GetDrop(random)];
    EXPECT_GT(counts[a], 0);
    EXPECT_GT(counts[b], 0);
    // The table has no empty entry, so a null drop would mean that a roll ran past the last one. c
    // is left unchecked because 5 in 4 billion is unlikely to come up in 2000 rolls.
    EXPECT_EQ(counts[nullptr], 0);
}

TEST_F(LootTest, SpawnDropCreatesTheDropWithoutAParent) {
    engine::Runtime rt;
    engine::Scene* main = rt.CreateScene("Main");
    // The drop is expected in the active scene, so one has to be set before SpawnDrop is called.
    rt.SetActiveScene(main);
    LootTableObject table = Table({{a, 1}});
    engine::GameObject* drop = table.SpawnDrop({2, 3, 0}, {0, 0, 90});
    ASSERT_NE(drop, nullptr);
    EXPECT_EQ(drop->name(), "A");
    EXPECT_EQ(drop->parent(), nullptr);
    EXPECT_EQ(drop->scene(), main);
    EXPECT_EQ(drop->transform().Position(), (engine::Vec3{2, 3, 0}));
    EXPECT_FLOAT_EQ(drop->transform().RotationZ(), 90.0f);

    // A forced drop ignores the weights, even of a table that drops nothing.
    LootTableObject empty = Table({{a, 0}});
    engine::GameObject* forced = empty.SpawnDrop({0, 0, 0}, {}, c);
    ASSERT_NE(forced, nullptr);
    EXPECT_EQ(forced->name(), "C");
    // Null for two different reasons: this table has no weight to roll, while the next one rolls
    // normally and its winning entry has no prefab.
    EXPECT_EQ(empty.SpawnDrop({0, 0, 0}, {}), nullptr);
    EXPECT_EQ(Table({{nullptr, 1}}).SpawnDrop({0, 0, 0}, {}), nullptr);
}

TEST_F(LootTest, TablesLoadFromData) {
    // The cast is unchecked, so the "type" in the JSON has to stay LootTableObject.
    const auto* table = static_cast<const LootTableObject*>(engine::Assets::Add(
        "Database/LootTables/test", engine::json::parse(R"({"type": "LootTableObject", "Loot": [
            {"Prefab": "LootA", "Chances": 2}, {"Prefab": null}, {"Chances": 4}]})")));
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->Loot.size(), 3u);
    // The prefab is written as a name and must resolve to the template registered in SetUp. The
    // other two entries each leave out one field: without Chances the weight is 1, and without
    // Prefab the entry drops nothing.
    EXPECT_EQ(table->Loot[0].Prefab, a);
    EXPECT_EQ(table->Loot[1].Chances, 1);  // the default weight
    EXPECT_EQ(table->Loot[2].Prefab, nullptr);
    EXPECT_EQ(engine::Assets::Get<LootTableObject>("test"), table);
}

}  // namespace
