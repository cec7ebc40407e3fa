// The companions: the train's armed drone and the cloud that comes with its hat.
#include "booted_game.h"
#include "combat/critters/armed_drone_controller.h"
#include "combat/critters/cloudy_controller.h"
#include "core/base/seam.h"
#include "critter_fixture.h"
#include "engine/render/sprite_renderer.h"
#include "player/character/player_controller.h"
#include "player/progress/hat_item_object.h"
#include "scene_search.h"

namespace combat::critters::test {
using combat::life::test::TestPlayer;
namespace {

// One drone goes through its whole cycle: follow the player, pick a target, wait, dash, hit once,
// slow down and return. Each stage starts from the state the one before left behind, so the order
// matters.
TEST_F(CritterFixture, DroneFollowsThenTargetsAnEnemyAndDashesThroughIt) {
    TestPlayer* p = Player({0, 0});
    engine::GameObject* go = Make("ArmedDrone", {6, 0});
    // Looked up by interface, not by concrete class, because following is set up through that
    // interface.
    auto* companion = core::base::FindOn<core::seams::PlayerCompanion>(go);
    ASSERT_NE(companion, nullptr) << "the player character tells it whom to follow";
    companion->SetFollowTarget(p->gameObject());
    auto* drone = go->GetComponent<ArmedDroneController>();
    Seconds(2);
    const float distance = (go->transform().Position().xy() - p->transform().Position().xy()).Length();
    EXPECT_LT(distance, 1.6f) << "caught up with the player";
    EXPECT_FALSE(drone->col2D->enabled()) << "harmless while following";
    EXPECT_FALSE(drone->dashing);

    auto* enemy = Living<life::EnemyBase>("Enemy", "Enemy", {3, -1}, 20,
                                          [](engine::GameObject* g) { g->SetLayer(engine::physics::LayerMask::NameToLayer("Enemy")); });
    Step(2);
    EXPECT_EQ(drone->targetedEnemy.Get(), enemy);
    // The guard caps each wait, so a drone that never gets there fails the check after the loop
    // instead of hanging the run.
    int guard = 0;
    while (!drone->dashing && guard++ < 100) Step();
    ASSERT_TRUE(drone->dashing) << "after its ready time";
    EXPECT_TRUE(drone->col2D->enabled());
    guard = 0;
    while (enemy->GetCurrentHealth() == 20 && guard++ < 100) Step();
    EXPECT_LT(enemy->GetCurrentHealth(), 20) << "the dash hurts the enemy";
    // The collider is on only from the start of a dash until its first hit. The dash itself goes
    // on after that, which is why its end is awaited separately below.
    EXPECT_FALSE(drone->col2D->enabled()) << "one hit per dash";
    EXPECT_EQ(p->GetCurrentHealth(), 12) << "never the player";
    guard = 0;
    while (drone->dashing && guard++ < 200) Step();
    EXPECT_FALSE(drone->dashing) << "the dash ends once it has slowed down";

    // With the enemy gone it goes back to the player.
    engine::GameObject::Destroy(enemy->gameObject());
    Seconds(2);
    // The target is held as a reference that reads null once the enemy is destroyed, and that
    // sends the drone back to the player.
    EXPECT_EQ(drone->targetedEnemy.Get(), nullptr);
    EXPECT_LT((go->transform().Position().xy() - p->transform().Position().xy()).Length(), 1.6f);
}

// Adds the cloud's hat and the player's hat inventory to the critter world, so a test can change
// hats in one call.
class CloudyFixture : public CritterFixture {
protected:
    void SetUp() override {
        CritterFixture::SetUp();
        hat = engine::Assets::Get<player::progress::HatItemObject>("hat_cloud");
        ASSERT_NE(hat, nullptr);
        hats = progress->GetInventory(player::progress::PlayerManager::kHatInventory);
        ASSERT_NE(hats, nullptr);
    }
    // The item goes into the inventory before it is equipped. Null adds nothing and equips
    // nothing, which takes the current hat off.
    void Wear(const player::progress::ItemObject* item) {
        if (item) hats->Add(item);
        hats->Equip(item);
    }
    const player::progress::HatItemObject* hat = nullptr;
    player::progress::Inventory* hats = nullptr;
};

TEST_F(CloudyFixture, ShownOnlyWithItsHatAndDriftsAfterThePlayer) {
    TestPlayer* p = Player({0, 0});
    engine::GameObject* go = Make("Cloudy", {4, 0});
    auto* cloudy = go->GetComponent<CloudyController>();
    // The sprite sits on its own object, which is shown, hidden and floated, while the root does
    // the travelling. Visibility is therefore read from this object and distance from the root.
    engine::GameObject* display = cloudy->dynamicSpriteController->gameObject();
    Step();
    EXPECT_FALSE(display->activeSelf()) << "no hat";
    Wear(engine::Assets::Get<player::progress::HatItemObject>("hat_straw"));
    Step();
    EXPECT_FALSE(display->activeSelf()) << "another hat";
    Wear(hat);
    Step();
    EXPECT_TRUE(display->activeSelf());
    const float floatY = display->transform().LocalPosition().y;
    // The float swings by floatAmp to either side of verticalOffset; the extra 1e-4 only absorbs
    // rounding.
    EXPECT_NEAR(floatY, cloudy->verticalOffset, cloudy->floatAmp + 1e-4f) << "floats above its spot";

    // It eases into the drift rather than jumping.
    EXPECT_GT(go->transform().Position().x, 3.9f);
    Seconds(4);
    const float x = go->transform().Position().x;
    // The cloud set out from x = 4 towards a player at 0, so after the drift it should lie between
    // 0.25 and a little over distanceToMove.
    EXPECT_LT(x, cloudy->distanceToMove + 0.3f) << "caught up";
    EXPECT_GT(x, 0.25f) << "slows down once close rather than sitting on the player";
    // Player walks off: it follows again.
    p->transform().SetPosition({-6, 0, 0});
    Seconds(4);
    // The cloud comes from the right, so its limit is the player's x plus the same distance and
    // slack as before.
    EXPECT_LT(go->transform().Position().x, -6 + cloudy->distanceToMove + 0.3f);

    Wear(nullptr);
    Step();
    EXPECT_FALSE(display->activeSelf()) << "hat off, cloud gone";
}

TEST_F(CloudyFixture, FaceFollowsThePlayersStateAndSquashesOnChange) {
    // The player needs both a tool template and an active item here so that UseTool has something
    // to swing.
    const auto* tool = engine::Templates::Add("TestToolC", {{"name", "Tool"}, {"components", {{{"type", "TestTool"}}}}});
    const auto* item = static_cast<const player::progress::ActiveItemObject*>(engine::Assets::Add(
        "Test/testhoe", {{"type", "ActiveItemObject"}, {"Index", "testhoe"}, {"ToolProperties", {{"Damage", 1}}}}));
    TestPlayer* p = Player({0, 0});
    p->toolPrefab = tool;
    p->SetActiveItemObject(item);
    Wear(hat);
    engine::GameObject* go = Make("Cloudy", {0.5f, 0});
    auto* cloudy = go->GetComponent<CloudyController>();
    auto* renderer = cloudy->dynamicSpriteController->GetComponent<engine::render::SpriteRenderer>();
    Step();
    // The rows run in order on the same player and cloud. The expected faces go normal, angry,
    // sad, sad, normal, so the fourth row changes nothing and asks for no squash.
    struct Case {
        bool throwing, stunned;
        const engine::render::Sprite* expected;
    } cases[] = {
        {false, false, cloudy->normalSprite},
        {true, false, cloudy->angrySprite},
        {false, true, cloudy->sadSprite},
        {true, true, cloudy->sadSprite},  // the later rule wins
        {false, false, cloudy->normalSprite},
    };
    for (const Case& c : cases) {
        // A swing still going from an earlier row is not started twice, and rows without one end
        // it, so no row inherits a tool.
        if (c.throwing && !p->UsingTool()) p->UseTool({1, 0});
        if (!c.throwing) p->NukeTool();
        p->SetStunned(c.stunned);
        const engine::render::Sprite* before = renderer->sprite;
        Step();
        EXPECT_EQ(renderer->sprite, c.expected) << c.throwing << c.stunned;
        // Read one frame after the state change, while the squash is still fresh.
        const float scaleY = cloudy->dynamicSpriteController->transform().LocalScale().y;
        if (before != c.expected) {
            EXPECT_NE(scaleY, 1.0f) << "a squash on each change";
        }
        // Back at rest, the scale can only differ from 1 in the next row because of a new squash.
        Step(100);  // the squash settles
    }
}

}  // namespace
}  // namespace combat::critters::test

namespace combat::critters::test {
namespace {

// The real player template brings both companions.
TEST(CompanionsInTheGame, ThePlayerSpawnsItsCloudAndNamesItsDrone) {
    test_support::BootedGame game("Main");
    ASSERT_TRUE(game.Booted());
    // Gives the scene some frames to bring in the player and its cloud before either is looked up.
    game.Step(30);
    auto* player = player::character::PlayerController::Connected();
    ASSERT_NE(player, nullptr);
    const engine::Template* drone = engine::Templates::Get("ArmedDrone");
    ASSERT_NE(drone, nullptr);
    // The player only holds the drone's template, so the test makes a drone itself to check that
    // it can act as a companion.
    EXPECT_EQ(player->armedDronePrefab, drone);
    engine::GameObject* made = engine::Instantiate(drone, player->transform().Position());
    EXPECT_NE(core::base::FindOn<core::seams::PlayerCompanion>(made), nullptr);

    // Nothing in this test creates the cloud, so finding it by name shows that the running game
    // did.
    engine::GameObject* cloud = test_support::FindNamed(game.runtime(), "Cloudy");
    ASSERT_NE(cloud, nullptr);
    auto* cloudy = cloud->GetComponent<CloudyController>();
    engine::GameObject* display = cloudy->dynamicSpriteController->gameObject();
    EXPECT_FALSE(display->activeSelf());
    auto* progress = player::progress::PlayerManager::Instance();
    player::progress::Inventory* hats = progress->GetInventory(player::progress::PlayerManager::kHatInventory);
    // The hat is taken from the cloud's own field, which also proves that the template's reference
    // leads to a real item.
    hats->Add(cloudy->requiredHatItemObject);
    hats->Equip(cloudy->requiredHatItemObject);
    game.Step(2);
    EXPECT_TRUE(display->activeSelf()) << "the cloud hat brings the cloud";
    game.Step(240);
    const float distance = (cloud->transform().Position().xy() - player->transform().Position().xy()).Length();
    EXPECT_LT(distance, cloudy->distanceToMove + 0.5f) << "it keeps up with the player";
}

}  // namespace
}  // namespace combat::critters::test
