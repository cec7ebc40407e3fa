// The boss spawner, the death burst and the hands.
#include "boss_fixture.h"
#include "combat/bosses/boss_explosion_controller.h"
#include "combat/bosses/boss_spawner_controller.h"
#include "combat/bosses/fist_hand_controller.h"
#include "combat/bosses/jerry_spawner_controller.h"
#include "combat/bosses/pull_hand_controller.h"
#include "player/crops/plant_controller.h"

namespace combat::bosses::test {
using namespace combat::life;
using namespace combat::life::test;
namespace {

// The spawner keeps its boss as a child, puts the reward plant at the scene root and removes
// itself after the win. The tests therefore hold few pointers and look things up afresh in the
// main scene after stepping.
class BossSpawnerTest : public BossFixture {
protected:
    // The fields are filled in before any Step, so the spawner's first update already sees them.
    // The identifier ends up in the save keys: "test_boss" gives boss_test_boss_killed for the
    // boss and plant_test_boss_grown for its crop.
    BossSpawnerController* Spawner(bool saveDeath = true, engine::GameObject* blocker = nullptr) {
        auto* go = engine::GameObject::Create("Spawner");
        go->transform().SetPosition({3, -3, 0});
        auto* s = go->AddComponent<BossSpawnerController>();
        s->identifier = "test_boss";
        s->bossPrefab = engine::Templates::Get("TestBoss");
        s->saveDeath = saveDeath;
        s->rewardCrop = engine::Assets::Get<player::progress::CropObject>("crop_melon");
        s->plantPrefab = engine::Templates::Get("PlantSpot");
        s->cropRewardPosition = {5, -6, 0};
        s->itemRewardPrefab = engine::Templates::Get("TestReward");
        s->itemRewardOffset = {7, -6, 0};
        if (blocker) s->objectsBlockingSpawn.push_back(blocker);
        return s;
    }
    // Searches only the direct children of roots named "Spawner" and skips objects on their way
    // out. Null can mean not spawned yet, beaten, or the spawner itself gone, so pair it with
    // another check where the difference matters.
    EnemyBase* Boss() const {
        for (engine::GameObject* g : main->roots())
            if (g->name() == "Spawner")
                for (engine::GameObject* c : g->children())
                    if (auto* e = c->GetComponent<EnemyBase>(); e && !c->IsDestroying()) return e;
        return nullptr;
    }
    // Kills the boss and waits out its death burst.
    void Beat() {
        // A failed assert returns from Beat alone; the calling test carries on.
        EnemyBase* boss = Boss();
        ASSERT_NE(boss, nullptr);
        boss->TakeDamage("Player", 999, {}, true, true);
        // The wait has to cover the stun, the eight rays, the cry and the fade. If the burst's
        // times grow, this must grow with them.
        Seconds(6);
    }
    // Returns the first live plant at the scene root, so it is only unambiguous with one rewarded
    // spawner in the scene.
    player::crops::PlantController* RewardPlant() const {
        for (engine::GameObject* g : main->roots())
            if (auto* p = g->GetComponent<player::crops::PlantController>(); p && !g->IsDestroying()) return p;
        return nullptr;
    }
};

// Covers the first win and two later visits. The killed flag holds back the boss, while the grown
// flag holds back only the crop: the plant spot itself is still created.
TEST_F(BossSpawnerTest, ABeatenBossNeverReturnsButItsRewardsDoAndThePlantGrowsOnce) {
    Player({0, 0});
    Spawner();
    Step(2);
    ASSERT_NE(Boss(), nullptr);
    EXPECT_EQ(Count("TestReward"), 0) << "no reward before the fight";
    Step(10);
    EXPECT_EQ(Count("TestBoss"), 1) << "created once";

    Beat();
    EXPECT_EQ(Boss(), nullptr);
    EXPECT_TRUE(SaveFlag("boss_test_boss_killed"));
    EXPECT_EQ(Count("Spawner"), 0) << "the spawner is done";
    EXPECT_EQ(Count("TestLoot"), 1) << "the boss's loot";
    EXPECT_EQ(Count("TestReward"), 1);
    player::crops::PlantController* plant = RewardPlant();
    ASSERT_NE(plant, nullptr);
    EXPECT_EQ(plant->identifier, "test_boss");
    EXPECT_TRUE(plant->growOnceSave);
    EXPECT_EQ(plant->crop, engine::Assets::Get<player::progress::CropObject>("crop_melon"));
    EXPECT_NEAR(plant->transform().Position().x, 5, 1e-4f);
    EXPECT_NEAR(plant->transform().Position().y, -6, 1e-4f);
    EXPECT_NE(plant->GetBud(), nullptr) << "the reward crop grows";

    // The crop is grown and used up; later visits hand out the item again, the crop never.
    store->SetData("plant_test_boss_grown", true, false);
    // Two rounds, because the second shows that handing out the item on a return visit does not
    // use it up.
    for (int visit = 0; visit < 2; ++visit) {
        // Clears the last visit's plant and item, so a count of 1 below means this visit's spawner
        // made them.
        Leave();
        Player({0, 0});
        Spawner();
        Step(3);
        EXPECT_EQ(Boss(), nullptr) << visit;
        EXPECT_EQ(Count("TestBoss"), 0) << visit;
        EXPECT_EQ(Count("TestReward"), 1) << visit;
        ASSERT_NE(RewardPlant(), nullptr) << visit;
        EXPECT_EQ(RewardPlant()->GetBud(), nullptr) << visit;
    }
}

// With saveDeath off the win still pays out, but no flag is written, so the next visit starts from
// the fight again.
TEST_F(BossSpawnerTest, WithoutSaveDeathTheBossReturnsYetItsRewardsWereGiven) {
    Player({0, 0});
    Spawner(false);
    Step(2);
    Beat();
    EXPECT_FALSE(SaveFlag("boss_test_boss_killed"));
    EXPECT_EQ(Count("TestReward"), 1);
    Leave();
    Player({0, 0});
    Spawner(false);
    Step(2);
    EXPECT_NE(Boss(), nullptr);
    // Leave removed the first reward, so 0 shows that the new spawner gives nothing ahead of its
    // own fight.
    EXPECT_EQ(Count("TestReward"), 0);
}

TEST_F(BossSpawnerTest, WaitsForThePlayerAndForEveryBlockingObjectThenMovesThePlayer) {
    engine::GameObject* blocker = engine::GameObject::Create("Blocker");
    // Created before the player on purpose, so that the first five steps run without one.
    BossSpawnerController* spawner = Spawner(true, blocker);
    Step(5);
    EXPECT_FALSE(spawner->bossSpawned) << "no player yet";
    spawner->relocatePlayer = true;
    spawner->relocatedPlayerPosition = {2, -5};
    TestPlayer* p = Player({0, 0});
    Step(30);
    EXPECT_FALSE(spawner->bossSpawned) << "blocked";
    EXPECT_EQ(p->transform().Position().x, 0) << "the player stays until the boss comes";
    engine::GameObject::Destroy(blocker);
    Step(2);
    EXPECT_TRUE(spawner->bossSpawned);
    EXPECT_NE(Boss(), nullptr);
    EXPECT_NEAR(p->transform().Position().x, 2, 0.05f) << "stepped to where the fight wants it";
    EXPECT_NEAR(p->transform().Position().y, -5, 0.05f);
}

// The spawner counts the boss as beaten when its object goes, not when its health runs out. A
// fake-out keeps the object, so neither flag nor reward may appear until it is destroyed.
TEST_F(BossSpawnerTest, AFakeOutDeathHandsBackAndTheSpawnerWaitsForTheRealEnd) {
    Player({0, 0});
    BossSpawnerController* spawner = Spawner();
    Step(2);
    EnemyBase* boss = Boss();
    ASSERT_NE(boss, nullptr);
    // Must be set before the killing blow; the burst that follows then hands the boss back with 1
    // health instead of ending it.
    boss->SetBossDeathFakeout(true);
    Beat();
    ASSERT_EQ(Boss(), boss) << "the boss keeps its object";
    EXPECT_EQ(boss->GetCurrentHealth(), 1);
    EXPECT_TRUE(boss->GetInvulnerable());
    EXPECT_FALSE(boss->GetStunned());
    EXPECT_EQ(Count("BossExplosion"), 0) << "the burst is over";
    EXPECT_EQ(Count("TestLoot"), 0) << "no loot on a fake-out";
    EXPECT_FALSE(SaveFlag("boss_test_boss_killed"));
    EXPECT_EQ(Count("TestReward"), 0);

    engine::GameObject::Destroy(boss->gameObject());  // the boss's own ending removes it
    Step(2);
    EXPECT_TRUE(SaveFlag("boss_test_boss_killed"));
    EXPECT_EQ(Count("TestReward"), 1);
    (void)spawner;
}

TEST_F(BossSpawnerTest, TheBurstGrowsItsRaysInTurnAndBrightensUntilTheBlast) {
    Player({0, 0});
    Spawner();
    Step(2);
    EnemyBase* boss = Boss();
    boss->TakeDamage("Player", 999, {}, true, true);
    Seconds(0.6f);  // the stun ends: the burst starts
    ASSERT_EQ(Count("BossExplosion"), 1);
    BossExplosionController* burst = nullptr;
    for (engine::GameObject* g : main->roots())
        if (auto* b = g->GetComponent<BossExplosionController>()) burst = b;
    ASSERT_NE(burst, nullptr);
    ASSERT_EQ(burst->rayTransforms.size(), 8u);
    const float rayTime = burst->rayTime;
    // Stopping halfway through a ray keeps the check away from the change between two rays. After
    // 2.5 ray times the first two are full, the third is growing and currentRay reads 3, while ray
    // 5 still has no size.
    Seconds(rayTime * 2.5f);
    EXPECT_EQ(burst->currentRay, 3) << "one ray after another";
    EXPECT_NEAR(burst->rayTransforms[0]->transform().LocalScale().x, 1, 1e-3f);
    EXPECT_NEAR(burst->rayTransforms[5]->transform().LocalScale().x, 0, 1e-3f);
    const float glowMid = burst->spriteRenderer->color.a;
    // 2.5 of 8 rays is a share of about 0.31, which lies inside this band.
    EXPECT_GT(glowMid, 0.2f);
    EXPECT_LT(glowMid, 0.5f);
    EXPECT_GT(camera.shakes, 0);
    EXPECT_NEAR(burst->transform().Position().x, boss->transform().Position().x, 1e-3f) << "sits on the boss";
    // 2.5 + 6 makes 8.5 ray times, just past the eighth ray: the cry has begun but is not over.
    Seconds(rayTime * 6);
    EXPECT_TRUE(burst->cried) << "the boss's damage sound is its cry";
    EXPECT_NE(Boss(), nullptr) << "the boss waits out the cry";
    Seconds(burst->deathCryTime + 0.05f);
    EXPECT_EQ(Boss(), nullptr) << "then the final blast";
    EXPECT_EQ(Count("TestLoot"), 1);
    // fadeTime is read before the wait begins; by its end the burst object is gone.
    Seconds(burst->fadeTime + 0.1f);
    EXPECT_EQ(Count("BossExplosion"), 0);
}

TEST_F(BossSpawnerTest, JerryComesUntilBeatenThenOnlyItsRewardWhileItCanBeHad) {
    Player({0, 0});
    // Builds a fresh spawner as entering the map would. The returned pointer is used on the first
    // visit only, while that spawner still waits for its boss.
    auto visit = [&] {
        engine::GameObject* go = Make("JerrySpawner", {4, 0});
        auto* spawner = go->GetComponent<JerrySpawnerController>();
        spawner->itemRewardPrefab = engine::Templates::Get("TestReward");
        spawner->itemRewardObject = engine::Assets::Get<player::progress::ItemObject>("key_cherry");
        Step(2);
        return spawner;
    };
    JerrySpawnerController* spawner = visit();
    ASSERT_TRUE(spawner->jerrySpawned);
    engine::GameObject* jerry = spawner->jerryObject.Get();
    ASSERT_NE(jerry, nullptr);
    EXPECT_EQ(jerry->parent(), spawner->gameObject()->parent()) << "a sibling of the spawner";
    EXPECT_EQ(Count("TestReward"), 0);
    // Removing the object is enough to count as a defeat. No loot drops this way, so a TestReward
    // here could only come from the spawner.
    engine::GameObject::Destroy(jerry);
    Step(2);
    EXPECT_TRUE(SaveFlag(JerrySpawnerController::GetJerryKilledIdentifier()));
    EXPECT_EQ(Count("JerrySpawner"), 0);
    EXPECT_EQ(Count("TestReward"), 0) << "its loot was its own drop";

    Leave();
    Player({0, 0});
    visit();
    EXPECT_EQ(Count("EnemyMutatedHam"), 0);
    EXPECT_EQ(Count("TestReward"), 1);
    Leave();
    Player({0, 0});
    // Owning the item is what stops the reward on the third visit; the killed flag is the same as
    // on the second.
    engine::Assets::Get<player::progress::ItemObject>("key_cherry")->Pickup();
    visit();
    EXPECT_EQ(Count("TestReward"), 0) << "already owned";
}

// --- hands ------------------------------------------------------------------

class HandTest : public BossFixture {
protected:
    // The base set-up comes first, since it builds the world the owner is placed in. The owner
    // stands at x = -6, left of the hands and mostly of the player, and the shoulder ends up at
    // (-5.5, 0.5).
    void SetUp() override {
        BossFixture::SetUp();
        owner = Living<EnemyBase>("Owner", "Enemy", {-6, 0}, 12);
        armRoot = engine::GameObject::Create("Shoulder", owner->gameObject());
        armRoot->transform().SetLocalPosition({0.5f, 0.5f, 0});
        Step();
    }
    // Setup has to run before the next Step, because a hand without an owner removes itself. The
    // result is null if the template or its component is not there, so tests check it before use.
    template <class H>
    H* Hand(const char* name, engine::Vec2 at) {
        engine::GameObject* go = Make(name, at);
        H* hand = go ? go->GetComponent<H>() : nullptr;
        if (hand) hand->Setup(owner->gameObject(), armRoot, owner->GetDynamicSpriteController(), owner);
        return hand;
    }
    EnemyBase* owner = nullptr;
    engine::GameObject* armRoot = nullptr;
};

TEST_F(HandTest, APullHandGrabsAndPullsUntilFireBreaksIt) {
    TestPlayer* p = Player({0, 0}, [](engine::GameObject* go) {
        go->AddComponent<FlammableController>()->flameCropPrefab = engine::Templates::Get("TestLitFlame");
    });
    p->walk = true;  // a pull acts through the walk
    auto* hand = Hand<PullHandController>("HandPull", {-3, 0});
    ASSERT_NE(hand, nullptr);
    hand->SetPullAmount(8);
    Seconds(1.2f);
    ASSERT_TRUE(hand->grabbed) << "it caught up with the player";
    EXPECT_EQ(hand->GetRB2D(), nullptr) << "no body once it holds on";
    const float grabbedAt = p->transform().Position().x;
    Seconds(0.5f);
    // The owner is at negative x, so being pulled towards it lowers the player's x.
    EXPECT_LT(p->transform().Position().x, grabbedAt - 0.1f) << "pulled towards the owner";
    EXPECT_NEAR(hand->transform().Position().x, p->transform().Position().x, 0.05f) << "rides on the player";
    EXPECT_GT(owner->GetDynamicSpriteController()->extraSpriteRenderers.size(), 0u);

    p->GetFlammableController()->SetOnFire();
    Step(2);
    EXPECT_EQ(Count("HandPull"), 0) << "fire frees the player";
    EXPECT_EQ(Count("Poof"), 1);
    // The hand lent its sprites to the owner's controller while it lived, and has to take them out
    // again when it goes.
    EXPECT_EQ(owner->GetDynamicSpriteController()->extraSpriteRenderers.size(), 0u);
}

TEST_F(HandTest, AFistChasesThenSlamsIntoAnExplosionAndCallsItsChannel) {
    TestPlayer* p = Player({0, 0});
    int smashes = 0;
    // The listener captures a local by reference, so the channel must not fire after this test's
    // body ends.
    game->GetChannelEvent("test_smash").Add([&] { ++smashes; });
    auto* fist = Hand<FistHandController>("HandFist", {-3, 0});
    ASSERT_NE(fist, nullptr);
    fist->smashChannel = "test_smash";
    Step(2);
    EXPECT_FLOAT_EQ(fist->transform().LocalScale().x, -1) << "the player is to its right";
    // The cap turns a fist that never gets close enough into a failed assert instead of an endless
    // loop.
    int guard = 0;
    while (!fist->slamming && guard++ < 200) Step();
    ASSERT_TRUE(fist->slamming);
    const engine::Vec3 slamAt = fist->transform().Position();
    Seconds(0.1f);
    EXPECT_EQ(fist->transform().Position().x, slamAt.x) << "it stops to wind up";
    // Health is still full in the wind-up, so the loss checked at the end comes from the blast and
    // not from touch.
    EXPECT_EQ(p->GetCurrentHealth(), 12);
    // Both times are read from the fist before the wait, during which it is destroyed.
    Seconds(fist->slamDelay + fist->animTime + 0.1f);
    EXPECT_EQ(Count("HandFist"), 0);
    EXPECT_EQ(smashes, 1);
    EXPECT_LT(p->GetCurrentHealth(), 12) << "the blast hurts";
}

TEST_F(HandTest, HandsOfADeadOwnerPoofOnceAndHandsWithoutAnOwnerJustGo) {
    Player({0, 0});
    Hand<FistHandController>("HandFist", {-3, 3});
    Hand<PullHandController>("HandPull", {-3, -3});
    Step();
    owner->SetDead(true);
    Step();
    EXPECT_EQ(Count("HandFist") + Count("HandPull"), 0);
    EXPECT_EQ(Count("Poof"), 2) << "one poof per hand, not one per step that noticed";

    // Made directly and not through Hand, which would call Setup. The poof count staying at 2
    // shows that it left silently.
    Make("HandPull", {3, 3});  // never set up
    Step();
    EXPECT_EQ(Count("HandPull"), 0);
    EXPECT_EQ(Count("Poof"), 2);
}

TEST_F(HandTest, TheArmStretchesBackToTheShoulder) {
    Player({4, 0});
    auto* hand = Hand<PullHandController>("HandPull", {-2, 0});
    Step();
    // Measured from the wrist, where the arm sprite starts, and not from the hand's own position.
    const engine::Vec3 from = hand->wrist->transform().Position();
    const float distance = (armRoot->transform().Position() - from).xy().Length();
    EXPECT_NEAR(hand->wristSpriteRenderer->size.x, distance, 0.05f);
    const engine::Vec3 along = hand->wrist->transform().TransformDirection({1, 0, 0});
    // Dividing by the distance gives a unit vector, so the dot product below is the cosine of the
    // angle between arm and shoulder; above 0.99 means within about 8 degrees.
    const engine::Vec2 towards = (armRoot->transform().Position() - from).xy() * (1.0f / distance);
    EXPECT_GT(along.x * towards.x + along.y * towards.y, 0.99f) << "the arm points at the shoulder";
}

}  // namespace
}  // namespace combat::bosses::test
