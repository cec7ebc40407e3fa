// What the player shows: hat layers, the prompts handed to the prompt
// manager, the one-time hat toast, and the rising trinket effect.
#include "character_fixture.h"

#include "core/seams/core_popups.h"
#include "core/seams/player_character.h"
#include "core/seams/ui_messages.h"
#include "engine/render/sprite_renderer.h"
#include "player/character/hat_controller.h"
#include "player/character/trinket_effect_controller.h"
#include "player/progress/active_item_object.h"
#include "player/progress/hat_item_object.h"
#include "player/progress/key_item_object.h"
#include "player/progress/trinket_object.h"

namespace player::character::test {
namespace {

using engine::json;

// Checks what the player shows by standing in for the displays: the recorders here are connected
// to the prompt and popup seams and keep what the player hands them. A test connects its recorder
// before LoadMain, so that the first frames are recorded too, then changes inventory or saved
// flags and steps. TearDown disconnects both seams, because the recorders are locals of the test
// body. Hats and effects have no seam and are read straight from the sprite renderers.
struct PromptRecorder : core::seams::PromptDisplay {
    // One entry for each call, so the size counts how often the prompts were handed over and
    // back() is the latest set.
    std::vector<std::vector<std::string>> shown;
    void ShowPrompts(const std::vector<const core::seams::Prompt*>& prompts) override {
        std::vector<std::string> names;
        for (const core::seams::Prompt* p : prompts) names.push_back(p->Index);
        shown.push_back(names);
    }
};

// Both methods answer true, so the player sees its popup as opened. Nothing here acknowledges a
// toast; tests do that through the store.
struct ToastRecorder : core::seams::MessagePopups {
    std::vector<std::string> toasts;
    int deaths = 0;
    bool OpenDeath(const engine::Template*) override {
        ++deaths;
        return true;
    }
    bool OpenToast(const engine::Template*, const core::seams::Toast& toast) override {
        toasts.push_back(toast.Index);
        return true;
    }
};

class VisualsTest : public CharacterFixture {
protected:
    // Runs after the test body, when a recorder declared there is already destroyed. The seams
    // must let go of it before the fixture takes the scene down, or a late call would reach a dead
    // object.
    void TearDown() override {
        core::base::Seam<core::seams::PromptDisplay>::Connect(nullptr);
        core::base::Seam<core::seams::MessagePopups>::Connect(nullptr);
        CharacterFixture::TearDown();
    }
    // The path starts at the player's own object and must exist there; the lookup is not checked.
    engine::render::SpriteRenderer* Part(const char* path) {
        return player->gameObject()->FindChild(path)->GetComponent<engine::render::SpriteRenderer>();
    }
};

TEST_F(VisualsTest, HatLayersFollowTheWornHat) {
    ASSERT_NE(LoadMain(), nullptr);
    struct Case {
        const char* hat;
        bool hatLayerShown, overlayHasSprite, hairShown;
    };
    for (const Case& c : {Case{"hat_cloud", true, true, true},     // overlay
                          Case{"hat_party", false, true, true},    // overlay, hides the normal layer
                          Case{"hat_straw", true, false, false}}) {  // normal layer, hides the hair
        SCOPED_TRACE(c.hat);
        const auto* hat = Asset<progress::HatItemObject>(c.hat);
        player->PickupItem(hat, false);
        // Equipped by hand, so each case wears its own hat whether or not a pickup changes the
        // worn one.
        progress->GetInventory(progress::PlayerManager::kHatInventory)->Equip(hat);
        Step();
        EXPECT_EQ(Part("Body/Extras/Hat")->enabled(), c.hatLayerShown);
        EXPECT_EQ(Part("Body/Extras/OverlayHat")->sprite != nullptr, c.overlayHasSprite);
        // Being enabled and having a sprite are separate: for hat_cloud the normal layer is
        // enabled but holds no sprite, as the picture sits on the overlay layer.
        EXPECT_EQ(Part("Body/Extras/Hat")->sprite != nullptr, !hat->OverlayHat);
        EXPECT_EQ(Part("Body/Hair")->enabled(), c.hairShown);
    }
}

TEST_F(VisualsTest, PromptsChangeWithTheStateAndSwapNeedsTwoItems) {
    PromptRecorder prompts;
    // Connected before the scene loads, or the first showing would be missed and the count of 1
    // below would not hold.
    core::base::Seam<core::seams::PromptDisplay>::Connect(&prompts);
    ASSERT_NE(LoadMain(), nullptr);
    Step(3);
    ASSERT_EQ(prompts.shown.size(), 1u) << "shown once, then only on changes";
    EXPECT_EQ(prompts.shown.back(), (std::vector<std::string>{"trip"}));
    player->PickupItem(Asset<progress::ActiveItemObject>("active_sword"), false);
    Step();
    EXPECT_EQ(prompts.shown.back(), (std::vector<std::string>{"trip", "attack"}));
    player->PickupItem(Asset<progress::KeyItemObject>("key_gloves"), false);
    Step();
    EXPECT_EQ(prompts.shown.back(), (std::vector<std::string>{"trip", "attack", "swap"}));
    // One call at the start and one for each of the two pickups; unchanged frames add none.
    EXPECT_EQ(prompts.shown.size(), 3u);
}

TEST_F(VisualsTest, HatToastIsQueuedOnceAndShownWhenNoPopupIsOpen) {
    ToastRecorder popups;
    core::base::Seam<core::seams::MessagePopups>::Connect(&popups);
    ASSERT_NE(LoadMain(), nullptr);
    player->PickupItem(Asset<progress::HatItemObject>("hat_cloud"), false);
    Step(3);
    EXPECT_EQ(popups.toasts, (std::vector<std::string>{"hat"}));
    // Acknowledged: another hat raises nothing.
    store->SetData(std::string_view("toast_hat_acknowledged"), true, false);
    player->PickupItem(Asset<progress::HatItemObject>("hat_straw"), false);
    Step(3);
    EXPECT_EQ(popups.toasts.size(), 1u);
}

TEST_F(VisualsTest, TheLastDueToastIsShownAndTheOthersFollowOnceAcknowledged) {
    struct Case {
        bool finalReached;
        std::vector<std::string> order;
    };
    // The toasts are made due together, and the list gives the order in which they win. With the
    // final reached, "god" is not due and "iii" follows "train" directly.
    for (const Case& c : {Case{false, {"train", "god", "iii", "board"}}, Case{true, {"train", "iii", "board"}}}) {
        SCOPED_TRACE(c.finalReached);
        ToastRecorder popups;
        core::base::Seam<core::seams::MessagePopups>::Connect(&popups);
        // Store and documents outlive the scene, so the second round would otherwise start with
        // the ripped documents and acknowledged toasts of the first.
        progress->WipeDocuments();
        for (const char* t : {"train", "god", "iii", "board"})
            store->SetData("toast_" + std::string(t) + "_acknowledged", false, false);
        ASSERT_NE(LoadMain(), nullptr);
        Step();
        EXPECT_TRUE(popups.toasts.empty()) << "nothing due yet";
        player->boardToastIdentifier = "board_read";
        player->iiiUnlockedDocumentObject = Asset<progress::DocumentObject>("doc_memo");
        store->SetData(std::string("board_read"), true, false);
        store->SetData(std::string("completed_final"), c.finalReached, false);
        for (progress::Document& d : progress->GetDocuments()) progress->SetDocumentRipped(d.DocumentObject);
        for (const std::string& due : c.order) {
            // Cleared so that the list holds this frame's requests alone. Several toasts may be
            // asked for in one frame; the last one counts, hence back().
            popups.toasts.clear();
            Step();
            ASSERT_FALSE(popups.toasts.empty()) << "expected " << due;
            EXPECT_EQ(popups.toasts.back(), due);
            store->SetData("toast_" + due + "_acknowledged", true, false);
        }
        popups.toasts.clear();
        Step(2);
        EXPECT_TRUE(popups.toasts.empty());
        // The scene goes first and the seam next, both before this round's recorder leaves its
        // scope.
        UnloadMain();
        core::base::Seam<core::seams::MessagePopups>::Connect(nullptr);
    }
}

TEST_F(VisualsTest, DeathPopupOpensOnceThePlayerIsDead) {
    ToastRecorder popups;
    core::base::Seam<core::seams::MessagePopups>::Connect(&popups);
    ASSERT_NE(LoadMain(), nullptr);
    // 99 is far above the player's 12 health, so this one hit kills.
    ASSERT_TRUE(player->TakeDamage("Enemy", 99, {}, true, true));
    Step(20);
    EXPECT_EQ(popups.deaths, 0) << "not during the stun";
    Step(20);
    // At least once, since the popup may be asked for again on later frames.
    EXPECT_GE(popups.deaths, 1);
}

TEST_F(VisualsTest, TrinketEffectRisesAndFadesThenGoes) {
    ASSERT_NE(LoadMain(), nullptr);
    const auto* trinket = Asset<progress::TrinketObject>("trinket_shield");
    engine::GameObject* effect = engine::Instantiate(engine::Templates::Get("TrinketEffect"), player->gameObject());
    auto* controller = effect->GetComponent<TrinketEffectController>();
    controller->Setup(trinket);
    auto* sprite = effect->GetComponentInChildren<engine::render::SpriteRenderer>();
    EXPECT_EQ(sprite->sprite, trinket->Sprite);
    // 7 frames are about 0.12 s, near the middle of the 0.25 s, so the alpha lies strictly between
    // 0 and 1.
    Step(7);
    EXPECT_GT(sprite->color.a, 0.0f);
    EXPECT_LT(sprite->color.a, 1.0f);
    EXPECT_GT(sprite->transform().LocalPosition().y, 0.0f);
    // A Ref turns empty when its object is destroyed, so it can be tested after the effect is
    // gone; the plain pointers above may not be used from there on.
    engine::Ref<engine::GameObject> ref = effect;
    Step(12);
    EXPECT_FALSE(ref) << "gone after 0.25 s";
}

TEST_F(VisualsTest, NpcHatShowsTheDefaultAndAGivenHat) {
    json npc = {{"name", "Npc"},
                {"components", {{{"type", "SpriteRenderer"}}, {{"type", "HatController"}, {"defaultHat", "hat_straw"}}}}};
    ASSERT_NE(LoadMain(json::array({npc})), nullptr);
    auto* hat = Find("Npc")->GetComponent<HatController>();
    auto* sprite = Find("Npc")->GetComponent<engine::render::SpriteRenderer>();
    EXPECT_EQ(hat->GetHat(), Asset<progress::HatItemObject>("hat_straw"));
    EXPECT_EQ(sprite->sprite, Asset<progress::HatItemObject>("hat_straw")->Sprite);
    // Null means no hat at all: the sprite is cleared and the default hat does not come back.
    hat->SetHat(nullptr);
    EXPECT_EQ(sprite->sprite, nullptr);
}

}  // namespace
}  // namespace player::character::test
