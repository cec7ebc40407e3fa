// Squash and stretch, the two-blink flash, the tint, follower shadows on
// sunset maps and the bobbing arrow.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/hub/game_manager.h"
#include "core/hub/map_object.h"
#include "diagnostics/logging/debug_plus.h"
#include "engine/base/log.h"
#include "engine/object/game_object.h"
#include "engine/render/sprite_library.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/asset.h"
#include "engine/scene/template.h"
#include "player/progress/arrow_controller.h"
#include "player/progress/dynamic_sprite_controller.h"
#include "player/progress/shadow_controller.h"
#include "player/progress/shadow_spawner_controller.h"

namespace player::progress::test {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec3;
using engine::render::SpriteRenderer;

// 0.125 s, the length of a blink phase, is exactly four of these frames.
constexpr double kFrame = 1.0 / 32;  // exact in binary, so blink edges fall on frames

class SpriteFeedbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::log::SetStderrEnabled(false);
        rt = std::make_unique<engine::Runtime>();
        rt->SetActiveScene(rt->CreateScene("Main"));
    }
    void TearDown() override {
        // The runtime goes first, while the assets and templates its objects use still exist.
        rt.reset();
        engine::Assets::Clear();
        engine::Templates::Clear();
        engine::log::SetStderrEnabled(true);
    }
    DynamicSpriteController* MakeSprite(GameObject** out = nullptr) {
        GameObject* go = GameObject::Create("Enemy");
        // The renderer must be there before the controller, which looks for it as soon as it is
        // added and logs a message otherwise.
        go->AddComponent<SpriteRenderer>();
        auto* c = go->AddComponent<DynamicSpriteController>();
        if (out) *out = go;
        return c;
    }
    void Step(int n = 1) { rt->Frames(n, kFrame); }
    std::unique_ptr<engine::Runtime> rt;
};

// Squash and Stretch set the scale outright: y or x gets the amount and the other axis gets 2
// minus the amount, so a squash of 0.5 gives 1.5 by 0.5 and a stretch of 0.75 gives 0.75 by 1.25.
TEST_F(SpriteFeedbackTest, SquashAndStretchThenRecover) {
    DynamicSpriteController* c = MakeSprite();
    c->scaleEffectDecay = 8;
    c->Squash(0.5f);
    EXPECT_EQ(c->transform().LocalScale(), (Vec3{1.5f, 0.5f, 1}));
    Step();
    // A frame covers 8/32, a quarter, of the way back to 1: x goes from 1.5 to 1.375 and y from
    // 0.5 to 0.625.
    const float t = 8 * static_cast<float>(kFrame);
    EXPECT_NEAR(c->transform().LocalScale().x, 1.5f + (1 - 1.5f) * t, 1e-6f);
    EXPECT_NEAR(c->transform().LocalScale().y, 0.5f + (1 - 0.5f) * t, 1e-6f);
    c->Stretch(0.75f);
    EXPECT_EQ(c->transform().LocalScale(), (Vec3{0.75f, 1.25f, 1}));
    Step(64);
    EXPECT_NEAR(c->transform().LocalScale().x, 1.0f, 1e-3f);
    EXPECT_NEAR(c->transform().LocalScale().y, 1.0f, 1e-3f);

    // Unscaled recovery goes on at time scale 0; scaled recovery does not.
    DynamicSpriteController* scaled = MakeSprite();
    DynamicSpriteController* unscaled = MakeSprite();
    scaled->scaleEffectDecay = unscaled->scaleEffectDecay = 8;
    unscaled->useUnscaledTime = true;
    Step();
    scaled->Squash(0.5f);
    unscaled->Squash(0.5f);
    engine::Time::SetTimeScale(0);
    Step(2);
    EXPECT_EQ(scaled->transform().LocalScale().x, 1.5f);
    EXPECT_LT(unscaled->transform().LocalScale().x, 1.5f);
    // The scale is set through a static call, so it is put back for the tests after this one.
    engine::Time::SetTimeScale(1);
}

// The blink pattern, frame by frame: white for 0.125 s, normal for 0.125 s, twice.
TEST_F(SpriteFeedbackTest, FlashIsTwoBlinksAndRestartsTheCount) {
    GameObject* go = nullptr;
    DynamicSpriteController* c = MakeSprite(&go);
    SpriteRenderer* sprite = go->GetComponent<SpriteRenderer>();
    Step();
    EXPECT_FALSE(sprite->flash) << "no flash at creation";
    c->Flash();
    std::string seen;
    for (int i = 0; i < 20; ++i) {
        Step();
        seen += sprite->flash ? '#' : '.';
    }
    // One character stands for one frame. A blink shows as three white frames, because the frame
    // in which 0.125 s is reached is already dark, and the second blink begins eight frames after
    // the first. After two the sprite stays normal.
    EXPECT_EQ(seen, "###.....###.........");

    // A flash during a flash: the running blink becomes the first of two.
    c->Flash();
    seen.clear();
    for (int i = 0; i < 4; ++i) {
        Step();
        seen += sprite->flash ? '#' : '.';
    }
    // This call comes in the dark half of the first blink. It neither cuts that half short nor
    // turns the sprite white at once: four more dark frames pass, then one blink follows instead
    // of two.
    c->Flash();
    for (int i = 0; i < 20; ++i) {
        Step();
        seen += sprite->flash ? '#' : '.';
    }
    EXPECT_EQ(seen, "###." "...." "###....." "........");
}

TEST_F(SpriteFeedbackTest, TintColoursEverySpriteUnlessFlashing) {
    GameObject* go = nullptr;
    DynamicSpriteController* c = MakeSprite(&go);
    SpriteRenderer* main = go->GetComponent<SpriteRenderer>();
    GameObject* hatObject = GameObject::Create("Hat", go);
    auto* hat = hatObject->AddComponent<SpriteRenderer>();
    GameObject* badgeObject = GameObject::Create("Badge", go);
    auto* badge = badgeObject->AddComponent<SpriteRenderer>();
    // The list holds these two; the main renderer is not counted in it, as the sizes below show.
    c->AddExtraSpriteRenderer(hat);
    c->AddExtraSpriteRenderer(badge);
    const Color poison{0.5f, 1.0f, 0.5f, 1};
    c->SetTint(poison);
    Step();
    EXPECT_EQ(main->color, poison);
    EXPECT_EQ(hat->color, poison);
    c->Flash();
    Step();
    // During a flash the colour returns to white, so the tint does not shade the flash; the tint
    // itself is kept, as GetTint shows at the end.
    EXPECT_EQ(main->color, Color::White());
    EXPECT_TRUE(hat->flash);
    EXPECT_EQ(hat->color, Color::White());

    // The badge is destroyed without RemoveExtraSpriteRenderer, so the controller itself has to
    // notice and drop the dead entry.
    GameObject::Destroy(badgeObject);
    Step(2);  // gone at the end of the frame; dropped from the list on the next walk
    EXPECT_EQ(c->extraSpriteRenderers.size(), 1u);
    c->RemoveExtraSpriteRenderer(hat);
    EXPECT_TRUE(c->extraSpriteRenderers.empty());
    EXPECT_EQ(c->GetTint(), poison);
}

TEST_F(SpriteFeedbackTest, WithoutMaterialsOrTintNothingChanges) {
    GameObject* go = nullptr;
    DynamicSpriteController* c = MakeSprite(&go);
    SpriteRenderer* sprite = go->GetComponent<SpriteRenderer>();
    c->useMaterials = false;
    c->useTint = false;
    // The blue is the sprite's own colour. With both switches off, neither the red tint nor a
    // flash may touch it, while the scale effect does not depend on them.
    sprite->color = Color{0, 0, 1, 1};
    c->SetTint(Color{1, 0, 0, 1});
    c->Flash();
    for (int i = 0; i < 20; ++i) {
        Step();
        ASSERT_FALSE(sprite->flash);
    }
    EXPECT_EQ(sprite->color, (Color{0, 0, 1, 1}));
    c->Squash(0.5f);
    EXPECT_EQ(c->transform().LocalScale().x, 1.5f);  // still pops
}

TEST_F(SpriteFeedbackTest, NoSpriteIsLogged) {
    diagnostics::logging::DebugPlus::SetLogType(diagnostics::logging::LogTypeGame::Gameplay);
    // The message comes while the component is being added, so the capture must exist before that.
    engine::LogCapture log;
    GameObject::Create("Bare")->AddComponent<DynamicSpriteController>();
    EXPECT_TRUE(log.Contains("No sprite attached to me!"));
    Step(3);  // and nothing breaks
}

class ShadowTest : public SpriteFeedbackTest {
protected:
    void SetUp() override {
        SpriteFeedbackTest::SetUp();
        engine::Templates::Add("Shadow", engine::json::parse(R"({"name": "Shadow", "components": [
            {"type": "SpriteRenderer"}, {"type": "ShadowController"}]})"));
        // static_cast makes no check; it is right because the type entry names MapObject. The
        // second map has no Sunset entry and serves as the counterexample.
        sunset = static_cast<const core::hub::MapObject*>(
            engine::Assets::Add("Database/Maps/dusk", {{"type", "MapObject"}, {"Index", "dusk"}, {"Sunset", true}}));
        noon = static_cast<const core::hub::MapObject*>(
            engine::Assets::Add("Database/Maps/noon", {{"type", "MapObject"}, {"Index", "noon"}}));
        game = GameObject::Create("GameManager")->AddComponent<core::hub::GameManager>();
        Step();  // its first frame picks the default map; the tests choose theirs after
    }
    // A caster under a scaled, mirrored holder.
    ShadowSpawnerController* MakeCaster(GameObject** caster) {
        GameObject* holder = GameObject::Create("Holder");
        // The mirrored, doubled scale puts the caster at (-2, 2) in the world from a local (1, 1),
        // so a shadow that mixed local and world coordinates would land elsewhere.
        holder->transform().SetLocalScale({-2, 2, 1});
        GameObject* go = GameObject::Create("Cow", holder);
        go->transform().SetLocalPosition({1, 1, 0});
        auto* sprite = go->AddComponent<SpriteRenderer>();
        sprite->sprite = engine::render::Sprites::WhiteSquare();
        auto* spawner = go->AddComponent<ShadowSpawnerController>();
        spawner->shadowPrefab = engine::Templates::Get("Shadow");
        spawner->spriteRenderer = sprite;
        spawner->offset = {0, -0.5f, 0};
        spawner->active = true;
        *caster = go;
        return spawner;
    }
    const core::hub::MapObject *sunset = nullptr, *noon = nullptr;
    core::hub::GameManager* game = nullptr;
};

TEST_F(ShadowTest, SunsetMapsGetFollowingShadows) {
    game->SetCurrentMapObject(sunset);
    GameObject* cow = nullptr;
    ShadowSpawnerController* spawner = MakeCaster(&cow);
    Step();
    ShadowController* shadow = spawner->GetShadow();
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->gameObject()->parent(), cow->parent()) << "beside the owner, not under it";
    EXPECT_EQ(shadow->spriteRenderer->sprite, engine::render::Sprites::WhiteSquare());
    // The offset counts in world units: the shadow belongs at (-2, 1.5). Scaled by the holder it
    // would be 1 below the caster, not 0.5.
    const Vec3 expected = cow->transform().Position() + Vec3{0, -0.5f, 0};
    EXPECT_NEAR(shadow->transform().Position().x, expected.x, 1e-5f);
    EXPECT_NEAR(shadow->transform().Position().y, expected.y, 1e-5f);

    cow->transform().SetPosition({5, 5, 0});
    Step();
    EXPECT_NEAR(shadow->transform().Position().x, 5, 1e-5f);
    EXPECT_NEAR(shadow->transform().Position().y, 4.5f, 1e-5f);

    // A Ref turns false when its object is destroyed, where the plain pointer would dangle.
    engine::Ref<ShadowController> ref = shadow;
    GameObject::Destroy(cow);
    Step(2);
    EXPECT_FALSE(ref) << "the shadow goes with its owner";
}

TEST_F(ShadowTest, OtherMapsGetNone) {
    game->SetCurrentMapObject(noon);
    GameObject* cow = nullptr;
    ShadowSpawnerController* spawner = MakeCaster(&cow);
    Step();
    EXPECT_EQ(spawner->GetShadow(), nullptr);
}

TEST_F(ShadowTest, OverrideSpriteWins) {
    game->SetCurrentMapObject(sunset);
    GameObject* cow = nullptr;
    ShadowSpawnerController* spawner = MakeCaster(&cow);
    // Set before the first frame, in which the shadow is created.
    spawner->overrideSprite = engine::render::Sprites::Disc();
    Step();
    ASSERT_NE(spawner->GetShadow(), nullptr);
    EXPECT_EQ(spawner->GetShadow()->spriteRenderer->sprite, engine::render::Sprites::Disc());
}

TEST_F(SpriteFeedbackTest, ArrowBobsDownwardOnScaledTime) {
    auto* arrow = GameObject::Create("Arrow")->AddComponent<ArrowController>();
    arrow->amp = 0.25f;
    arrow->freq = 4;
    for (int i = 0; i < 40; ++i) {
        Step();
        // The height swings between 0 and -0.25. At 0.125 s, 4 times the time is 0.5, its sine
        // about 0.479, and the arrow sits about 0.12 below its base.
        const float expected = -std::fabs(0.25f * std::sin(static_cast<float>(engine::Time::time()) * 4));
        ASSERT_NEAR(arrow->transform().LocalPosition().y, expected, 1e-6f);
        ASSERT_LE(arrow->transform().LocalPosition().y, 0.0f);
        ASSERT_EQ(arrow->transform().LocalPosition().x, 0.0f);
    }
    engine::Time::SetTimeScale(0);
    // One frame after the stop gives the reference height; scaled time stands still, so five more
    // frames must not change it.
    Step();
    const float frozen = arrow->transform().LocalPosition().y;
    Step(5);
    EXPECT_EQ(arrow->transform().LocalPosition().y, frozen);
    engine::Time::SetTimeScale(1);
}

}  // namespace
}  // namespace player::progress::test
