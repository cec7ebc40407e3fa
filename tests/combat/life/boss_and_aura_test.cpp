// Boss hooks of the enemy base (camera focus, boss bar, cutscene or boss
// card, music, fake-out) and the radioactive aura.
#include <cmath>

#include "combat/life/radioactive_aura_controller.h"
#include "combat_fixture.h"
#include "core/seams/core_camera.h"
#include "core/seams/core_maps.h"
#include "core/seams/train_run.h"
#include "core/seams/ui_cutscenes.h"
#include "core/seams/ui_dialogue.h"
#include "core/seams/ui_hud.h"
#include "engine/tween/tween_system.h"

namespace combat::life::test {
namespace {

using json = nlohmann::json;

// The pointer stays null until ConnectBoss() is called, which lets a test tell "not connected yet"
// from "connected to this boss".
struct FakeBar : core::seams::BossHealthBar {
    EnemyBase* boss = nullptr;
    void ConnectBoss(EnemyBase* b) override { boss = b; }
    EnemyBase* GetBoss() const override { return boss; }
};
struct FakeCamera : core::seams::GameCamera {
    engine::GameObject* focus = nullptr;
    void Shake(float) override {}
    void RotShake(float) override {}
    void SetSecondaryFocus(engine::GameObject* f) override { focus = f; }
    engine::GameObject* GetSecondaryFocus() const override { return focus; }
};
struct FakeMapLoader : core::seams::MapLoader {
    int music = 0;
    void PlayMusic() override { ++music; }
    void SetGhost(engine::GameObject*) override {}
};
// One object serves both seams, so cutscenes, boss cards and dialogues land in a single list in
// the order they were opened. The prefix of each entry tells which call made it.
struct FakePopups : core::seams::CutscenePopups, core::seams::DialoguePopups {
    std::vector<std::string> opened;
    bool OpenCutscene(const engine::Template*, const std::string& cutscene) override {
        opened.push_back("cutscene:" + cutscene);
        return true;
    }
    bool OpenBoss(const engine::Template*, EnemyBase*, const std::string& name, const std::string&,
                  const engine::render::Sprite*) override {
        opened.push_back("boss:" + name);
        return true;
    }
    bool OpenGetItem(const engine::Template*, const player::progress::ItemObject*) override { return false; }
    bool OpenGetTrinket(const engine::Template*, const player::progress::TrinketObject*) override { return false; }
    bool OpenDialogue(const engine::Template*, const std::string& dialogue, const std::string&,
                      const engine::render::Sprite*, const engine::render::Sprite*, bool big) override {
        // The suffix records the `big` argument: a big "stag_taunt" is stored as
        // "dialogue:stag_taunt:big", a normal one without the ending.
        opened.push_back("dialogue:" + dialogue + (big ? ":big" : ""));
        return true;
    }
};

class BossFixture : public CombatFixture {
protected:
    // The base goes first because it creates `game` and clears the templates; a card registered
    // before it would be lost. The player exists before a test makes its boss.
    void SetUp() override {
        CombatFixture::SetUp();
        game->ConnectBossHealthBar(&bar);
        game->ConnectCamera(&camera);
        game->ConnectMapLoader(&loader);
        core::base::Seam<core::seams::CutscenePopups>::Connect(&popups);
        core::base::Seam<core::seams::DialoguePopups>::Connect(&popups);
        Player({0, 0});
        engine::Templates::Add("TestCard", {{"name", "Card"}});
    }
    // The seams are static and would keep pointing at `popups` after this fixture is gone, so they
    // are reset while it still exists.
    void TearDown() override {
        core::base::Seam<core::seams::CutscenePopups>::Reset();
        core::base::Seam<core::seams::DialoguePopups>::Reset();
        CombatFixture::TearDown();
    }
    EnemyBase* Boss(bool bossCard) {
        // The order of the components matters twice: the body and collider come before the
        // EnemyBase, and the EnemyBase must stay at index 3, where the card setting is written
        // below.
        json data = json::parse(R"({"name": "Boss", "tag": "Enemy",
            "components": [{"type": "Rigidbody2D"}, {"type": "CircleCollider2D", "radius": 0.4},
              {"type": "TestAttacker", "introFrames": 3},
              {"type": "EnemyBase", "boss": true, "index": "stag", "cutscene": "stag_intro", "bigInDialogue": true,
               "introAttack": {"OnAttack": [{"component": "TestAttacker", "method": "Intro"}], "Cooldown": 0.1},
               "attacks": [{"OnAttack": [{"component": "TestAttacker", "method": "AttackA"}], "Cooldown": 0.1}]}]})");
        if (bossCard) data["components"][3]["bossPopupPrefab"] = "TestCard";
        // Each call registers under the same name. A test that makes both kinds of boss relies on
        // the later data taking the place of the earlier.
        engine::Templates::Add("TestBoss", data);
        engine::GameObject* go = engine::Instantiate(engine::Templates::Get("TestBoss"), engine::Vec3{5, 0, 0});
        return go->GetComponent<EnemyBase>();
    }
    FakeBar bar;
    FakeCamera camera;
    FakeMapLoader loader;
    FakePopups popups;
};

TEST_F(BossFixture, ABossConnectsAndShowsItsCutsceneOnceIntroduced) {
    EnemyBase* boss = Boss(false);
    Step();
    EXPECT_EQ(camera.focus, boss->gameObject()) << "the camera leans towards a boss";
    // Three frames have now run: the first finds the player and the next two raise the intro
    // attack. The template asks for three raises, so the introduction ends on the fourth frame.
    Step(2);
    EXPECT_EQ(bar.boss, nullptr) << "not before the introduction ends";
    EXPECT_TRUE(popups.opened.empty());
    Step(3);
    EXPECT_EQ(bar.boss, boss);
    ASSERT_EQ(popups.opened.size(), 1u);
    EXPECT_EQ(popups.opened[0], "cutscene:stag_intro");
    EXPECT_TRUE(boss->GetCutsceneDisplayed());
    Step(20);
    EXPECT_EQ(popups.opened.size(), 1u) << "once only";

    // The fake popup has no slides to turn, so the event is raised by hand; the boss must answer
    // it by starting the map's music.
    boss->OnBossPopupSlideChange.Invoke();
    EXPECT_EQ(loader.music, 1);
    boss->CreateDialoguePopup("stag_taunt");
    EXPECT_EQ(popups.opened.back(), "dialogue:stag_taunt:big");
}

TEST_F(BossFixture, InTheTrainABossShowsItsCardInstead) {
    // FakeTrain reports being in the train by default, so connecting it is enough to switch the
    // boss away from its cutscene.
    FakeTrain train;
    core::base::Seam<core::seams::TrainRules>::Connect(&train);
    Boss(false);
    // Eight frames outlast the introduction, which ends on the fourth, so the empty list is not
    // merely a matter of being early.
    Step(8);
    EXPECT_TRUE(popups.opened.empty()) << "no card template: nothing";
    Boss(true);
    Step(8);
    ASSERT_EQ(popups.opened.size(), 1u);
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test; the name after the colon is left open.
    EXPECT_EQ(popups.opened[0].rfind("boss:", 0), 0u);
}

TEST_F(BossFixture, DeathFakeOutHandsTheFightBack) {
    EnemyBase* boss = Boss(false);
    // The introduction has to be over first, because an enemy refuses damage until then.
    Step(6);
    ASSERT_TRUE(boss->TakeDamage("Player", 9, {}, true, true));
    EXPECT_TRUE(boss->GetStunned());
    // No burst is there to call this, so the test does. Health goes to 1, not to full, and the
    // boss is left invulnerable but free of its stun.
    boss->BossDeathFakeout();
    EXPECT_EQ(boss->GetCurrentHealth(), 1);
    EXPECT_TRUE(boss->GetInvulnerable());
    EXPECT_FALSE(boss->GetStunned());
}

TEST_F(CombatFixture, AuraOpensClosesAndPulses) {
    engine::tween::TweenSystem tweens;
    rt->AddSystem(&tweens, engine::SystemOrder::Tweens);
    auto* owner = engine::GameObject::Create("Radioactive");
    // The picture is a child, so the pulse can scale it without scaling the owner.
    auto* picture = engine::GameObject::Create("Aura", owner);
    auto* sprite = picture->AddComponent<engine::render::SpriteRenderer>();
    auto* aura = owner->AddComponent<RadioactiveAuraController>();
    aura->auraSprite = sprite;
    aura->scaleAmp = 0.5f;
    Step();
    EXPECT_FALSE(aura->IsOpen());
    EXPECT_FLOAT_EQ(aura->scale, 0);
    aura->Open(true);
    EXPECT_FLOAT_EQ(aura->scale, 1);
    Step();
    // The expected wave is rebuilt from the game time of the last frame. Scale swings between 0.5
    // and 1.5, while alpha stays between 0.25 and 0.5 because the negative half of the wave is
    // clamped to 0.
    const float w = std::sin(static_cast<float>(engine::Time::time()) * aura->freq);
    EXPECT_NEAR(picture->transform().LocalScale().x, 1 + w * 0.5f, 1e-4f);
    EXPECT_NEAR(sprite->color.a, 0.25f + std::clamp(w, 0.0f, 1.0f) * 0.25f, 1e-4f);
    aura->Close(false);
    // 25 frames are 0.5 s, when the tween must still be under way; 30 more make 1.1 s, when it
    // must have finished.
    Step(25);
    EXPECT_GT(aura->scale, 0.05f) << "tweens over animTime";
    Step(30);
    EXPECT_FLOAT_EQ(aura->scale, 0);
    aura->Close(true);  // already closed: nothing
    EXPECT_FALSE(aura->IsOpen());
    // The tween system is a local of this test while the runtime lives until TearDown(), so it has
    // to be taken out before it goes out of scope.
    rt->RemoveSystem(&tweens);
}

}  // namespace
}  // namespace combat::life::test
