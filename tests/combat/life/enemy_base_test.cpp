// The attack scheduler (rotation, cooldowns, intro, wander, sight, random
// order, hits), elites, death with loot and train rewards, peaceful maps.
#include "combat_fixture.h"
#include "core/seams/persistence_save.h"
#include "core/seams/train_run.h"
#include "player/progress/active_item_object.h"

namespace combat::life::test {
namespace {

using engine::Vec2;
using json = nlohmann::json;

json Call(const char* method) { return {{"component", "TestAttacker"}, {"method", method}}; }
// json::array() keeps OnAttack a list even though it holds a single call. A hit cooldown of 0
// means that touching the player does not end the attack.
json AttackJson(const char* method, float cooldown, float hitCooldown = 0) {
    return {{"OnAttack", json::array({Call(method)})}, {"Cooldown", cooldown}, {"HitCooldown", hitCooldown}};
}

class EnemyFixture : public CombatFixture {
protected:
    void SetUp() override {
        CombatFixture::SetUp();
        player = Player({0, 0});
    }
    // An enemy template with the given EnemyBase settings, created at `at`.
    EnemyBase* Enemy(json settings, Vec2 at = {20, 0}, json attacker = json::object()) {
        // The type names are filled in here, so a test passes nothing but the settings it cares
        // about, and an empty object gives an enemy with defaults.
        settings["type"] = "EnemyBase";
        attacker["type"] = "TestAttacker";
        json data = json::parse(R"({"name": "Enemy", "tag": "Enemy",
            "components": [{"type": "Rigidbody2D"}, {"type": "CircleCollider2D", "radius": 0.4}],
            "children": [
              {"name": "Sprite", "components": [{"type": "SpriteRenderer"}, {"type": "DynamicSpriteController"}]},
              {"name": "EliteRoot", "position": [0, 1, 0]},
              {"name": "TrinketRoot"}]})");
        // The attacker and then the EnemyBase go in behind the body and collider, so the EnemyBase
        // is created last and finds the others in place.
        data["components"].push_back(attacker);
        data["components"].push_back(settings);
        // The running number gives each call a template of its own. Warnings that are told once
        // per enemy kind therefore start afresh for each enemy made here.
        const engine::Template* t = engine::Templates::Add("TestEnemy" + std::to_string(++made_), data);
        engine::GameObject* go = engine::Instantiate(t, engine::Vec3{at.x, at.y, 0});
        return go ? go->GetComponent<EnemyBase>() : nullptr;
    }
    // This is a reference into the live component: it grows as frames run and must not be used
    // once the enemy is destroyed.
    static const std::string& Log(EnemyBase* e) { return e->GetComponent<TestAttacker>()->log; }
    // The log with runs of the same letter squeezed to one.
    static std::string Runs(const std::string& s) {
        // "AABBA" becomes "ABA". The test for an empty result comes first because back() may not
        // be called on an empty string.
        std::string out;
        for (char c : s)
            if (out.empty() || out.back() != c) out += c;
        return out;
    }
    TestPlayer* player = nullptr;
    int made_ = 0;
};

TEST_F(EnemyFixture, AttacksRotateInListOrderWithTheirCooldowns) {
    EnemyBase* e = Enemy({{"attacks", {AttackJson("AttackA", 0.1f), AttackJson("AttackB", 0.3f), AttackJson("AttackC", 0.1f)}}});
    Step(2);  // first frame finds the player; the second raises attacks[0] at once
    EXPECT_EQ(Log(e), "A");
    EXPECT_TRUE(e->GetIntroduced()) << "no intro attack: introduced before the first frame";
    // These 100 frames hold about four cycles of 0.5 s, enough for the seven letters compared
    // below.
    Seconds(2.0f);
    EXPECT_EQ(Log(e).substr(0, 7), "ABCABCA");
    // Each attack ran one frame, then waited its own cooldown.
    Step(200);
    const std::string& log = Log(e);
    // Each cycle raises AttackA once, for one frame, so counting that letter counts the cycles.
    const double cycles = std::count(log.begin(), log.end(), 'A');
    // All 302 frames together last 6.04 s. At 12 cycles that is about 0.503 s each; the tolerance
    // lets 11 to 13 cycles pass.
    EXPECT_NEAR((200 + 100 + 2) * 0.02 / cycles, 0.5, 0.06) << "one cycle waits 0.1 + 0.3 + 0.1 s";
}

TEST_F(EnemyFixture, AZeroCooldownRepeatsAndIsWarnedInAList) {
    {
        // The inner scope ends this capture before the second one below starts, so the two counts
        // cannot mix.
        engine::LogCapture log;
        EnemyBase* single = Enemy({{"attacks", {AttackJson("AttackA", 0)}}});
        Step(6);
        // Six frames give five raises, because the first frame is spent finding the player.
        EXPECT_EQ(Log(single), "AAAAA") << "raised again every frame";
        EXPECT_FALSE(log.Contains("0 cooldown"));
    }
    engine::LogCapture log;
    EnemyBase* e = Enemy({{"attacks", {AttackJson("AttackA", 0), AttackJson("AttackB", 0.1f)}}});
    Step(30);
    // With no cooldown to count down, the step that would select the next attack is not reached,
    // so AttackB never gets a turn.
    EXPECT_EQ(Runs(Log(e)), "A") << "the 0-cooldown attack holds the rotation";
    EXPECT_EQ(log.Count("0 cooldown"), 1u);
    // This second enemy shares the template of the first, so it is the same kind and must add no
    // warning.
    engine::Instantiate(e->gameObject()->sourceTemplate());
    EXPECT_EQ(log.Count("0 cooldown"), 1u) << "told once per enemy kind";
}

TEST_F(EnemyFixture, IntroRunsInvulnerableThenTheListStartsAtTheSecondAttack) {
    EnemyBase* e = Enemy({{"introAttack", AttackJson("Intro", 0.1f)},
                          {"attacks", {AttackJson("AttackA", 0.1f), AttackJson("AttackB", 0.1f)}}},
                         {20, 0}, {{"introFrames", 3}});
    // The first frame finds the player and the other two raise the intro, one raise short of the
    // three it needs.
    Step(3);
    EXPECT_EQ(Log(e), "II");
    EXPECT_FALSE(e->GetIntroduced());
    EXPECT_TRUE(e->GetInvulnerable());
    // A refused hit returns false; invulnerability lasts as long as the introduction does.
    EXPECT_FALSE(e->TakeDamage("Player", 1, {}, true, true));
    Step();
    EXPECT_TRUE(e->GetIntroduced());
    EXPECT_FALSE(e->GetInvulnerable());
    Seconds(1.0f);
    // The countdown after the intro moves the selection on from index 0 to index 1, so the list
    // opens with AttackB and reaches AttackA on the way round.
    EXPECT_EQ(Runs(Log(e)).substr(0, 4), "IBAB");

    // With one attack the intro's countdown wraps back to it.
    EnemyBase* one = Enemy({{"introAttack", AttackJson("Intro", 0.1f)}, {"attacks", {AttackJson("AttackA", 0.1f)}}});
    Seconds(0.5f);
    EXPECT_EQ(Runs(Log(one)).substr(0, 2), "IA");
}

TEST_F(EnemyFixture, StartingCooldownDelaysTheFirstAttack) {
    EnemyBase* e = Enemy({{"startingCooldown", 0.3f}, {"attacks", {AttackJson("AttackA", 1), AttackJson("AttackB", 1)}}});
    // 0.26 s is 13 frames, still inside the 0.3 s wait. The five frames below bring it to 0.36 s,
    // and the 1 s cooldown of AttackA keeps a second letter out of the log.
    Seconds(0.26f);
    EXPECT_EQ(Log(e), "");
    Seconds(0.1f);
    EXPECT_EQ(Log(e), "A") << "the first countdown selects attacks[0]";
    // A negative starting cooldown must not index before the list.
    EnemyBase* odd = Enemy({{"startingCooldown", -1}, {"attacks", {AttackJson("AttackA", 1), AttackJson("AttackB", 1)}}});
    Step(3);
    EXPECT_EQ(Log(odd), "A");
}

TEST_F(EnemyFixture, WandersWhileThePlayerIsOutOfSight) {
    EnemyBase* e = Enemy({{"sightDistance", 3},
                          {"wanderAttack", AttackJson("Wander", 0)},
                          {"attacks", {AttackJson("AttackA", 0.1f), AttackJson("AttackB", 0.1f)}}},
                         {10, 0}, {{"frames", 5}});
    // At distance 10 the player is beyond the sight distance of 3. After the frame that finds the
    // player, five raises remain, which is one whole wander attack.
    Step(6);
    EXPECT_EQ(Runs(Log(e)), "W");
    // Wandering goes through the same kind of raise but does not count as attacking.
    EXPECT_FALSE(e->GetAttacking());
    e->transform().SetPosition({2, 0, 0});
    Step(2);
    EXPECT_EQ(Log(e).back(), 'A');
    EXPECT_TRUE(e->GetAttacking());
    // Once attacking, sight is not tested until the attack ends.
    e->transform().SetPosition({10, 0, 0});
    // The attack lasts five raises, and at most four frames have passed since the enemy came
    // within sight, so it is still running although the player is out of sight again.
    Step(2);
    EXPECT_EQ(Log(e).back(), 'A');

    // No attacks at all: the wander attack, whatever the distance.
    EnemyBase* idle = Enemy({{"wanderAttack", AttackJson("Wander", 0)}}, {1, 0});
    Step(4);
    EXPECT_EQ(Runs(Log(idle)), "W");
    // sightDistance 0 never wanders while there are attacks.
    EnemyBase* blind = Enemy({{"wanderAttack", AttackJson("Wander", 0)}, {"attacks", {AttackJson("AttackA", 0)}}}, {50, 0});
    Step(4);
    EXPECT_EQ(Runs(Log(blind)), "A");
    // Every distance is greater than a negative sight distance.
    EnemyBase* nearWanderer = Enemy({{"sightDistance", -1}, {"wanderAttack", AttackJson("Wander", 0)},
                                     {"attacks", {AttackJson("AttackA", 0)}}}, {0.5f, 0});
    Step(4);
    EXPECT_EQ(Runs(Log(nearWanderer)), "W");
}

TEST_F(EnemyFixture, RandomOrderMayRepeatAnAttack) {
    // A fixed seed makes the same sequence of picks come up on each run, so the searches below
    // cannot fail by chance.
    engine::Random::Shared().InitState(7);
    EnemyBase* e = Enemy({{"randomOrder", true}, {"attacks", {AttackJson("AttackA", 0.02f), AttackJson("AttackB", 0.02f)}}});
    Seconds(4.0f);
    const std::string& log = Log(e);
    // An attack here is a single raise, so a doubled letter is two attacks in a row, which strict
    // rotation between two attacks could not produce.
    EXPECT_NE(log.find("AA"), std::string::npos);
    EXPECT_NE(log.find("BB"), std::string::npos);
    EXPECT_NE(log.find("AB"), std::string::npos);
}

TEST_F(EnemyFixture, TouchingEndsAnAttackWithAHitCooldownEvenWhenRefused) {
    // Both circles have radius 0.4, so at a distance of 0.6 they overlap from the start. The huge
    // frame count means that the attack cannot end by itself; the touch must do it.
    EnemyBase* e = Enemy({{"contactDamage", 1}, {"contactKnockback", 2},
                          {"attacks", {AttackJson("AttackA", 1, 0.4f), AttackJson("AttackB", 1)}}},
                         {0.6f, 0}, {{"frames", 100000}});
    player->SetStunned(true);  // refuses the hit
    Step(4);
    EXPECT_EQ(player->GetCurrentHealth(), 12);
    EXPECT_FALSE(e->GetAttacking());
    // The wait comes from the hit cooldown of 0.4, not from the attack's own cooldown of 1. The
    // tolerance leaves room for the frames that have already counted down.
    EXPECT_NEAR(e->GetCooldown(), 0.4f, 0.05f);

    // An attack without a hit cooldown goes on through touches.
    EnemyBase* pusher = Enemy({{"contactDamage", 1}, {"attacks", {AttackJson("AttackA", 1, 0)}}}, {-0.6f, 0},
                              {{"frames", 100000}});
    Step(4);
    // The same touch leaves this attack running, since its hit cooldown is 0.
    EXPECT_TRUE(pusher->GetAttacking());
}

TEST_F(EnemyFixture, ElitesStackTheirModifiers) {
    auto elite = [](const char* path, const char* type, float health, float attack, bool tint) {
        return static_cast<const player::progress::EliteObject*>(engine::Assets::Add(
            path, {{"type", "EliteObject"}, {"Type", type}, {"HealthMultiplier", health}, {"AttackMultiplier", attack},
                   {"Tint", tint}, {"TintColor", {1, 0, 0, 1}}}));
    };
    const player::progress::EliteObject* giant = elite("Test/giant", "Giant", 1.5f, 1, true);
    const player::progress::EliteObject* aggro = elite("Test/aggro", "Aggro", 1, 2, false);
    const player::progress::EliteObject* poison = elite("Test/poison", "Poison", 0.5f, 1.5f, false);
    ASSERT_TRUE(giant && aggro && poison);

    json settings = {{"eliteRootTransform", "./EliteRoot"},
                     {"trinketEffectRoot", "./TrinketRoot"},
                     {"eliteDisplayPrefab", "TestBadge"},
                     {"attacks", {AttackJson("AttackA", 0.4f), AttackJson("AttackB", 0.4f)}}};
    engine::Templates::Add("TestBadge", {{"name", "Badge"}, {"components", {{{"type", "SpriteRenderer"}}}}});

    EnemyBase* e = Enemy(settings);
    // The same elite twice shows that modifiers multiply: the scale becomes 1.5 × 1.5 = 2.25 in x
    // and y, while z stays 1.
    e->BecomeElite({giant, giant});
    EXPECT_FLOAT_EQ(e->transform().LocalScale().x, 2.25f);
    EXPECT_FLOAT_EQ(e->transform().LocalScale().z, 1);
    EXPECT_EQ(e->GetMaxHealth(), 9);  // ceil(4 × 1.5) = 6, ceil(6 × 1.5) = 9
    EXPECT_EQ(e->GetCurrentHealth(), 9);
    const engine::Color tint = e->GetDynamicSpriteController()->GetTint();
    // White has a green of 1 and the red tint has 0, so the first blend gives 0.5 and the second
    // 0.25.
    EXPECT_FLOAT_EQ(tint.g, 0.25f) << "tints blend halfway, in turn";
    engine::GameObject* root = e->eliteRootTransform.Get();
    ASSERT_EQ(root->children().size(), 2u);
    // Badges stand 0.25 apart, and the root moves back by half of the row's width, 0.125, to keep
    // the pair centred.
    EXPECT_FLOAT_EQ(root->children()[1]->transform().LocalPosition().x, 0.25f);
    EXPECT_FLOAT_EQ(root->transform().LocalPosition().x, -0.125f);
    // The trinket root follows the height of the elite root, 1, and is raised by 0.25 to clear the
    // badges; the enemy without elites below stays at 1.
    EXPECT_FLOAT_EQ(e->trinketEffectRoot->transform().LocalPosition().y, 1.25f);

    EnemyBase* p = Enemy(settings);
    p->BecomeElite({aggro, poison});
    EXPECT_FLOAT_EQ(p->GetSpeed(), 6);
    // Attack multipliers combine as 2 × 1.5 = 3, and health as 4 × 1 × 0.5 = 2.
    EXPECT_FLOAT_EQ(p->GetEliteAttackMultiplier(), 3);
    EXPECT_TRUE(p->GetPoisonous());
    EXPECT_EQ(p->GetMaxHealth(), 2);

    EnemyBase* plain = Enemy(settings);
    // An empty list is valid and must leave the multiplier at 1.
    plain->BecomeElite({});
    EXPECT_FLOAT_EQ(plain->trinketEffectRoot->transform().LocalPosition().y, 1);
    EXPECT_FLOAT_EQ(plain->GetEliteAttackMultiplier(), 1);

    // The aggro elite's cooldowns pass twice as fast.
    Seconds(3.0f);
    const auto& fast = Log(p);
    const auto& slow = Log(plain);
    // A cooldown of 0.4 s passes in 0.2 s for the aggro elite. Each attack adds one letter, so the
    // lengths compare the rates; the logs are short, hence the wide tolerance.
    EXPECT_NEAR(static_cast<double>(fast.size()) / slow.size(), 2.0, 0.35);
}

TEST_F(EnemyFixture, PoisonousEliteContactPoisonsThePlayer) {
    const auto* poison = static_cast<const player::progress::EliteObject*>(
        engine::Assets::Add("Test/poison2", {{"type", "EliteObject"}, {"Type", "Poison"}, {"AttackMultiplier", 1.5}}));
    EnemyBase* e = Enemy({{"contactDamage", 1}, {"contactKnockback", 1}}, {0.6f, 0});
    e->BecomeElite({poison});
    Step(3);
    // The player starts at 12 and loses 2. Three frames of overlap must therefore cost a single
    // hit.
    EXPECT_EQ(player->GetCurrentHealth(), 10) << "ceil(1 × 1.5)";
    EXPECT_GE(player->poisoned, 1);
}

TEST_F(EnemyFixture, DeathDropsLootAfterTheStun) {
    engine::Templates::Add("TestLoot", {{"name", "Loot"}});
    engine::Templates::Add("TestForced", {{"name", "Forced"}});
    engine::Assets::Add("Test/loot", {{"type", "LootTableObject"}, {"Loot", {{{"Prefab", "TestLoot"}, {"Chances", 1}}}}});
    // Objects already marked for destruction may still be listed among the scene's roots, so they
    // are left out of the count.
    auto count = [&](const char* name) {
        int n = 0;
        for (engine::GameObject* g : main->roots())
            if (g->name() == name && !g->IsDestroying()) ++n;
        return n;
    };
    EnemyBase* e = Enemy({{"lootTableObject", "Test/loot"}}, {3, 0});
    Step();
    ASSERT_TRUE(e->TakeDamage("Player", 9, {}, true, true));
    // 20 frames are 0.4 s, during which the dead enemy is still stunned and must drop nothing; the
    // ten further frames take it past the end of the stun.
    Step(20);
    EXPECT_EQ(count("Loot"), 0);
    // The Ref turns false when the enemy is destroyed, so it can be tested afterwards without
    // touching the dead object.
    engine::Ref<EnemyBase> ref = e;
    Step(10);
    EXPECT_FALSE(ref);
    EXPECT_EQ(count("Loot"), 1);

    EnemyBase* f = Enemy({{"lootTableObject", "Test/loot"}, {"forcedDrop", "TestForced"}}, {3, 0});
    // Calling Die() directly skips the hit and its stun, so one frame is enough. The forced drop
    // replaces the table: the single "Loot" counted below is still the first enemy's.
    f->Die();
    Step();
    EXPECT_EQ(count("Forced"), 1);
    EXPECT_EQ(count("Loot"), 1);

    // Knocked out instead: it stays on its layer, counts as a kill and drops nothing.
    FakeTrain train;
    core::base::Seam<core::seams::TrainRules>::Connect(&train);
    EnemyBase* k = Enemy({{"lootTableObject", "Test/loot"}, {"knockedInsteadOfDeath", true}}, {3, 0});
    k->Die();
    Step();
    ASSERT_TRUE(static_cast<bool>(engine::Ref<EnemyBase>(k)));
    EXPECT_EQ(k->gameObject()->layer(), 9);
    EXPECT_FALSE(k->GetStunned());
    EXPECT_EQ(train.kills, 1);
    EXPECT_EQ(count("Loot"), 1);
}

TEST_F(EnemyFixture, TrainBossesPayTicketsAndBossSpawnsAreNotKills) {
    FakeTrain train;
    core::base::Seam<core::seams::TrainRules>::Connect(&train);
    engine::Templates::Add("TestBurst", json::parse(R"({"name": "Burst", "components": [{"type": "TestBurst"}]})"));
    EnemyBase* boss = Enemy({{"boss", true}, {"bossExplosionPrefab", "TestBurst"}}, {3, 0});
    boss->Die();
    // At loop 0 a boss pays one ticket. At loop 1 the next one pays two, which makes the total of
    // 3 checked further down.
    EXPECT_EQ(progress->GetInventoryTickets(), 1);
    EXPECT_EQ(train.kills, 1);
    EXPECT_TRUE(boss->GetRB2D()->isKinematic()) << "the burst decides what follows";
    train.loop = 1;
    Enemy({{"boss", true}, {"bossExplosionPrefab", "TestBurst"}}, {4, 0})->Die();
    EXPECT_EQ(progress->GetInventoryTickets(), 3);

    EnemyBase* minion = Enemy({}, {5, 0});
    minion->SetAsBossSpawn();
    minion->Die();
    // The two bosses account for both kills; the minion was marked as a boss spawn before it died
    // and adds none.
    EXPECT_EQ(train.kills, 2);
}

TEST_F(EnemyFixture, ADeadBossIsHandedToItsBurst) {
    engine::Templates::Add("TestBurst", json::parse(R"({"name": "Burst", "components": [{"type": "TestBurst"}]})"));
    engine::Templates::Add("TestDud", {{"name", "Dud"}});
    // Returns the first burst that is not being destroyed, or null, so the test can assert that
    // one was made.
    auto burst = [&]() -> TestBurst* {
        for (engine::GameObject* g : main->roots())
            if (g->name() == "Burst" && !g->IsDestroying()) return g->GetComponent<TestBurst>();
        return nullptr;
    };

    EnemyBase* boss = Enemy({{"boss", true}, {"bossExplosionPrefab", "TestBurst"}, {"bossExplosionOffset", {0.5, 1, 0}}},
                            {3, 0});
    // Mirrored by its scale: the burst's centre mirrors sideways and stays above.
    boss->transform().SetLocalScale({-2, 2, 1});
    boss->SetBossDeathFakeout(true);
    // The boss is given some speed so that the check for 0 below proves that dying stops it.
    boss->GetRB2D()->SetVelocity({3, 0});
    boss->Die();
    TestBurst* b = burst();
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->setUp);
    EXPECT_EQ(b->boss.Get(), boss->gameObject());
    // The offset (0.5, 1) is multiplied by the boss's scale (-2, 2), which gives (-1, 2): mirrored
    // sideways, still above.
    EXPECT_FLOAT_EQ(b->offset.x, -1);
    EXPECT_FLOAT_EQ(b->offset.y, 2);
    EXPECT_TRUE(b->fakeout);
    EXPECT_TRUE(boss->GetRB2D()->isKinematic());
    EXPECT_FLOAT_EQ(boss->GetRB2D()->velocity().x, 0);
    engine::Ref<EnemyBase> stays = boss;
    Step();
    EXPECT_TRUE(static_cast<bool>(stays)) << "the burst decides what follows";

    // A burst template that cannot end the fight: told, and the boss goes like any enemy.
    for (const char* prefab : {"TestDud", ""}) {
        SCOPED_TRACE(prefab);
        engine::LogCapture log;
        engine::Ref<EnemyBase> other = Enemy({{"boss", true}, {"bossExplosionPrefab", prefab}}, {4, 0});
        other->Die();
        Step();
        EXPECT_FALSE(static_cast<bool>(other));
        EXPECT_EQ(log.Count("bossExplosionPrefab"), 1u);
        // A dud that was created before it proved unusable must not stay behind in the scene.
        for (engine::GameObject* g : main->roots()) EXPECT_TRUE(g->name() != "Dud" || g->IsDestroying());
    }
}

TEST_F(EnemyFixture, EnemiesLeaveAMapThatIsNoLongerHostile) {
    const auto* map = static_cast<const core::hub::MapObject*>(
        engine::Assets::Add("Test/peaceful", {{"type", "MapObject"}, {"Index", "peaceful"}, {"hostileIdentifier", "test_pests_gone"}}));
    ASSERT_NE(map, nullptr);
    game->SetCurrentMapObject(map);
    engine::Ref<EnemyBase> hostile = Enemy({});
    Step();
    EXPECT_TRUE(static_cast<bool>(hostile));
    // The map's hostileIdentifier names this saved flag. Once it is true the map counts as
    // peaceful, and an enemy created afterwards is gone within a frame.
    core::base::Seam<core::seams::SaveStore>::Get()->SetData("test_pests_gone", true, false);
    engine::Ref<EnemyBase> gone = Enemy({});
    Step();
    EXPECT_FALSE(static_cast<bool>(gone));
}

TEST_F(EnemyFixture, ThrownToolsCarryTheEliteValues) {
    const auto* item = static_cast<const player::progress::ActiveItemObject*>(
        engine::Assets::Add("Test/fork", {{"type", "ActiveItemObject"}, {"Index", "fork"}, {"ToolProperties", {{"Damage", 2}}}}));
    engine::Templates::Add("TestToolT", {{"name", "Tool"}, {"components", {{{"type", "TestTool"}}}}});
    const auto* tank = static_cast<const player::progress::EliteObject*>(engine::Assets::Add(
        "Test/tank", {{"type", "EliteObject"}, {"Type", "Tank"}, {"AttackMultiplier", 1.5}, {"Tint", true}, {"TintColor", {0, 0, 1, 1}}}));
    EnemyBase* e = Enemy({{"toolPrefab", "TestToolT"}, {"activeItemObject", "Test/fork"}});
    ASSERT_NE(item, nullptr);
    e->BecomeElite({tank});
    // The cast is valid because the template registered above carries a TestTool.
    auto* tool = static_cast<TestTool*>(e->UseTool({-1, 0}));
    ASSERT_NE(tool, nullptr);
    EXPECT_TRUE(tool->eliteSet);
    EXPECT_FLOAT_EQ(tool->damageMultiplier, 1.5f);
    // White blended halfway towards blue leaves a red of 0.5, so the tool gets the enemy's blended
    // tint and not the raw colour of the elite.
    EXPECT_FLOAT_EQ(tool->tint.r, 0.5f);
    EXPECT_EQ(tool->thrownTag, "Enemy");
}

TEST_F(EnemyFixture, AttackCallsResolveOnceAndCodeListenersWork) {
    // The bound component is missing on the enemy: one warning, not one a frame.
    json data = json::parse(R"({"name": "Broken", "tag": "Enemy",
        "components": [{"type": "Rigidbody2D"}, {"type": "CircleCollider2D"},
          {"type": "EnemyBase", "attacks": [{"OnAttack": [{"component": "TestAttacker", "method": "AttackA"}]}]}]})");
    // The capture starts before the enemy is created, so a warning given during creation would be
    // counted too.
    engine::LogCapture log;
    engine::Instantiate(engine::Templates::Add("TestBroken", data));
    Step(10);
    EXPECT_EQ(log.Count("has no TestAttacker.AttackA"), 1u);

    EnemyBase* e = Enemy({{"attacks", {AttackJson("AttackA", 0)}}});
    int raised = 0;
    e->attacks[0].OnAttack.AddListener([&] { ++raised; }, e);
    Step(4);
    // Four frames give three raises, since the first one finds the player.
    EXPECT_EQ(raised, 3);
    EXPECT_EQ(Log(e), "AAA") << "the data-bound call still runs";

    // A listener added once the attack has been running joins it from the next raise.
    EnemyBase* late = Enemy({{"attacks", {AttackJson("AttackA", 0)}}});
    Step(3);
    int lateRaised = 0;
    late->attacks[0].OnAttack.AddListener([&] { ++lateRaised; }, late);
    Step(2);
    // Two raises had passed before the listener was added, so it sees the last two while the log
    // holds all four.
    EXPECT_EQ(lateRaised, 2);
    EXPECT_EQ(Log(late), "AAAA");
}

TEST_F(EnemyFixture, RandomDirectionIsADiagonal) {
    engine::Random::Shared().InitState(3);
    for (int i = 0; i < 50; ++i) {
        engine::Vec3 d = Enemy({})->GetRandomDirection();
        // Comparing absolute values accepts all four diagonals; 0.7071 is 1/√2, so the direction
        // also has length 1.
        EXPECT_NEAR(std::fabs(d.x), 0.70710678f, 1e-5f);
        EXPECT_NEAR(std::fabs(d.y), 0.70710678f, 1e-5f);
    }
}

}  // namespace
}  // namespace combat::life::test
