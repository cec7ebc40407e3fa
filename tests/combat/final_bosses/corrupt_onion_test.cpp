// The corrupt onion: its squad phase and transformation, its three attacks,
// the defeat that is either the ending or the nuke's fake-out, and the checks
// on the story page's two documents.
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "../bosses/boss_fixture.h"
#include "combat/enemies/irs_enemy_controller.h"
#include "combat/final_bosses/corrupt_onion_enemy_controller.h"
#include "combat/hazards/laser_controller.h"
#include "core/hub/map_object.h"
#include "core/maps/plot_controller.h"
#include "core/seams/core_maps.h"
#include "core/seams/ui_dialogue.h"
#include "engine/anim/animator.h"
#include "engine/base/files.h"
#include "expect_logged_errors.h"
#include "player/progress/document_object.h"

namespace combat::final_bosses::test {
using combat::enemies::IRSEnemyController;
using player::progress::DocumentObject;
namespace {

using bosses::test::SaidLines;

// Records the scene change the nuke asks for, with the game time it came at.
struct RecordingLoader : core::seams::SceneLoader {
    int loads = 0;
    std::string scene;
    core::base::LoadingScreenType type{};
    // Game time of the latest request; -1 until one arrives.
    float at = -1;
    // Never claims to be busy, so a caller that asks is not held back and a repeated request would
    // show up in loads.
    bool IsLoading() const override { return false; }
    // Only records the request and changes no scene, so the onion and its world stay there to be
    // examined afterwards.
    void LoadScene(const std::string& sceneToLoad, engine::Scene*, core::base::LoadingScreenType t, bool) override {
        ++loads;
        scene = sceneToLoad;
        type = t;
        at = engine::Time::time();
    }
};

// Sets up the boss world with a player, a recorder for spoken lines and one for scene changes. A
// test calls Onion first, then Transform to get past the squad phase, then either raises attacks
// by hand or calls Beat. The documents have to be torn before Beat, since they decide which defeat
// follows.
class CorruptOnionTest : public bosses::test::BossFixture {
protected:
    void SetUp() override {
        BossFixture::SetUp();
        engine::Templates::Add("TestForkTool", {{"name", "TestForkTool"}, {"components", {{{"type", "TestTool"}}}}});
        core::base::Seam<core::seams::DialoguePopups>::Connect(&lines);
        core::base::Seam<core::seams::SceneLoader>::Connect(&loader);
        player = Player({0, -6});
    }
    void TearDown() override {
        // The seams point at members of this fixture, so they are disconnected before the fixture
        // goes away.
        core::base::Seam<core::seams::SceneLoader>::Connect(nullptr);
        core::base::Seam<core::seams::DialoguePopups>::Connect(nullptr);
        BossFixture::TearDown();
    }
    // The game's template with a recording fork, and its squad of three.
    CorruptOnionEnemyController* Onion(engine::Vec2 at = {0, 0}) {
        engine::GameObject* go = Make("EnemyCorruptOnion", at);
        auto* onion = go ? go->GetComponent<CorruptOnionEnemyController>() : nullptr;
        if (!onion) return nullptr;
        onion->toolPrefab = engine::Templates::Get("TestForkTool");
        for (int i = 0; i < 3; ++i) {
            // The three stand in a row at x = -4, 0 and 4, from -4 + 4 * i.
            engine::GameObject* member = Make("EnemyIRS", {-4.0f + 4.0f * static_cast<float>(i), 4});
            auto* irs = member->GetComponent<IRSEnemyController>();
            // Sharing both channels ties the squad to this onion: its order reaches them, and
            // their falls are counted by it.
            irs->irsAttackChannel = onion->irsAttackChannel;
            irs->irsFallenChannel = onion->irsFallenChannel;
            // The list is only ever added to, so Onion is meant to be called once per test; a
            // second call would leave six members in it.
            squad.push_back(irs);
        }
        for (int i = 0; i < 100 && lines.said.empty(); ++i) Step();  // its starting cooldown, then the first line
        return onion;
    }
    // The damage is far above what a member can take, but death comes only when the stun ends, so
    // time has to pass before the fall is counted. The pointer shouldn't be used after this.
    void Fell(IRSEnemyController* irs) {
        irs->TakeDamage("Player", 999, {}, true, true);
        Seconds(0.6f);  // the stun ends in its death
    }
    // Kills the squad and lets the transformation happen.
    void Transform(CorruptOnionEnemyController* onion) {
        for (IRSEnemyController* irs : squad) Fell(irs);
        // Stops as soon as the onion is introduced. If that doesn't happen within 100 steps it
        // returns anyway, and the caller's own checks have to notice.
        for (int i = 0; i < 100 && !onion->GetIntroduced(); ++i) Step();
    }
    void TearDocuments(bool leaveOne) {
        // Tears every document, including those that don't count for the ending. With leaveOne,
        // doc_map stays whole, and that is enough to hold back the fake-out.
        for (const DocumentObject* d : engine::Assets::All<DocumentObject>("Database/Documents")) {
            if (leaveOne && d->Index == "doc_map") continue;
            progress->SetDocumentRipped(d);
        }
    }
    // Beats it: 0 health, the stun runs out, and the death burst is waited out.
    void Beat(CorruptOnionEnemyController* onion) {
        player->transform().SetPosition({0, -6, 0});
        onion->TakeDamage("Player", 999, {}, true, true);
        // Any outcome ends the wait: setOffNuke marks the fake-out, while a missing or dying
        // object marks the real death. The null check must come before IsDestroying, which is
        // called through the same pointer. The limit of 600 steps keeps a stuck defeat from
        // running forever.
        for (int i = 0; i < 600 && onion->gameObject() && !onion->setOffNuke && !onion->gameObject()->IsDestroying(); ++i)
            Step();
    }

    SaidLines lines;
    RecordingLoader loader;
    combat::life::test::TestPlayer* player = nullptr;
    std::vector<IRSEnemyController*> squad;
};

TEST_F(CorruptOnionTest, TheSquadFirstThenTheTransformation) {
    auto* onion = Onion();
    ASSERT_NE(onion, nullptr);
    ASSERT_EQ(lines.said, std::vector<std::string>{"corrupt_onion_irs"});
    Step();
    for (IRSEnemyController* irs : squad) EXPECT_TRUE(irs->canAttack) << "the squad is ordered in";

    // Kept for comparison, because the transformation replaces the index and with it the name.
    const std::string firstName = onion->GetName();
    // The checks come before each kill, so they run with 0, 1 and 2 members down. The third fall
    // then opens the way to the transformation, which the wait after the loop gives time to
    // happen.
    for (size_t fallen = 0; fallen < squad.size(); ++fallen) {
        SCOPED_TRACE(testing::Message() << fallen << " fell");
        EXPECT_FALSE(onion->TakeDamage("Player", 1, {}, true, true)) << "untouchable while the squad stands";
        EXPECT_EQ(onion->GetCurrentHealth(), onion->GetMaxHealth());
        EXPECT_FALSE(onion->GetCorrupted());
        EXPECT_EQ(onion->irsFallen, static_cast<int>(fallen));
        Fell(squad[fallen]);
    }
    for (int i = 0; i < 100 && !onion->GetIntroduced(); ++i) Step();
    ASSERT_TRUE(onion->GetIntroduced());
    EXPECT_EQ(lines.said, (std::vector<std::string>{"corrupt_onion_irs", "corrupt_onion_transform"}));

    // The new identity, size and glow.
    EXPECT_EQ(onion->index, "corrupt_onion_mutated");
    EXPECT_NE(onion->GetName(), firstName);
    EXPECT_EQ(onion->GetPortraitSprite(), onion->corruptDialogueSprite);
    EXPECT_NE(onion->corruptDialogueSprite, nullptr);
    EXPECT_FLOAT_EQ(onion->transform().LocalScale().x, onion->mutatedScale.x);
    EXPECT_TRUE(onion->radioactiveAura.Get()->activeSelf());
    EXPECT_TRUE(onion->GetAnimator()->GetBool("Corrupted"));
    EXPECT_TRUE(onion->TakeDamage("Player", 1, {}, false, true)) << "vulnerable once transformed";
}

TEST_F(CorruptOnionTest, TheLaserPointsAlongTheAimAndEndsTheAttackWhenGone) {
    auto* onion = Onion();
    Transform(onion);
    onion->attacks.clear();  // the test raises the attacks itself
    struct Case {
        engine::Vec3 aim;
    };
    // Each aim has length 1, so the cosine and sine of the laser's angle can be compared directly
    // with its x and y. For (-0.6, 0.8), 0.36 + 0.64 = 1 and the angle is about 127 degrees.
    for (const Case c : {Case{{1, 0, 0}}, Case{{0, 1, 0}}, Case{{-1, 0, 0}}, Case{{0, -1, 0}}, Case{{-0.6f, 0.8f, 0}}}) {
        SCOPED_TRACE(testing::Message() << "aim " << c.aim.x << "," << c.aim.y);
        onion->aim = c.aim;
        onion->AttackLaser();
        engine::GameObject* laser = onion->currentLaserObject.Get();
        ASSERT_NE(laser, nullptr);
        EXPECT_TRUE(onion->GetStunResistant());
        EXPECT_EQ(laser->parent(), onion->gameObject()->parent()) << "a sibling of the onion";
        const float z = laser->transform().EulerAngles().z * engine::kDeg2Rad;
        EXPECT_NEAR(std::cos(z), c.aim.x, 1e-3f);
        EXPECT_NEAR(std::sin(z), c.aim.y, 1e-3f);
        EXPECT_EQ(laser->GetComponent<hazards::LaserController>()->targetScale.x, onion->laserScale);

        onion->AttackLaser();  // waits while it lives
        EXPECT_TRUE(onion->GetStunResistant());
        engine::GameObject::Destroy(laser);
        // Lets the destroyed laser really go, so that the next call finds none alive.
        Step();
        // The third call ends the attack and resets spawnedLaser. Without that reset the next aim
        // in the loop would get no laser of its own.
        onion->AttackLaser();
        EXPECT_FALSE(onion->GetStunResistant());
        EXPECT_FALSE(onion->spawnedLaser) << "the next laser attack makes a new one";
    }
}

TEST_F(CorruptOnionTest, TheForkWaitsForItsWindUpAndVomitLeavesAPuddle) {
    auto* onion = Onion();
    Transform(onion);
    onion->attacks.clear();
    Step();
    // Out of reach it runs at the player.
    onion->AttackFork();
    // The player still stands six units below the onion's starting point, too far for the fork, so
    // the call only sets a walking direction.
    EXPECT_GT(onion->input.xy().SqrLength(), 0);
    EXPECT_EQ(Count("TestForkTool"), 0);

    player->transform().SetPosition({0.5f, 0, 0});
    Step();
    int frames = 0;
    // The wind-up advances with repeated calls, so the attack is raised once per step until the
    // fork appears. The number of calls times the fixed step is then the measured delay, which has
    // to match forkDelayTime within 0.03 s.
    while (Count("TestForkTool") == 0 && frames < 200) {
        onion->AttackFork();
        ++frames;
        // Checked only while there is no fork, because the call that throws it also lets the aim
        // go again.
        if (Count("TestForkTool") == 0) EXPECT_TRUE(onion->stopAiming) << "the aim is frozen during the wind-up";
        Step();
    }
    EXPECT_EQ(Count("TestForkTool"), 1);
    EXPECT_NEAR(static_cast<float>(frames) * engine::Time::kFixedDeltaTime, onion->forkDelayTime, 0.03f);
    EXPECT_FALSE(onion->stopAiming);
    EXPECT_FALSE(onion->GetStunResistant());

    // Starting values are noted because puddles and shakes from earlier in the fight would
    // otherwise be counted too.
    const int puddles = Count("SludgePool");
    const int shakes = camera.shakes;
    // The attack has three parts, each called by hand: AttackVomit turns stun resistance on, Vomit
    // leaves the puddle and shakes the camera, and EndAttack turns the resistance off.
    onion->AttackVomit();
    EXPECT_TRUE(onion->GetStunResistant());
    onion->Vomit();
    EXPECT_EQ(Count("SludgePool"), puddles + 1);
    EXPECT_GT(camera.shakes, shakes);
    onion->EndAttack();
    EXPECT_FALSE(onion->GetStunResistant());
}

TEST_F(CorruptOnionTest, TheDefeatIsTheEndingWhileACountingDocumentIsWhole) {
    TearDocuments(/*leaveOne=*/true);
    ASSERT_FALSE(progress->GetAllDocumentsRipped());
    auto* onion = Onion();
    Transform(onion);
    // Holds the object through a Ref, whose Get can be tested for null after the object is gone.
    // The check below accepts both stages, marked for destruction or already removed.
    engine::Ref<engine::GameObject> object = onion->gameObject();
    Beat(onion);
    EXPECT_TRUE(!object.Get() || object.Get()->IsDestroying()) << "the burst's final blast removes it";
    EXPECT_TRUE(lines.Said("corrupt_onion_death"));
    EXPECT_FALSE(lines.Said("corrupt_onion_fakeout"));
    EXPECT_TRUE(progress->WasGameBeat());
    EXPECT_FALSE(progress->WasFinalBeat());
    // Twice the half second that the nuke takes after a fake-out, so a wrongly started one would
    // have asked for its scene by now.
    Seconds(1);
    EXPECT_EQ(loader.loads, 0) << "no nuke";
}

TEST_F(CorruptOnionTest, WithEveryCountingDocumentTornTheNukeFollowsHalfASecondAfterTheFakeout) {
    TearDocuments(/*leaveOne=*/false);
    auto* onion = Onion();
    // Given explicitly, because without a map the onion logs an error and asks for no scene.
    onion->nukeMap = engine::Assets::Get<core::hub::MapObject>("demo_grove");
    ASSERT_NE(onion->nukeMap, nullptr);
    Transform(onion);
    Beat(onion);
    ASSERT_TRUE(onion->setOffNuke) << "a fake-out";
    // Beat returns on the step where the fake-out shows, so this is its time to within about a
    // step; the tolerance of 0.03 s covers that.
    const float fakeoutAt = engine::Time::time();
    // The fake-out keeps the onion at 1 health and invulnerable, so nothing can finish it off
    // before the button is pressed.
    EXPECT_EQ(onion->GetCurrentHealth(), 1);
    EXPECT_TRUE(onion->GetInvulnerable());
    EXPECT_FALSE(onion->GetStunned());
    EXPECT_TRUE(lines.Said("corrupt_onion_fakeout"));
    EXPECT_FALSE(lines.Said("corrupt_onion_death"));
    EXPECT_TRUE(progress->WasGameBeat());
    EXPECT_TRUE(onion->detonatorAnimator.Get() != nullptr);

    const int shakes = camera.shakes;
    for (int i = 0; i < 100 && loader.loads == 0; ++i) Step();
    ASSERT_EQ(loader.loads, 1);
    EXPECT_NEAR(loader.at - fakeoutAt, 0.5f, 0.03f);
    EXPECT_TRUE(onion->pressedButton);
    EXPECT_TRUE(onion->detonatorAnimator.Get()->gameObject()->activeSelf());
    EXPECT_GT(camera.shakes, shakes) << "the camera shakes while the nuke comes";
    EXPECT_EQ(loader.scene, "Main");
    EXPECT_EQ(loader.type, core::base::LoadingScreenType::Nuke);
    EXPECT_EQ(game->GetCurrentMapObject(), onion->nukeMap);
    EXPECT_EQ(game->GetCurrentSpawnerIndex(), "nuke_start");
    Seconds(1);
    EXPECT_EQ(loader.loads, 1) << "asked once";
}

TEST_F(CorruptOnionTest, WithoutANukeMapItSaysSoAndStays) {
    TearDocuments(/*leaveOne=*/false);
    auto* onion = Onion();
    onion->nukeMap = nullptr;
    Transform(onion);
    // Set up just before the defeat, so that it covers only the messages that the defeat produces.
    test_support::ExpectLoggedErrors expectErrors("nukeMap");
    Beat(onion);
    // Four times the nuke's delay: long enough for a late scene request to show, and for a message
    // repeated on every step to push the count above one.
    Seconds(2);
    EXPECT_EQ(loader.loads, 0);
    EXPECT_EQ(expectErrors.count(), 1u) << "told once";
    ASSERT_NE(onion->gameObject(), nullptr);
    EXPECT_EQ(onion->GetCurrentHealth(), 1);
}

TEST_F(CorruptOnionTest, TheNormalEndingLeavesTheCompletionShortOfAHundred) {
    // Matches the two hearts added below, so that hearts are complete and the last missing share
    // can only come from the final ending.
    progress->heartsMax = 2;  // the demo world's setting
    for (const char* item : {"hat_straw", "hat_cloud", "heart_a", "heart_b"})
        progress->InventoryAddItem(engine::Assets::Get<player::progress::ItemObject>(item));
    TearDocuments(/*leaveOne=*/false);
    progress->GameBeat();  // the fake-out records it too
    EXPECT_LT(progress->GetPercentage(), 100) << "the final ending is still missing";
    progress->FinalBeat();
    EXPECT_EQ(progress->GetPercentage(), 100);
}

// --- the story page's documents ---

DocumentObject* Doc(const char* index, bool endGame, bool counts) {
    // Filed under the documents folder so that a search of all documents finds it too, then
    // fetched by its index alone.
    engine::Assets::Add(std::string("Database/Documents/") + index,
                        {{"type", "DocumentObject"}, {"Index", index}, {"EndGame", endGame}, {"CountsForEnding", counts}});
    return const_cast<DocumentObject*>(engine::Assets::Get<DocumentObject>(index));
}

TEST_F(CorruptOnionTest, TheStoryPageDocumentsAreChecked) {
    DocumentObject* opening = Doc("test_opening", false, true);
    DocumentObject* closing = Doc("test_closing", true, false);
    DocumentObject* endingThatCounts = Doc("test_closing_counts", true, true);
    struct Case {
        const DocumentObject *beginning, *ending;
        size_t problems;
    };
    // The expected counts fit four rules: a beginning must count and must not end the game, while
    // an ending must end the game and must not count. The closing page used as a beginning breaks
    // both of its rules, hence 2; the page that ends the game and counts breaks one rule in either
    // place. Missing documents are no problem.
    for (const Case c : {Case{opening, closing, 0}, Case{closing, closing, 2}, Case{opening, endingThatCounts, 1},
                         Case{endingThatCounts, closing, 1}, Case{nullptr, nullptr, 0}}) {
        SCOPED_TRACE(testing::Message() << (c.beginning ? c.beginning->Index : "none") << " / "
                                        << (c.ending ? c.ending->Index : "none"));
        EXPECT_EQ(core::maps::PlotController::CheckDocuments(c.beginning, c.ending).size(), c.problems);
    }
    // The game's own page passes.
    const auto* gameOpening = engine::Assets::Get<DocumentObject>("doc_opening");
    const auto* gameClosing = engine::Assets::Get<DocumentObject>("doc_closing");
    EXPECT_TRUE(core::maps::PlotController::CheckDocuments(gameOpening, gameClosing).empty());
}

TEST_F(CorruptOnionTest, ADocumentThatEndsTheGameNeverHoldsBackTheFinalEnding) {
    Doc("test_closing_counts", true, true);
    // The fixture's manager started before this document existed, so it is replaced by one that
    // starts with the document already registered. The steps between let the old one go and the
    // new one start.
    engine::GameObject::Destroy(progress->gameObject());
    Step();
    progress = engine::GameObject::Create("PlayerManager")->AddComponent<player::progress::PlayerManager>();
    Step();
    for (const DocumentObject* d : engine::Assets::All<DocumentObject>("Database/Documents"))
        if (!d->EndGame) progress->SetDocumentRipped(d);
    // The two answers must differ here: the first leaves out documents that end the game, while
    // the second still sees one that isn't torn.
    EXPECT_TRUE(progress->GetAllDocumentsRipped());
    EXPECT_FALSE(progress->GetAllDocumentsRippedReal());
}

}  // namespace
}  // namespace combat::final_bosses::test

namespace combat::final_bosses::test {
namespace {

// Every document the final ending waits for must be somewhere a player can
// get it: named by a map object, a template or the story page.
TEST(CountingDocuments, EachOneCanBeFoundInTheWorld) {
    // The text of all files directly inside the three folders, joined for a plain search. The
    // paths are relative, so the test has to run from the directory that holds data.
    std::string world;
    for (const char* folder : {"data/maps", "data/templates", "data/scenes"})
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (auto text = engine::files::ReadText(entry.path().string())) world += *text;
    // Documents registered by other tests would otherwise be counted as part of the game, so only
    // the shipped assets are loaded.
    engine::Assets::Clear();
    engine::Assets::LoadAll("data/assets");
    int counting = 0;
    for (const DocumentObject* d : engine::Assets::All<DocumentObject>("Database/Documents")) {
        if (!d->CountsForEnding || d->EndGame) continue;
        ++counting;
        // The quotes are part of the search, so an index can't be found inside a longer one:
        // "doc_a" doesn't match "doc_ab".
        EXPECT_NE(world.find("\"" + d->Index + "\""), std::string::npos) << d->Index << " is nowhere to be found";
    }
    // With no counting documents the loop would check nothing and still pass.
    EXPECT_GT(counting, 0);
    engine::Assets::Clear();
}

}  // namespace
}  // namespace combat::final_bosses::test
