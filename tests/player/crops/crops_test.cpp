// The crops: buds that grow when watered and are remembered, the kick and
// move gates, the bomb's direction rules, the flame's burn and spread,
// melons filling holes, and the teleporter pair.
#include "crop_fixture.h"

#include <cmath>
#include <locale>
#include <sstream>

#include "combat/life/flammable_controller.h"
#include "combat/life/life_base.h"
#include "core/hub/map_object.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "player/crops/bomb_crop_controller.h"
#include "player/crops/bud_controller.h"
#include "player/crops/flame_crop_controller.h"
#include "player/crops/hole_controller.h"
#include "player/crops/melon_crop_controller.h"
#include "player/crops/plant_controller.h"
#include "player/crops/teleporter_crop_controller.h"
#include "world/npcs/npc_missile_trigger_controller.h"

namespace player::crops::test {
namespace {

using engine::Vec2;
using engine::physics::RigidbodyConstraints2D;

// Drives crops in a running scene: spots plant buds, water makes them grow, and the grown crops
// are kicked, burnt, pushed or stepped into. Spots and holes come from scene JSON, because their
// saved state is tested by loading them again; loose crops are spawned after LoadMain. Effects
// need frames to show, so a check follows a Step whose length matches the timer concerned, at 60
// frames a second. Key items in the inventory gate kicking and pushing, and saved flags in the
// store carry used-up buds and filled holes across a reload or restart.
class CropsTest : public CropFixture {
protected:
    // Looked up by name at each use, since a reload replaces the spot and leaves older pointers
    // invalid.
    PlantController* Plant(const char* name) { return Find(name)->GetComponent<PlantController>(); }
    // Waits for the bud's pop-up, waters it and lets it grow.
    BudController* GrowBud(PlantController* plant) {
        Step(40);
        BudController* bud = plant->GetBud();
        // A spot whose bud is used up for good has none, so the caller must check for null.
        if (!bud) return nullptr;
        Water(bud->transform().Position().xy());
        Step(70);
        return bud;
    }
};

TEST_F(CropsTest, AGrowOnceBudIsRememberedAfterAMapChangeAndARestart) {
    // A flame crop uses itself up: lit at once, gone after its fizzle-out time.
    const json spot = json::array({Spot("Spot", "crop_flame", {3, 0}, {{"identifier", "test_flame"}, {"growOnceSave", true}})});
    ASSERT_NE(LoadMain(spot), nullptr);
    // Long enough for the bud to pop up and then wait: it may grow, but time alone does not start
    // it.
    Step(100);
    BudController* bud = Plant("Spot")->GetBud();
    ASSERT_NE(bud, nullptr);
    EXPECT_TRUE(bud->canGrowYet);
    EXPECT_FALSE(bud->growing) << "no water yet";
    Water({3, 0});
    Step(70);
    ASSERT_TRUE(bud->GetGrown());
    ASSERT_NE(bud->GetCrop(), nullptr);
    auto* flame = bud->GetCrop()->GetComponent<FlameCropController>();
    ASSERT_NE(flame, nullptr);
    EXPECT_TRUE(flame->GetLit()) << "a flame grown from a bud is lit at once";
    EXPECT_FALSE(SaveFlag("plant_test_flame_grown")) << "its crop is not used up yet";
    // 70 frames cover the flame's second of burning. The flag is saved when the crop is used up
    // and not when it has grown, so leaving earlier would not cost the player the crop.
    Step(70);
    EXPECT_TRUE(SaveFlag("plant_test_flame_grown"));
    Step(5);
    EXPECT_EQ(Plant("Spot")->GetBud(), nullptr) << "the bud went with its crop and no new one is planted";

    UnloadMain();
    ASSERT_NE(LoadMain(spot), nullptr);
    Step(5);
    EXPECT_EQ(Plant("Spot")->GetBud(), nullptr) << "after a map change";

    // Unlike the map change, this writes the store to its file and builds the fixture anew, so the
    // flag must come from disk.
    Restart();
    ASSERT_NE(LoadMain(spot), nullptr);
    Step(5);
    EXPECT_EQ(Plant("Spot")->GetBud(), nullptr) << "after a restart";
    EXPECT_TRUE(SaveFlag("plant_test_flame_grown"));
}

TEST_F(CropsTest, ARegrowingSpotPlantsANewBudAndABlockedBudDoesNotGrow) {
    // One spot in the clear, one under the player (at the origin).
    ASSERT_NE(LoadMain(json::array({Spot("Free", "crop_flame", {3, 0}), Spot("Under", "crop_flame", {0, 0})})), nullptr);
    Step(40);
    // The water does reach this bud; the player standing on it is what stops the growth.
    Water({0, 0});
    Step(5);
    EXPECT_FALSE(Plant("Under")->GetBud()->growing) << "the player stands on it";
    BudController* first = GrowBud(Plant("Free"));
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->GetGrown());
    // This spot has no growOnceSave, so after its crop is gone it plants again. The new bud starts
    // ungrown and needs water of its own.
    Step(80);  // the flame fizzles, the bud's particles die out
    BudController* second = Plant("Free")->GetBud();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_FALSE(second->GetGrown());
}

TEST_F(CropsTest, TheKickAndMoveItemsGateTheBombAndTheMelon) {
    ASSERT_NE(LoadMain(), nullptr);
    auto* bomb = Spawn("CropBomb", {3, 0})->GetComponent<BombCropController>();
    auto* melon = Spawn("CropMelon", {-3, 0})->GetComponent<MelonCropController>();
    Step(10);
    // Without the boots: no arrow, no kick, frozen in place.
    EXPECT_TRUE(bomb->locked);
    EXPECT_FALSE(bomb->GetArrowShown());
    // A refused kick returns false and leaves the fuse unlit, so trying it without the boots has
    // no effect.
    EXPECT_FALSE(bomb->Kick({1, 0}));
    EXPECT_FALSE(bomb->triggered);
    EXPECT_TRUE(melon->GetFrozen()) << "without the gloves";

    // Water still lights its fuse: it explodes where it stands after 2.5 s.
    engine::Ref<engine::GameObject> bombObject = bomb->gameObject();
    Water({3, 0});
    Step(2);
    EXPECT_TRUE(bomb->triggered);
    // With the 2 frames before, 142 frames or about 2.4 s have passed since the water. The next 20
    // make 162, or 2.7 s, beyond the 2.5 s fuse.
    Step(140);
    EXPECT_NE(bombObject.Get(), nullptr) << "the fuse is still burning at 2.4 s";
    Step(20);
    EXPECT_EQ(bombObject.Get(), nullptr);

    Give("key_boots");
    Give("key_gloves");
    // The first bomb is gone, so a new one shows the unlocked state. The melon is the same as
    // before, which proves that the gloves are noticed after it has grown.
    auto* kickable = Spawn("CropBomb", {3, 0})->GetComponent<BombCropController>();
    Step(2);
    EXPECT_FALSE(melon->GetFrozen()) << "the gloves unfreeze a melon already grown";
    EXPECT_FALSE(kickable->locked);
    EXPECT_TRUE(kickable->GetArrowShown());
    // The player is at the origin and the bomb at (3, 0), so the direction from player to bomb is
    // (1, 0).
    EXPECT_EQ(kickable->aim, Vec2(1, 0)) << "the arrow points away from the player";
}

TEST_F(CropsTest, WalkingIntoABombWithTheBootsKicksItTheWayThePlayerMoves) {
    ASSERT_NE(LoadMain(), nullptr);
    Give("key_boots");
    // Placed 0.3 above the player's path, so the bomb is met off-centre. The roll must still be
    // exactly (1, 0).
    auto* bomb = Spawn("CropBomb", {2, 0.3f})->GetComponent<BombCropController>();
    engine::Ref<engine::GameObject> bombObject = bomb->gameObject();
    Step(5);
    Input({"key down RightArrow"}, 30);
    // Checked first because the bomb pointer is read below, and a bomb that has exploded would
    // leave it dangling.
    ASSERT_NE(bombObject.Get(), nullptr);
    EXPECT_TRUE(bomb->triggered);
    EXPECT_EQ(bomb->roll, Vec2(1, 0));
    EXPECT_TRUE(player->GetKicking());
    EXPECT_GT(bomb->GetComponent<engine::physics::Rigidbody2D>()->velocity().x, 3.9f);
}

TEST_F(CropsTest, AKickedBombExplodesOnWhatItHitsButLaunchesAMissileNPC) {
    ASSERT_NE(LoadMain(), nullptr);
    Give("key_boots");
    auto countExplosions = [&] {
        int n = 0;
        // An explosion already marked for destruction may still be among the roots, so it is left
        // out of the count.
        for (engine::GameObject* r : main->roots()) n += r->name() == "Explosion" && !r->IsDestroying() ? 1 : 0;
        return n;
    };
    // A post and an NPC that a bomb would launch, each in a bomb's way east.
    auto block = [&](const char* name, Vec2 at) {
        // Gets a collider but no rigidbody: an obstacle with nothing to move it.
        engine::GameObject* g = engine::GameObject::Create(name);
        g->transform().SetPosition({at.x, at.y, 0});
        g->AddComponent<engine::physics::BoxCollider2D>()->SetSize({1, 1});
        return g;
    };
    block("Post", {7, 0});
    engine::GameObject* npc = block("Villager", {7, -3});
    // Post and villager are built alike; the tag and the trigger component are what set the
    // villager apart.
    npc->SetTag("NPC");
    npc->AddComponent<world::npcs::NPCMissileTriggerController>();
    engine::Ref<engine::GameObject> npcRef = npc;
    engine::Ref<BombCropController> atPost = Spawn("CropBomb", {3, 0})->GetComponent<BombCropController>();
    engine::Ref<BombCropController> atNpc = Spawn("CropBomb", {3, -3})->GetComponent<BombCropController>();
    Step(3);
    ASSERT_TRUE(atPost->Kick({1, 0}));
    ASSERT_TRUE(atNpc->Kick({1, 0}));
    // The obstacles are 4 units away and a kicked bomb rolls at about 4 units a second, so roughly
    // 60 frames suffice and 90 is the limit. The loop stops once both bombs are gone, so the
    // explosion is counted soon after it appears.
    for (int i = 0; i < 90 && (atPost.Get() || atNpc.Get()); ++i) Step();
    EXPECT_EQ(atPost.Get(), nullptr);
    EXPECT_EQ(atNpc.Get(), nullptr);
    EXPECT_EQ(countExplosions(), 1) << "the post's bomb exploded, the NPC's did not";
    EXPECT_EQ(npcRef.Get(), nullptr) << "the NPC was launched";
}

// Pure functions, so no scene is loaded. The larger component wins and keeps its sign: (-2, 1)
// gives (-1, 0) and (1, -3) gives (0, -1).
TEST(BombDirections, CardinalDirectionsAndArrowAngles) {
    struct Case {
        Vec2 d, expected;
    };
    // d is the bomb's position minus the other's; ties go to the vertical axis.
    const Case cases[] = {
        {{2, 1}, {1, 0}},    {{-2, 1}, {-1, 0}}, {{1, 3}, {0, 1}},  {{1, -3}, {0, -1}},
        {{1, 1}, {0, 1}},    {{-1, -1}, {0, -1}}, {{0, 0}, {0, 1}},  // a player standing still kicks it up
    };
    for (const Case& c : cases)
        EXPECT_EQ(BombCropController::CardinalOf(c.d), c.expected) << c.d.x << ", " << c.d.y;

    // Degrees count anticlockwise from east, and down is -90, not 270.
    const std::pair<Vec2, float> angles[] = {{{1, 0}, 0}, {{0, 1}, 90}, {{-1, 0}, 180}, {{0, -1}, -90}};
    for (const auto& [aim, degrees] : angles)
        EXPECT_NEAR(BombCropController::Angle(aim), degrees, 1e-4f) << aim.x << ", " << aim.y;
}

TEST_F(CropsTest, AFlameHeatsThenBurnsItsOwnerOnceAndSpreadsToItsNeighbour) {
    // Each worm can catch fire and carries 12 health; the worm controller is also what the
    // LifeBase lookup below finds.
    const json burner = json::array({{{"type", "FlammableController"}, {"flameCropPrefab", "CropFlame"}},
                                     {{"type", "WormEnemyController"}, {"health", 12}, {"sightDistance", 0}}});
    ASSERT_NE(LoadMain(json::array({Object("EnemyWorm", "A", {6, 0}, burner), Object("EnemyWorm", "B", {6.6f, 0}, burner)})),
              nullptr);
    auto* a = Find("A")->GetComponent<combat::life::FlammableController>();
    auto* b = Find("B")->GetComponent<combat::life::FlammableController>();
    auto* lifeA = Find("A")->GetComponent<combat::life::LifeBase>();
    a->SetOnFire();
    // Kept as a Ref to this very flame, because the owner may later be given another one and the
    // check is about the first.
    engine::Ref<engine::GameObject> firstFlame = a->GetFlameObject();
    Step(54);  // 0.9 s: still heating, nothing burns
    EXPECT_TRUE(a->HasFlame());
    EXPECT_FALSE(a->IsOnFire());
    EXPECT_FALSE(b->HasFlame());
    // 54 and 9 make 63 frames, just past the 60 at which heating ends.
    Step(9);  // lit at 1 s
    EXPECT_TRUE(a->IsOnFire());
    Step(2);
    EXPECT_TRUE(b->HasFlame()) << "the lit flame reaches the neighbour";
    EXPECT_EQ(lifeA->CurrentHealth(), 12);
    Step(45);  // 0.75 s lit
    // 12 less one hit of 4.
    EXPECT_EQ(lifeA->CurrentHealth(), 8);
    // 130 frames since the start. The neighbour caught its flame at about frame 60 and needs 60
    // more to heat, so nothing it passes back can have burnt A by now.
    Step(20);  // fizzled at 1 s lit
    EXPECT_EQ(firstFlame.Get(), nullptr);
    EXPECT_EQ(lifeA->CurrentHealth(), 8) << "one hit only (the neighbour's fire may light it again, heating first)";
}

TEST_F(CropsTest, AMelonFillsAHoleOnceAndTheHoleStaysFilledAfterAReload) {
    // The hole's key contains the current map's name, so the map is set before the hole is loaded.
    game->SetCurrentMapObject(Asset<core::hub::MapObject>("demo_grove"));
    const json hole = json::array({Object("Hole", "Hole", {3, 0})});
    ASSERT_NE(LoadMain(hole), nullptr);
    Give("key_gloves");
    auto* holeController = Find("Hole")->GetComponent<HoleController>();
    const std::string key = holeController->GetFilledIdentifier();
    EXPECT_EQ(key, "hole_demo_grove_3_0_filled");
    // The speed is set again on each frame, so friction or contact cannot stop the melon early. At
    // 3 units a second, 60 frames make 3 units: from x = 1 that reaches beyond the hole at 3. The
    // loop ends as soon as the melon is switched off or being destroyed.
    auto push = [&](engine::GameObject* melon) {
        auto* rb = melon->GetComponent<engine::physics::Rigidbody2D>();
        for (int i = 0; i < 60 && melon->activeInHierarchy() && !melon->IsDestroying(); ++i) {
            rb->SetVelocity({3, 0});
            Step();
        }
    };
    engine::Ref<engine::GameObject> first = Spawn("CropMelon", {1, 0.5f});
    Step(3);
    push(first.Get());
    Step();
    EXPECT_EQ(first.Get(), nullptr) << "the hole swallowed the melon";
    EXPECT_TRUE(holeController->GetFilled());
    EXPECT_TRUE(SaveFlag(key));
    auto* sprite = Find("Hole")->GetComponentInChildren<engine::render::SpriteRenderer>();
    EXPECT_EQ(sprite->sprite, holeController->melonHoleSprite);

    // Same start and same push as the first, so the filled hole is the one difference.
    engine::Ref<engine::GameObject> second = Spawn("CropMelon", {1, 0.5f});
    Step(3);
    push(second.Get());
    EXPECT_NE(second.Get(), nullptr) << "a filled hole takes no second melon";

    UnloadMain();
    ASSERT_NE(LoadMain(hole), nullptr);
    // The old hole went with its scene, so the pointer must be fetched again before use.
    holeController = Find("Hole")->GetComponent<HoleController>();
    EXPECT_TRUE(holeController->GetFilled()) << "filled at once after the reload";
    EXPECT_EQ(Find("Hole")->GetComponentInChildren<engine::render::SpriteRenderer>()->sprite,
              holeController->melonHoleSprite);
    // A hole filled from its saved flag shows the final picture at once, without the effects of a
    // melon falling in.
    EXPECT_EQ(Find("Hole")->children().size(), 1u) << "no dust: only its picture";

    // The reset must clear both the live state and the saved flag, or the hole would be filled
    // again on the next load.
    game->CallChannel("reset_melon");
    EXPECT_FALSE(holeController->GetFilled());
    EXPECT_FALSE(SaveFlag(key));
}

// A numpunct with a decimal comma, as a German or French device has.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

// Sets the global C++ locale for one test and puts the old one back.
struct GlobalLocale {
    // std::locale::global installs the new locale and returns the old one, so a single call both
    // switches and remembers.
    explicit GlobalLocale(const std::locale& l) : before(std::locale::global(l)) {}
    // Also runs when a failed ASSERT leaves the test early, so the comma cannot leak into later
    // tests.
    ~GlobalLocale() { std::locale::global(before); }
    std::locale before;
};

TEST_F(CropsTest, TheHoleKeyIsTheSameOnADecimalCommaLocale) {
    // The locale takes ownership of the facet, so the plain new needs no delete.
    const GlobalLocale comma(std::locale(std::locale::classic(), new CommaDecimal));
    std::ostringstream localeText;
    // A stream takes the global locale when it is created. This one proves the comma is active;
    // otherwise the key checks would pass without testing anything.
    localeText << 1.5f;
    EXPECT_EQ(localeText.str(), "1,5") << "the comma locale is in effect";
    struct Case {
        Vec2 at;
        const char* key;
    };
    const Case cases[] = {{{1.5f, -3}, "hole_demo_garden_1.5_-3_filled"},
                          {{0.25f, 12}, "hole_demo_garden_0.25_12_filled"},
                          {{-0.1f, 100.5f}, "hole_demo_garden_-0.1_100.5_filled"}};
    // Keys are saved, so a key written as 1,5 on one device would not match 1.5 on another. Whole
    // coordinates carry no decimals: -3 stays "-3".
    for (const Case& c : cases) EXPECT_EQ(HoleController::MakeFilledIdentifier("demo_garden", c.at), c.key);

    game->SetCurrentMapObject(Asset<core::hub::MapObject>("demo_grove"));
    ASSERT_NE(LoadMain(json::array({Object("Hole", "Hole", {1.5f, -3})})), nullptr);
    // The same through a real hole, whose key is made from its position in the loaded scene.
    EXPECT_EQ(Find("Hole")->GetComponent<HoleController>()->GetFilledIdentifier(), "hole_demo_grove_1.5_-3_filled");
}

// The name goes into saved keys such as "hole_demo_grove_3_0_filled". Two maps sharing a name
// would share the flags of holes at equal positions, and an empty name would not tell maps apart.
TEST_F(CropsTest, EveryMapAssetHasItsOwnFixedKeyName) {
    std::set<std::string> names;
    for (const core::hub::MapObject* map : engine::Assets::All<core::hub::MapObject>()) {
        EXPECT_FALSE(map->AssetName.empty()) << map->Path();
        // insert returns false in second when the name is already in the set.
        EXPECT_TRUE(names.insert(map->AssetName).second) << "repeated: " << map->AssetName;
    }
}

class TeleporterTest : public CropsTest {
protected:
    TeleporterCropController* Crop(Vec2 at) {
        return Spawn("CropTeleporter", at)->GetComponent<TeleporterCropController>();
    }
    // Sets the position directly, without walking, then allows three frames for the contact to be
    // noticed and the trip to be made.
    void MovePlayer(Vec2 to) {
        player->transform().SetPosition({to.x, to.y, 0});
        Step(3);
    }
    Vec2 PlayerAt() const { return player->transform().Position().xy(); }
};

TEST_F(TeleporterTest, ThePairMovesTheBodyEachWayWithoutSendingItBack) {
    ASSERT_NE(LoadMain(), nullptr);
    TeleporterCropController* orange = Crop({3, 0});
    TeleporterCropController* blue = Crop({-3, 4});
    Step(3);
    ASSERT_TRUE(orange->GetOrange());
    ASSERT_FALSE(blue->GetOrange());
    // Slightly off the crop's centre but within its reach. The body arrives at the other crop's
    // position, not at the same offset.
    MovePlayer({3, -0.2f});
    EXPECT_NEAR(Vec2::Distance(PlayerAt(), {-3, 4}), 0, 0.05f) << "orange to blue";
    // The crop a body arrives at lists it as exempt, which keeps it from being sent back while it
    // stands there. Leaving lifts the exemption, so the next visit works as a trip again.
    EXPECT_TRUE(blue->HasWhitelistedObject());
    Step(30);
    EXPECT_NEAR(Vec2::Distance(PlayerAt(), {-3, 4}), 0, 0.05f) << "not sent straight back";
    MovePlayer({0, 0});
    EXPECT_FALSE(blue->HasWhitelistedObject()) << "it left";
    MovePlayer({-3, 3.8f});
    EXPECT_NEAR(Vec2::Distance(PlayerAt(), {3, 0}), 0, 0.05f) << "blue to orange";
    Step(30);
    EXPECT_NEAR(Vec2::Distance(PlayerAt(), {3, 0}), 0, 0.05f);
}

TEST_F(TeleporterTest, AThirdCropReplacesTheOlderAndOneTooCloseWithersAtOnce) {
    ASSERT_NE(LoadMain(), nullptr);
    engine::Ref<TeleporterCropController> first = Crop({3, 0});
    Step(5);
    engine::Ref<TeleporterCropController> second = Crop({-3, 0});
    // The pause between the crops gives them different ages, so it is clear which of the two is
    // the older.
    Step(5);
    engine::Ref<TeleporterCropController> third = Crop({0, 4});
    Step();
    EXPECT_EQ(first.Get(), nullptr) << "the older goes";
    ASSERT_NE(second.Get(), nullptr);
    ASSERT_NE(third.Get(), nullptr);
    EXPECT_TRUE(third->GetOrange()) << "and the new one takes its colour";
    EXPECT_EQ(TeleporterCropController::GetOrangeCrop(), third.Get());
    EXPECT_EQ(TeleporterCropController::GetBlueCrop(), second.Get());

    // Half a unit from the third crop. It must go without pushing out a standing crop, so orange
    // remains the third.
    engine::Ref<TeleporterCropController> close = Crop({0.5f, 4});
    Step();
    EXPECT_EQ(close.Get(), nullptr);
    EXPECT_EQ(TeleporterCropController::GetOrangeCrop(), third.Get());

    // Standing in a crop as it grows: no trip until the player leaves and comes back.
    third->Die(false);
    Step();
    MovePlayer({0, 8});
    engine::Ref<TeleporterCropController> underfoot = Crop({0, 8});
    Step(10);
    EXPECT_NEAR(Vec2::Distance(PlayerAt(), {0, 8}), 0, 0.05f);
}

TEST_F(CropsTest, ALifetimeOrMaximumOfZeroCountsAsARatioOfZero) {
    ASSERT_NE(LoadMain(), nullptr);
    Give("key_boots");
    auto* bomb = Spawn("CropBomb", {3, 0})->GetComponent<BombCropController>();
    // Dividing by this lifetime would give no usable number. The ratio counts as 0 instead, which
    // puts the flash speed at its maximum multiplier.
    bomb->lifetime = 0;
    EXPECT_EQ(bomb->FlashSpeed(), bomb->flashMultiplierMax);
    EXPECT_EQ(bomb->FlashSpeed(), bomb->flashMultiplierMax) << "asked twice, logged once, same answer";

    auto* prototype = engine::Templates::Get("CropTeleporter");
    ASSERT_NE(prototype, nullptr);
    engine::GameObject* object = Spawn("CropTeleporter", {-3, 0});
    auto* crop = object->GetComponent<TeleporterCropController>();
    crop->lifetime = 0;
    // A timer above zero with a lifetime of 0 would make the ratio infinite; taken as 0, it gives
    // an alpha of 0.
    crop->lifetimeTimer = 0.5f;
    Step();
    auto* sprite = crop->spriteRenderer.Get();
    ASSERT_NE(sprite, nullptr);
    EXPECT_FALSE(std::isnan(sprite->color.a));
    EXPECT_EQ(sprite->color.a, 0);
    // A NaN here would spoil the transform, so the rotation is checked as well as the colour.
    EXPECT_FALSE(std::isnan(sprite->transform().LocalEulerAngles().z));
}

}  // namespace
}  // namespace player::crops::test
