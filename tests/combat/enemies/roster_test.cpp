// The roster's special rules, each on its real template.
#include <algorithm>
#include <cmath>

#include "../life/combat_fixture.h"
#include "combat/enemies/bunny_enemy_controller.h"
#include "combat/enemies/cupcake_enemy_controller.h"
#include "combat/enemies/donut_display_sprinkle_controller.h"
#include "combat/enemies/donut_enemy_controller.h"
#include "combat/enemies/ghost_enemy_controller.h"
#include "combat/enemies/irs_enemy_controller.h"
#include "combat/enemies/sheep_enemy_controller.h"
#include "combat/enemies/snail_enemy_controller.h"
#include "engine/physics/colliders.h"
#include "engine/tween/tween_system.h"
#include "player/progress/elite_object.h"

namespace combat::enemies::test {
using namespace combat::life;
using namespace combat::life::test;
namespace {

// Runs each regular enemy from its real template and checks the behaviour that sets it apart,
// after one table-driven test of what all kinds share. The fixture adds a tween system to the
// combat world, and Spawn, Count and Wall set up and inspect the scene. Some tests let frames pass
// and watch the result; others call an attack directly so that its effect can be counted call by
// call. State that an enemy settles on its first frame needs a Step between spawning and checking.
class RosterFixture : public CombatFixture {
protected:
    void SetUp() override {
        CombatFixture::SetUp();
        tweens = std::make_unique<engine::tween::TweenSystem>();
        rt->AddSystem(tweens.get(), engine::SystemOrder::Tweens);
    }
    void TearDown() override {
        // The runtime was handed a plain pointer to the tween system while the fixture keeps
        // ownership, so the base is torn down first; freeing tweens earlier could leave the
        // runtime with a dangling pointer.
        CombatFixture::TearDown();
        tweens.reset();
    }
    std::unique_ptr<engine::tween::TweenSystem> tweens;
    // T selects which component is handed back, so a test can reach a kind's own fields without a
    // cast. The result is null if the template is unknown or the object has no such component.
    template <class T = EnemyBase>
    T* Spawn(const char* name, engine::Vec2 at) {
        const engine::Template* t = engine::Templates::Get(name);
        EXPECT_NE(t, nullptr) << name;
        engine::GameObject* go = t ? engine::Instantiate(t, engine::Vec3{at.x, at.y, 0}) : nullptr;
        return go ? go->GetComponent<T>() : nullptr;
    }
    // Counts only roots, not children, and skips objects already marked for destruction, because
    // those can still be listed until a later step removes them.
    int Count(const std::string& name) const {
        int n = 0;
        for (engine::GameObject* g : main->roots())
            if (g->name() == name && !g->IsDestroying()) ++n;
        return n;
    }
    engine::GameObject* Wall(engine::Vec2 at, engine::Vec2 size) {
        auto* go = engine::GameObject::Create("Wall");
        go->SetLayer(10);
        go->transform().SetPosition({at.x, at.y, 0});
        go->AddComponent<engine::physics::BoxCollider2D>()->SetSize(size);
        return go;
    }
};

// Every kind: the attacks it rotates through, and that it dies into loot and its puff.
struct Kind {
    const char* name;
    // In rotation order: entry i is compared with the enemy's attack i, and the two lists must
    // have the same length.
    std::vector<const char*> methods;
};

TEST_F(RosterFixture, EachKindRotatesItsAttacksAndDiesIntoLoot) {
    const Kind kinds[] = {
        {"EnemyWorm", {"AttackChase"}},       {"EnemyChicken", {"AttackWander"}},  {"EnemySnail", {"AttackWander"}},
        {"EnemySlime", {"AttackChase"}},      {"EnemySheep", {"AttackWool"}},      {"EnemyMutatedHam", {"AttackChase"}},
        {"EnemyMutatedBean", {"AttackChase"}}, {"EnemyLollipop", {"AttackChase"}}, {"EnemyIRS", {"AttackChase"}},
        {"EnemyGhost", {"AttackChase"}},      {"EnemyFish", {"AttackWander"}},     {"EnemyDonut", {"AttackShoot"}},
        {"EnemyCupcake", {"AttackChase"}},    {"EnemyBunny", {"AttackHop"}},
    };
    Player({0, 0});
    for (const Kind& kind : kinds) {
        EnemyBase* e = Spawn(kind.name, {3, 3});
        ASSERT_NE(e, nullptr) << kind.name;
        ASSERT_EQ(e->attacks.size(), kind.methods.size()) << kind.name;
        for (size_t i = 0; i < kind.methods.size(); ++i) {
            // Exactly one handler must be bound, and this has to stop the test on failure because
            // the next line reads element 0.
            ASSERT_EQ(e->attacks[i].OnAttack.Bound().size(), 1u) << kind.name;
            EXPECT_EQ(e->attacks[i].OnAttack.Bound()[0].method, kind.methods[i]) << kind.name;
        }
        EXPECT_NE(e->lootTableObject, nullptr) << kind.name;
        ASSERT_NE(e->deathParticlesPrefab, nullptr) << kind.name;
        EXPECT_NE(e->GetPortraitSprite(), nullptr) << kind.name;
        EXPECT_NE(e->GetPatternSprite(), nullptr) << kind.name;
        // The index with "_name" added is the lookup key, so getting it back unchanged would mean
        // that no translation was found.
        EXPECT_NE(e->GetName(), e->index + "_name") << kind.name << ": a translated name";
        Seconds(1.0f);  // every attack has run at least once without trouble
        // The name and the count are taken before the death. Puffs of earlier kinds may still be
        // around under the same name, so the test looks for one more rather than for exactly one.
        const std::string puff = e->deathParticlesPrefab->name();
        const int before = Count(puff);
        e->Die();
        EXPECT_EQ(Count(puff), before + 1) << kind.name;
        EXPECT_TRUE(e->gameObject()->IsDestroying()) << kind.name;
        // Lets the dead enemy leave the scene before the next kind is spawned at the same spot.
        // Until then the object still exists, which is why it can be questioned after Die.
        Step();
    }
}

TEST_F(RosterFixture, AChaseWithACooldownMovesOnlyOnItsFrames) {
    Player({0, 0});
    // The bean's chase has a cooldown; the lollipop's is 0, so it follows every frame.
    auto* bean = Spawn<WalkerEnemyBase>("EnemyMutatedBean", {-6.5f, 0});
    // The two start on opposite sides of the player and level with it, so walking towards it
    // always shows in input.x. The distance must be long enough that the lollipop is still on its
    // way after all 60 counted frames.
    auto* lolly = Spawn<WalkerEnemyBase>("EnemyLollipop", {6.5f, 0});
    Step(2);
    int beanFrames = 0, lollyFrames = 0;
    const int frames = 60;
    for (int i = 0; i < frames; ++i) {
        Step();
        if (bean->input.x != 0) ++beanFrames;
        if (lolly->input.x != 0) ++lollyFrames;
    }
    EXPECT_EQ(lollyFrames, frames);
    EXPECT_GT(beanFrames, 0);
    // 60 / 10 gives 6, so the bean may move on five of the counted frames at most.
    EXPECT_LT(beanFrames, frames / 10) << "one frame per 0.4 s cooldown";
}

TEST_F(RosterFixture, ADonutWithThreeAmmoReloadsThenFiresThreeShots) {
    Player({0, -6});
    auto* donut = Spawn<DonutEnemyController>("EnemyDonut", {0, 0});
    ASSERT_EQ(donut->ammo, 3);
    std::vector<size_t> held;
    std::vector<int> shots;
    for (int attack = 0; attack < 8; ++attack) {
        // The attack is called by hand, once per round. An empty donut spends one call reloading
        // to three, and each of the next three calls fires one, so eight calls make two full
        // cycles: 3, 2, 1, 0 held, twice over.
        donut->AttackShoot();
        Step();
        held.push_back(donut->displaySprinkles.size());
        shots.push_back(Count("DonutSprinkle"));
    }
    EXPECT_EQ(held, (std::vector<size_t>{3, 2, 1, 0, 3, 2, 1, 0}));
    EXPECT_EQ(shots[3], 3);
    // Count sees only live sprinkles, so the first three shots must still be flying when the
    // second three are out.
    EXPECT_EQ(shots[7], 6);
    // The held ones are spread evenly.
    donut->AttackShoot();
    // The eighth call left the donut empty, so the ninth reloads to three and this tenth fires
    // one, leaving two. Spread evenly they stand 360 / 2 = 180 degrees apart, which puts the one
    // at index 1 at 180. The angle is read without a Step, so the update has to take effect at
    // once.
    donut->AttackShoot();
    donut->UpdateDisplayRotations(true);
    ASSERT_EQ(donut->displaySprinkles.size(), 2u);
    EXPECT_NEAR(donut->displaySprinkles[1]->transform().LocalEulerAngles().z, 180, 0.01f);
}

TEST_F(RosterFixture, AnEmptySpriteListPicksNothingAndSaysSoOnce) {
    engine::LogCapture log;
    auto* go = engine::GameObject::Create("Sprinkle");
    auto* sprite = engine::GameObject::Create("Display", go)->AddComponent<engine::render::SpriteRenderer>();
    auto* sprinkle = go->AddComponent<DonutDisplaySprinkleController>();
    sprinkle->spriteRenderer = sprite;
    // The component was added to a bare object instead of coming from a template, so its sprite
    // list is empty. Picking twice shows that the warning isn't repeated.
    sprinkle->SetSpriteRandom();
    sprinkle->SetSpriteRandom();
    EXPECT_EQ(sprite->sprite, nullptr);
    int warnings = 0;
    for (const engine::LogEntry& e : log.Entries())
        if (e.text.find("sprinkleSprites is empty") != std::string::npos) ++warnings;
    EXPECT_LE(warnings, 1);
}

TEST_F(RosterFixture, SheepRingsAlternateStraightAndDiagonal) {
    Player({0, -6});
    auto* sheep = Spawn<SheepEnemyController>("EnemySheep", {0, 0});
    Step();
    // Set after the first step and before the first volley, so the straight ring is known to come
    // first. AttackWool has to switch the flag itself for the second ring to be diagonal.
    sheep->diagonal = false;
    std::vector<float> angles;
    for (int volley = 0; volley < 2; ++volley) {
        sheep->AttackWool();
        for (engine::GameObject* g : main->roots())
            if (g->name() == "WoolBall" && !g->IsDestroying()) {
                // Brings negative angles into the range from 0 to 360: -90 becomes 270, and 0 goes
                // to 360 and back to 0.
                float z = std::fmod(g->transform().EulerAngles().z + 360.0f, 360.0f);
                angles.push_back(z);
                // Once marked, a ball fails the IsDestroying check, so the second volley can't
                // count balls of the first.
                engine::GameObject::Destroy(g);
            }
        Step();
    }
    ASSERT_EQ(angles.size(), 8u);
    // Each volley is sorted on its own: the order of balls within a ring doesn't matter, but the
    // straight ring must fill the first four places and the diagonal one the last four.
    std::sort(angles.begin(), angles.begin() + 4);
    std::sort(angles.begin() + 4, angles.end());
    const float expected[] = {0, 90, 180, 270, 45, 135, 225, 315};
    for (size_t i = 0; i < 8; ++i) EXPECT_NEAR(angles[i], expected[i], 0.01f) << i;
}

TEST_F(RosterFixture, AGhostHitFadesUntouchableAndComesBackOnADiagonalFromThePlayer) {
    TestPlayer* p = Player({0, 0});
    auto* ghost = Spawn<GhostEnemyController>("EnemyGhost", {6, 0});
    Step();
    EXPECT_FALSE(ghost->TakeDamage("Player", 1, {}, true, true)) << "untouchable while it appears";
    Seconds(1.2f);
    ASSERT_TRUE(ghost->ready);
    ASSERT_TRUE(ghost->TakeDamage("Player", 1, {}, true, true));
    Seconds(0.55f);  // the stun ends: it starts fading out
    EXPECT_TRUE(ghost->teleporting);
    EXPECT_FALSE(ghost->TakeDamage("Player", 1, {}, true, true)) << "untouchable while fading";
    Seconds(0.5f);
    EXPECT_FALSE(ghost->teleporting);
    // Measured from where the player is now. At distance 4 on a diagonal each axis is about 2.83
    // away, since 2.83 squared twice is about 16.
    const engine::Vec2 offset = ghost->transform().Position().xy() - p->transform().Position().xy();
    EXPECT_NEAR(offset.Length(), 4, 0.2f);
    EXPECT_NEAR(std::fabs(offset.x), std::fabs(offset.y), 0.2f) << "a diagonal";
}

TEST_F(RosterFixture, ACupcakeIsGoneOnceItsCherryIsOwned) {
    Player({0, 0});
    auto* first = Spawn<CupcakeEnemyController>("EnemyCupcake", {4, 0});
    ASSERT_NE(first->cherryItemObject, nullptr);
    Step();
    EXPECT_FALSE(first->gameObject()->IsDestroying());
    EXPECT_TRUE(first->lostCherryObject->activeSelf());
    EXPECT_FALSE(first->rottenCherryObject->activeSelf());
    // Owning the item is the only thing that changes between the first cupcake and the second.
    progress->InventoryAddItem(first->cherryItemObject);
    auto* second = Spawn<CupcakeEnemyController>("EnemyCupcake", {4, 0});
    Step();
    EXPECT_TRUE(second->gameObject()->IsDestroying());
    // Without a forced drop it wears the rotten cherry instead, and stays.
    auto* rotten = Spawn<CupcakeEnemyController>("EnemyCupcake", {-4, 0});
    // Cleared before the first step, because that is when a cupcake decides whether to leave. The
    // cherry is still owned here, so the missing drop alone makes the difference.
    rotten->forcedDrop = nullptr;
    Step();
    EXPECT_FALSE(rotten->gameObject()->IsDestroying());
    EXPECT_TRUE(rotten->rottenCherryObject->activeSelf());
    EXPECT_FALSE(rotten->lostCherryObject->activeSelf());
}

TEST_F(RosterFixture, ASnailIgnoresThePlayerButTurnsAtWalls) {
    Player({1.5f, 0});
    auto* snail = Spawn<SnailEnemyController>("EnemySnail", {0, 0});
    ASSERT_TRUE(snail->goRight);
    Seconds(1.0f);
    EXPECT_TRUE(snail->goRight) << "the player in front is no wall";
    // Placed relative to the snail, which has been walking for a second, so that the wall is
    // always just ahead of it.
    Wall({snail->transform().Position().x + 1.0f, 0.25f}, {0.5f, 2});
    Seconds(1.0f);
    EXPECT_FALSE(snail->goRight);
    EXPECT_TRUE(snail->GetSpriteRenderer()->flipX);
}

TEST_F(RosterFixture, AnIRSMemberStandsStillUntilItsChannelIsCalledAndCallsOutWhenItFalls) {
    Player({0, 0});
    auto* irs = Spawn<IRSEnemyController>("EnemyIRS", {4, 0});
    int fallen = 0;
    // Listening starts before the wait, so a call made too early would also be counted and break
    // the final check for exactly one.
    game->GetChannelEvent(irs->irsFallenChannel).Add([&] { ++fallen; });
    Seconds(2.0f);
    EXPECT_NEAR(irs->transform().Position().x, 4, 0.01f);
    game->CallChannel(irs->irsAttackChannel);
    Seconds(0.5f);
    EXPECT_LT(irs->transform().Position().x, 3.5f);
    irs->Die();
    EXPECT_EQ(fallen, 1);
}

TEST_F(RosterFixture, ABunnyMovesOnlyInHops) {
    Player({0, 0});
    auto* bunny = Spawn<BunnyEnemyController>("EnemyBunny", {4, 0});
    // Limits the wait to 50 steps, so a bunny that never queues a hop fails the assertion below
    // instead of hanging the test.
    int guard = 0;
    while (!bunny->hopQueue && guard++ < 50) Step();
    ASSERT_TRUE(bunny->hopQueue);
    EXPECT_LT(bunny->input.x, 0) << "towards the player";
    // The attack only queues the hop; it takes one more step for the push to show up as velocity.
    Step();
    const float hop = bunny->GetRB2D()->velocity().Length();
    EXPECT_GT(hop, 1);
    EXPECT_LT(bunny->GetRB2D()->velocity().x, 0);
    // During the cooldown no new push comes: the hop slides out on the drag.
    Seconds(0.4f);
    EXPECT_LT(bunny->GetRB2D()->velocity().Length(), hop * 0.3f);
    EXPECT_LT(bunny->transform().Position().x, 4);
}

TEST_F(RosterFixture, ASlimeBurstsIntoGoopOnTouch) {
    Player({0, 0});
    Spawn("EnemySlime", {1.5f, 0});
    Seconds(2.0f);
    EXPECT_EQ(Count("EnemySlime"), 0);
    EXPECT_EQ(Count("SludgePool"), 1);
}

TEST_F(RosterFixture, ElitesStackOnTheRoster) {
    Player({0, 0});
    const auto* giant = engine::Assets::Get<player::progress::EliteObject>("elite_giant");
    const auto* tank = engine::Assets::Get<player::progress::EliteObject>("elite_tank");
    ASSERT_NE(giant, nullptr);
    ASSERT_NE(tank, nullptr);
    for (const char* name : {"EnemyBunny", "EnemySheep"}) {
        EnemyBase* e = Spawn(name, {5, 5});
        // Read before the change, because becoming an elite raises the maximum. Current health
        // must then be filled up to the new maximum, not left at the old one.
        const int health = e->GetMaxHealth();
        e->BecomeElite({giant, tank});
        EXPECT_TRUE(e->GetEliteGiant()) << name;
        EXPECT_GT(e->transform().LocalScale().x, 1.4f) << name;
        EXPECT_GT(e->GetMaxHealth(), health) << name;
        EXPECT_EQ(e->GetCurrentHealth(), e->GetMaxHealth()) << name;
    }
}

}  // namespace
}  // namespace combat::enemies::test
