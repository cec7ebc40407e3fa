// Save-gated scenery: every piece in both save states, the ones that follow
// their key every frame, the wardrobe's shake by distance, the iii cat's
// phasing and reward, and the force unlock.
#include "../../player/character/character_fixture.h"

#include "booted_game.h"
#include "combat/hazards/destroyable_controller.h"
#include "combat/hazards/shake_controller.h"
#include "combat/life/radioactive_aura_controller.h"
#include "engine/anim/animator.h"
#include "engine/audio/null_backend.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_library.h"
#include "engine/render/sprite_renderer.h"
#include "map_travel.h"
#include "scene_search.h"
#include "world/npcs/npc_controller.h"
#include "world/quests/quest_npc_interaction.h"
#include "world/scenery/gate_controller.h"
#include "world/scenery/grave_controller.h"
#include "world/scenery/greenhouse_controller.h"
#include "world/scenery/iii_cat_controller.h"
#include "world/scenery/plank_controller.h"
#include "world/scenery/slay_queen_dye_controller.h"
#include "world/scenery/wardrobe_controller.h"

namespace world::scenery::test {
namespace {

using engine::json;

// Tests place pieces from their templates, change a key in the store and step frames to see the
// piece follow, or reload to see it start from the save. The player stands at x 0, so the x of an
// object is also its distance from the player.
class SceneryTest : public player::character::test::CharacterFixture {
protected:
    // One object from a template, placed at (x, 0), with overridden settings of one component.
    static json Object(const char* templ, float x, const char* component = nullptr, const json& settings = json::object()) {
        // The object is named after its template so that Find works with the same word. Two
        // objects from one template therefore share a name.
        json o = {{"template", templ}, {"name", templ}, {"position", {x, 0, 0}}};
        if (component) {
            json c = {{"type", component}};
            c.update(settings);
            o["components"] = json::array({c});
        }
        return o;
    }
    // A failed ASSERT in here ends only this helper, and the calling test runs on.
    void Load(std::initializer_list<json> objects) {
        json list = json::array();
        for (const json& o : objects) list.push_back(o);
        ASSERT_NE(LoadMain(list), nullptr);
    }
    // Only the scene is replaced. Keys, progress and counted sounds carry over, and pointers into
    // the old scene must be looked up again.
    void Reload(std::initializer_list<json> objects) {
        UnloadMain();
        Load(objects);
    }
    // Null when the object is missing as well as when it lacks the component.
    template <class T>
    T* Get(const char* name) {
        engine::GameObject* go = Find(name);
        return go ? go->GetComponent<T>() : nullptr;
    }
    template <class T>
    T* GetIn(const char* name, const char* child) {
        engine::GameObject* go = Find(name);
        engine::GameObject* c = go ? go->FindChild(child) : nullptr;
        return c ? c->GetComponent<T>() : nullptr;
    }
    void SetKey(std::string_view key, bool value) { store->SetData(key, value, false); }
    bool Key(std::string_view key) { return store->GetData(key, false, false); }
    // Counts every play recorded so far, not those since the last load or check. A test that
    // expects silence after a reload therefore expects the old number again. Without a null
    // backend the count is 0.
    static size_t Plays(const char* event) {
        auto* sound = engine::audio::AudioSystem::Current()->GetNullBackend();
        return sound ? sound->Entries(event, engine::audio::AudioAction::Play).size() : 0;
    }
    static size_t Stops(const char* event) {
        auto* sound = engine::audio::AudioSystem::Current()->GetNullBackend();
        return sound ? sound->Entries(event, engine::audio::AudioAction::Stop).size() : 0;
    }
    static const engine::render::Sprite* Sprite(const char* name) { return engine::render::Sprites::Get(name); }
};

constexpr const char* kGateSound = "event:/UI/Submit";
constexpr const char* kPlankSound = "event:/Tools/Throw Shovel";

// The gate looks at its key while the scene runs, so another object can open it without a reload.
// A change seen in play makes a sound, a state found at load does not.
TEST_F(SceneryTest, GateFollowsItsKeyButWaitsOutACutscene) {
    const json gate = Object("Gate", 3, "GateController", {{"identifier", "gate_key"}});
    // Closed while the key is false, and it stays so.
    Load({gate});
    auto* g = Get<GateController>("Gate");
    Step(3);
    EXPECT_FALSE(g->open);
    // The collider is what bars the way: on while the gate is closed, off once it is open.
    EXPECT_TRUE(Find("Gate")->GetComponent<engine::physics::Collider>()->enabled());

    // The key turns true while a cutscene holds time: nothing until it ends.
    engine::GameObject* cutscene = engine::GameObject::Create("Cutscene");
    game->SetObjectStoppingTime(cutscene);
    SetKey("gate_key", true);
    // Several frames with the key already true, so a gate that ignored the stopped time would have
    // opened by now.
    Step(5);
    EXPECT_FALSE(g->open);
    EXPECT_EQ(Plays(kGateSound), 0u);
    // Switching the object off is enough to let time run again; there is no separate call to end
    // the cutscene.
    cutscene->SetActive(false);
    // The second frame is for the sound, which reaches the device one frame after it is asked for.
    Step(2);
    EXPECT_TRUE(g->open);
    EXPECT_FALSE(Find("Gate")->GetComponent<engine::physics::Collider>()->enabled());
    EXPECT_EQ(GetIn<engine::render::SpriteRenderer>("Gate", "Sprite")->sprite, Sprite("scenery/gate_open"));
    EXPECT_EQ(Plays(kGateSound), 1u);

    // Saved open: open from the first frame, silently.
    Reload({gate});
    // No frame is stepped after the reload, so the gate must have opened as part of loading.
    EXPECT_TRUE(Get<GateController>("Gate")->open);
    EXPECT_FALSE(Find("Gate")->GetComponent<engine::physics::Collider>()->enabled());
    EXPECT_EQ(Plays(kGateSound), 1u);
}

TEST_F(SceneryTest, PlankIsLaidByAnotherObjectsDeedWithItsSound) {
    const json plank = Object("Plank", 3, "PlankController", {{"identifier", "plank_key"}});
    Load({plank});
    auto* p = Get<PlankController>("Plank");
    // The collider stands for the gap and the sprite for the plank, so they are opposites: one is
    // on exactly when the other is off.
    auto* collider = Find("Plank")->GetComponent<engine::physics::Collider>();
    auto* sprite = GetIn<engine::render::SpriteRenderer>("Plank", "Sprite");
    EXPECT_FALSE(p->active);
    EXPECT_TRUE(collider->enabled()) << "the gap is closed";
    EXPECT_FALSE(sprite->enabled());

    // Paused: the plank waits; once time runs it is laid without a reload.
    game->Pause(false);
    // The key changes during the pause and is not touched again. The plank has to notice it later
    // by its value, not by the moment it changed.
    SetKey("plank_key", true);
    Step(3);
    EXPECT_FALSE(p->active);
    game->Unpause();
    Step(2);
    EXPECT_TRUE(p->active);
    EXPECT_FALSE(collider->enabled());
    EXPECT_TRUE(sprite->enabled());
    EXPECT_EQ(Plays(kPlankSound), 1u);
    Step(5);
    EXPECT_EQ(Plays(kPlankSound), 1u) << "only a change makes the sound";

    // Saved laid: laid at once, silently; a key taken back lifts it again.
    Reload({plank});
    // The earlier pointer belonged to the unloaded scene.
    p = Get<PlankController>("Plank");
    EXPECT_TRUE(p->active);
    EXPECT_EQ(Plays(kPlankSound), 1u);
    // The plank follows its key both ways, so it has to go on looking after it has been laid.
    SetKey("plank_key", false);
    Step();
    EXPECT_FALSE(p->active);
    EXPECT_TRUE(Find("Plank")->GetComponent<engine::physics::Collider>()->enabled());
}

TEST_F(SceneryTest, OneShotRevealsShowTheSavedState) {
    struct Case {
        const char* templ;
        const char* component;
    };
    // These two are there only when the key is saved. The jar below is the other way round, so it
    // is checked apart.
    const Case cases[] = {{"Graffiti", "GraffitiController"}, {"CarrotAcorn", "CarrotAcornController"}};
    for (bool saved : {false, true}) {
        SetKey("reveal_key", saved);
        // All four share one key, so a single flag switches the whole scene between its two
        // states.
        Load({Object("Graffiti", 2, "GraffitiController", {{"identifier", "reveal_key"}}),
              Object("CarrotAcorn", 3, "CarrotAcornController", {{"identifier", "reveal_key"}}),
              Object("PickledGangEscape", 4, "PickledGangEscapeController", {{"identifier", "reveal_key"}}),
              Object("NPCSlayQueen", -3, "slayQueenDyeController", {{"identifier", "reveal_key"}})});
        Step();
        for (const Case& c : cases) EXPECT_EQ(Find(c.templ) != nullptr, saved) << c.templ << " saved " << saved;
        // The jar gives way to its broken glass and the gang's reward.
        EXPECT_EQ(Find("PickledGangEscape") != nullptr, !saved);
        EXPECT_EQ(Find("PickledGangGlass") != nullptr, saved);
        EXPECT_EQ(Find("PickledGangReward") != nullptr, saved);
        // Dyed hair: the animator and the portrait.
        engine::GameObject* queen = Find("NPCSlayQueen");
        // She stays in the scene in both states; only her looks depend on the key.
        EXPECT_EQ(queen->GetComponent<engine::anim::Animator>()->GetBool("Dyed"), saved);
        EXPECT_EQ(queen->GetComponent<world::npcs::NPCController>()->GetDialogueSprite(),
                  Sprite(saved ? "scenery/queen_dyed" : "scenery/queen"));
        UnloadMain();
    }
}

TEST_F(SceneryTest, GreenhouseShowsItsOnionOnceAndRemembersIt) {
    const json house = Object("Greenhouse", 4, "GreenhouseController", {{"onionIndentifier", "onion_moved"}});
    constexpr const char* kShut = "event:/UI/Cancel";
    Load({house});
    auto* g = Get<GreenhouseController>("Greenhouse");
    engine::GameObject* onion = Find("Greenhouse")->FindChild("Onion");
    EXPECT_FALSE(onion->activeSelf());
    // The call switches on the onion inside the greenhouse, and that is also what a second call
    // looks at to stay silent.
    g->HideOnion();
    EXPECT_TRUE(onion->activeSelf());
    Step();  // sounds reach the device at the next frame
    EXPECT_EQ(Plays(kShut), 1u);
    g->HideOnion();
    Step();
    EXPECT_EQ(Plays(kShut), 1u) << "an onion already inside makes no second sound";

    // Set by hand, as the call above is tested only for the onion and its sound. With the key
    // saved the onion is inside from the load on, and a further call adds nothing to the count of
    // 1.
    SetKey("onion_moved", true);
    Reload({house});
    EXPECT_TRUE(Find("Greenhouse")->FindChild("Onion")->activeSelf());
    Get<GreenhouseController>("Greenhouse")->HideOnion();
    Step();
    EXPECT_EQ(Plays(kShut), 1u);
}

TEST_F(SceneryTest, GoldenGraveIsDugByBreakingItsMoundAndStaysDug) {
    const json golden = Object("Grave", 4, "GraveController", {{"hasGoldenShovel", true}});
    // The second grave is an ordinary one for comparison. Both are called "Grave", so the loops go
    // through the roots where Find would give only one.
    Load({golden, Object("Grave", -4)});
    // Both graves: undug displays hidden, mound there.
    for (engine::GameObject* r : main->roots())
        if (r->name() == "Grave") {
            EXPECT_FALSE(r->FindChild("Dug")->activeSelf());
            EXPECT_FALSE(r->FindChild("Shovel")->activeSelf());
            EXPECT_NE(r->FindChild("Mound"), nullptr);
        }
    // Breaking the mound is the scene event that digs it.
    engine::GameObject* grave = Find("Grave");
    // Find goes by name alone, so this makes sure that it gave the golden grave before its mound
    // is broken.
    ASSERT_TRUE(grave->GetComponent<GraveController>()->hasGoldenShovel);
    // The mound is broken through its own component and the grave is never called directly, so
    // this also tests that the two are connected in the template.
    grave->FindChild("Mound")->GetComponent<combat::hazards::DestroyableController>()->Destroy();
    Step();
    EXPECT_TRUE(grave->FindChild("Dug")->activeSelf());
    EXPECT_TRUE(grave->FindChild("Shovel")->activeSelf());
    // The key is asked of the class and not of one grave, so it has no part that tells graves
    // apart. After the reload only hasGoldenShovel keeps the ordinary grave from following it.
    EXPECT_TRUE(Key(GraveController::GetGoldenDugIdentifier()));

    Reload({golden, Object("Grave", -4)});
    // Counts the golden graves met in the loop. Without it the test would also pass if the scene
    // held none.
    int dug = 0;
    for (engine::GameObject* r : main->roots())
        if (r->name() == "Grave") {
            const bool golden = r->GetComponent<GraveController>()->hasGoldenShovel;
            EXPECT_EQ(r->FindChild("Dug")->activeSelf(), golden);
            EXPECT_EQ(r->FindChild("Mound") == nullptr, golden) << "an ordinary grave keeps its mound";
            dug += golden;
        }
    EXPECT_EQ(dug, 1);
}

class WardrobeTest : public SceneryTest {
protected:
    static json Wardrobe(float x, const json& settings = json::object()) {
        // With a reach of 1 and a full shake of 1, the shake between distances 1 and 2 is simply 2
        // minus the distance.
        json s = {{"bossIdentifier", "boss_wardrobe_killed"}, {"minDistance", 1}, {"shakeAmount", 1}};
        s.update(settings);
        return Object("Wardrobe", x, "WardrobeController", s);
    }
    // Looked up at every call, so it stays right after a reload.
    WardrobeController* W() { return Get<WardrobeController>("Wardrobe"); }
    combat::life::RadioactiveAuraController* Aura() { return GetIn<combat::life::RadioactiveAuraController>("Wardrobe", "Aura"); }
    combat::hazards::ShakeController* Shake() { return GetIn<combat::hazards::ShakeController>("Wardrobe", "Sprite"); }
    static constexpr const char* kRattle = "event:/Player/Heartbeat";
    static constexpr const char* kSlam = "event:/Combat/Hit";
};

// The wardrobe has one way to go: open and shaking harder the nearer the player is, then shut for
// good. The saved key keeps it shut in later loads.
TEST_F(WardrobeTest, ShakesByDistanceThenShutsIrradiatedUpClose) {
    Load({Wardrobe(5)});
    EXPECT_TRUE(W()->GetOpen());
    EXPECT_FALSE(Aura()->IsOpen());
    EXPECT_TRUE(Find("Wardrobe")->GetComponent<engine::anim::Animator>()->GetBool("Open"));
    // Distance to shake share and whether the rattle is heard.
    struct Case {
        float distance, shake;
        bool rattle;
    };
    // At 1.7 the shake is 2 - 1.7 = 0.3 and silent, at 1.5 it is 0.5 and rattles. The 1.8 after it
    // checks that a running rattle stops again, and 1.1 comes as near as it can without shutting.
    const Case cases[] = {{5, 0, false}, {2, 0, false}, {1.7f, 0.3f, false}, {1.5f, 0.5f, true}, {1.8f, 0.2f, false}, {1.1f, 0.9f, true}};
    for (const Case& c : cases) {
        // The wardrobe is moved instead of the player, and all rows use the same one, so each row
        // starts from the state the last one left.
        Find("Wardrobe")->transform().SetPosition({c.distance, 0, 0});
        Step();
        EXPECT_NEAR(Shake()->shakeAmount, c.shake, 1e-4) << c.distance;
        EXPECT_EQ(Shake()->shake, c.shake > 0) << "a still wardrobe draws no random numbers";
        EXPECT_EQ(W()->shakeAudio.IsInstancePlaying(), c.rattle) << c.distance;
    }
    // Not even 1.1 has saved anything; only coming closer than 1 does.
    EXPECT_FALSE(Key("wardrobe_radiated"));
    // Within reach: it slams shut, glows and is saved so.
    Find("Wardrobe")->transform().SetPosition({0.9f, 0, 0});
    Step();
    EXPECT_FALSE(W()->GetOpen());
    EXPECT_FALSE(Find("Wardrobe")->GetComponent<engine::anim::Animator>()->GetBool("Open"));
    EXPECT_TRUE(Aura()->IsOpen());
    EXPECT_EQ(Shake()->shakeAmount, 0);
    EXPECT_FALSE(W()->shakeAudio.IsInstancePlaying());
    Step();
    EXPECT_EQ(Plays(kSlam), 1u);
    EXPECT_TRUE(Key("wardrobe_radiated"));
    // It is still within reach during these frames, so a wardrobe that did not remember being shut
    // would slam again.
    Step(3);
    EXPECT_EQ(Plays(kSlam), 1u);

    // After a reload it starts shut and glowing, and never shakes.
    Reload({Wardrobe(1.5f)});
    // At 1.5 an open wardrobe would shake by 0.5 and rattle, so the stillness here comes from the
    // save and not from the distance.
    Step(2);
    EXPECT_FALSE(W()->GetOpen());
    EXPECT_TRUE(Aura()->IsOpen());
    EXPECT_EQ(Shake()->shakeAmount, 0);
}

// The boss's key outranks the radiation: the wardrobe is shut in both rounds and never glows. The
// distance of 1.5 is out of reach, so it is not the player who shuts it.
TEST_F(WardrobeTest, BeatenBossKeepsItShutWithoutAura) {
    for (bool radiated : {false, true}) {
        SetKey("wardrobe_radiated", radiated);
        SetKey("boss_wardrobe_killed", true);
        Load({Wardrobe(1.5f)});
        Step(2);
        EXPECT_FALSE(W()->GetOpen()) << radiated;
        EXPECT_FALSE(Aura()->IsOpen()) << radiated;
        EXPECT_EQ(Shake()->shakeAmount, 0);
        // Holds in the round that began with false too, so a wardrobe shut by the boss's key saves
        // itself as irradiated.
        EXPECT_TRUE(Key("wardrobe_radiated"));
        UnloadMain();
    }
}

// The cat is a guide that shows only near the player and gives way to a reward when its guide
// steps have nothing left to say. Moving the cat tests the first, preparing the progress tests the
// second.
class CatTest : public SceneryTest {
protected:
    static json Cat(float x, const json& steps) {
        json o = Object("IIICat", x, "GuideNPCInteraction", {{"steps", steps}});
        return o;
    }
    // A single step about the charm. The cat has advice as long as the charm has not been picked
    // up.
    static json OpenSteps() { return json::array({{{"ItemObject", "key_charm"}, {"Dialogue", {{"Index", "iii_cat_charm"}}}}}); }
    iiiCatController* C() { return Get<iiiCatController>("IIICat"); }
    // Only the child is switched on and off. The cat itself stays active, which it must to keep
    // measuring the distance while hidden.
    bool Shown() { return Find("IIICat")->FindChild("Display")->activeSelf(); }
    static constexpr const char* kDimension = "event:/Trinkets/Wings";
};

TEST_F(CatTest, PhasesInAtAppearDistanceAndOutAtDisappearDistance) {
    Load({Cat(2.6f, OpenSteps())});
    Step();
    EXPECT_FALSE(C()->appeared);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Plays(kDimension), 0u) << "hiding at start is silent";
    // The game knows the cat even while it is hidden, so this does not depend on the distance.
    EXPECT_EQ(game->GetIIICatObject(), Find("IIICat")) << "the cat itself turns the noise on";
    // Distance, then whether it shows: in at 2.5, and it stays until 3.
    struct Case {
        float distance;
        bool shown;
    };
    // Between 2.5 and 3 the cat keeps the state it had, so the order of the rows matters: 2.9
    // shows after 2.5, but 2.6 does not after 3. The gap keeps it from flickering when the player
    // stands at the edge.
    const Case cases[] = {{2.6f, false}, {2.5f, true}, {2.9f, true}, {2.99f, true}, {3, false}, {2.6f, false}, {1, true}};
    for (const Case& c : cases) {
        Find("IIICat")->transform().SetPosition({c.distance, 0, 0});
        Step();
        EXPECT_EQ(C()->appeared, c.shown) << c.distance;
        EXPECT_EQ(Shown(), c.shown) << c.distance;
    }
    // Gives the sound of the last change its frame to reach the device. The changes are at 2.5, 3
    // and 1, which makes three.
    Step();
    EXPECT_EQ(Plays(kDimension), 3u) << "in, out, in";
}

TEST_F(CatTest, LeavesItsRewardOnceItsGuideHasNoAdvice) {
    const auto* charm = Asset<player::progress::ItemObject>("key_charm");
    // The charm is had before the cat loads, so its only step has nothing to advise and the cat
    // gives way at once.
    progress->InventoryAddItem(charm);
    charm->Pickup();
    Load({Cat(1, OpenSteps())});
    Step();
    EXPECT_EQ(Find("IIICat"), nullptr);
    engine::GameObject* reward = Find("IIICatReward");
    ASSERT_NE(reward, nullptr);
    // The reward takes the cat's place in the game as well as in the scene, where it stands at the
    // cat's x of 1.
    EXPECT_EQ(game->GetIIICatObject(), reward);
    EXPECT_NEAR(reward->transform().Position().x, 1, 1e-4);
}

TEST_F(SceneryTest, ForceUnlockGoesOnceEveryHatIsHadAndOneDocumentIsLeft) {
    // With no hats to be had, the hat condition is met from the start and the documents alone
    // decide.
    progress->amountOfObtainableHats = 0;
    Load({Object("IIIForceUnlock", 3)});
    Step(2);
    ASSERT_NE(Find("IIIForceUnlock"), nullptr) << "no document torn yet";
    auto& documents = progress->GetDocuments();
    // The lines below leave two documents over and index from the end, which needs at least two.
    ASSERT_GE(documents.size(), 2u);
    // Adding 2 on the left avoids subtracting from an unsigned size. With five documents this
    // tears 0, 1 and 2 and leaves 3 and 4.
    for (size_t i = 0; i + 2 < documents.size(); ++i) progress->SetDocumentRipped(documents[i].DocumentObject);
    Step(2);
    EXPECT_NE(Find("IIIForceUnlock"), nullptr) << "two left";
    // The last but one, number 3 of five, so a single document is left and the unlock goes.
    progress->SetDocumentRipped(documents[documents.size() - 2].DocumentObject);
    Step(2);
    EXPECT_EQ(Find("IIIForceUnlock"), nullptr);
}

}  // namespace
}  // namespace world::scenery::test

// The maps as placed: the real game, travelled into the barn and the pond.

namespace world::scenery::test {
namespace {

// The tests above build their own scenes and cannot tell whether the maps connect the pieces. This
// one starts the whole game and looks at them where they are placed.
TEST(SceneryInTheMaps, BarnWiresTheOnionToItsGreenhouseAndThePondHidesTheCat) {
    test_support::BootedGame game("Main");
    ASSERT_TRUE(game.Booted());
    engine::Runtime& rt = game.host().runtime();
    ASSERT_TRUE(test_support::TravelTo(game.host(), {"demo_meadow", "start"}));
    ASSERT_TRUE(test_support::TravelTo(game.host(), {"demo_barn", "grove_barn"}));
    game.Step(2);
    engine::GameObject* house = test_support::FindNamed(rt, "Greenhouse");
    engine::GameObject* onion = test_support::FindNamed(rt, "GreenhouseOnion");
    ASSERT_NE(house, nullptr);
    ASSERT_NE(onion, nullptr);
    // Reads the bound calls instead of playing the onion's quest to its end. The count is asserted
    // first because the next check takes the first entry.
    const auto& calls = onion->GetComponent<world::quests::QuestNPCInteraction>()->onExhaustedDestroyed.Bound();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].target.Get(), house) << "the onion's leaving moves it into this greenhouse";
    EXPECT_FALSE(house->FindChild("Onion")->activeSelf());
    auto* gate = test_support::FindNamed(rt, "ErrandGate");
    ASSERT_NE(gate, nullptr);
    EXPECT_FALSE(gate->GetComponent<GateController>()->open);

    // Travelling leaves the barn behind, so the pointers found there are not used after this.
    ASSERT_TRUE(test_support::TravelTo(game.host(), {"demo_pond", "wilds_pond"}));
    game.Step(2);
    engine::GameObject* cat = test_support::FindNamed(rt, "IIICat");
    ASSERT_NE(cat, nullptr);
    EXPECT_EQ(core::hub::GameManager::Instance()->GetIIICatObject(), cat);
    // The cat is known to the game on arrival but has not appeared.
    EXPECT_FALSE(cat->GetComponent<iiiCatController>()->appeared);
}

}  // namespace
}  // namespace world::scenery::test
