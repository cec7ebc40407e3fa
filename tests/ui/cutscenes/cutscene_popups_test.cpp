// The story popups in the real Main scene, where they stop game time: the
// cutscene's frames, fades, effects and subtitles, the boss card's slides and
// its event, the get-item card for items and trinkets, and bad story data.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "booted_game.h"
#include "combat/life/enemy_base.h"
#include "core/base/seam.h"
#include "core/hub/game_manager.h"
#include "core/maps/change_scene.h"
#include "core/seams/core_maps.h"
#include "core/seams/ui_cutscenes.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/i18n/localization.h"
#include "engine/object/game_object.h"
#include "engine/scene/asset.h"
#include "engine/scene/template.h"
#include "engine/time/time.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "expect_logged_errors.h"
#include "player/character/player_controller.h"
#include "player/progress/item_object.h"
#include "player/progress/trinket_object.h"
#include "scene_search.h"
#include "temp_dir.h"
#include "ui/cutscenes/boss_popup_controller.h"
#include "player/progress/cutscene.h"
#include "ui/cutscenes/cutscene_popup_controller.h"
#include "ui/cutscenes/cutscene_popup_opener.h"
#include "ui/cutscenes/get_item_popup_controller.h"

namespace ui::cutscenes::test {
namespace {

using json = nlohmann::json;
using engine::Vec2;
using engine::Vec3;
using test_support::BootedGame;
// Each test boots the real Main scene, opens a popup through the opener, the seam, the game
// manager or the game itself, and then steps frames and compares the popup's own fields with what
// should be on screen. Sixty steps count as one second, so durations are checked by counting
// frames. The current popup of the game manager ties it all together: a popup counts as finished
// once it is no longer the current one, and loops wait for that before opening the next.
constexpr int kFps = 60;

// The fixture holds one booted game, and googletest builds it anew for each test, so templates are
// fetched and popups opened in a freshly booted scene. The helpers below SetUp use gm, which is
// null until SetUp has reached its last line.
class StoryPopups : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game.Booted());
        // Booting only starts the journey into Main, so this waits up to 600 frames, ten seconds
        // at 60 a second, for the player to stand in the scene. The assertion after the five
        // settling frames catches both a timeout and a scene that began loading again.
        for (int i = 0; i < 600 && !Arrived(); ++i) game.Step();
        game.Step(5);
        ASSERT_TRUE(Arrived());
        gm = core::hub::GameManager::Instance();
    }
    // Three conditions must hold together: no load is running, the Loading scene is gone, and a
    // Player object exists. Any one alone could be true partway through the change of scenes.
    bool Arrived() {
        return !core::seams::IsSceneLoading() && !game.runtime().FindScene("Loading") &&
               test_support::FindNamed(game.runtime(), "Player");
    }
    template <class T>
    T* Current() {
        // The cast gives null both when no popup is up and when a popup of another kind is, so a
        // null check on the result tests the kind as well as the presence.
        return dynamic_cast<T*>(gm->GetCurrentPopup());
    }
    // Steps until the current popup is no longer `popup`; the frames it took.
    int StepsUntilGone(const core::popups::PopupBase* popup, int limit) {
        // Only the pointer is compared and the popup is never read, so this works even if the
        // popup is destroyed when it closes. A result equal to the limit can mean that it never
        // closed, which is why callers also check the count or the current popup.
        int n = 0;
        while (gm->GetCurrentPopup() == popup && n < limit) {
            game.Step();
            ++n;
        }
        return n;
    }
    const Cutscene* AddCutscene(const std::string& name, const json& frames) {
        // The cast is unchecked and relies on the "type" entry making the asset a Cutscene. The
        // name serves as both the asset's path and its Index, and the Index is what a lookup by
        // name goes by.
        return static_cast<const Cutscene*>(engine::Assets::Add(
            "Database/Cutscenes/" + name, {{"type", "Cutscene"}, {"Index", name}, {"Frames", frames}}));
    }
    // Builds a boss from a template written here, so that the cutscene name is the caller's
    // choice. The boss is only instantiated, and opening its story is left to the caller or to the
    // boss's own updates in later frames.
    combat::life::EnemyBase* AddBoss(const std::string& cutscene) {
        engine::Templates::Add("TestStoryBoss",
                               {{"name", "StoryBoss"},
                                {"tag", "Enemy"},
                                {"components",
                                 {{{"type", "Rigidbody2D"}},
                                  {{"type", "EnemyBase"},
                                   {"boss", true},
                                   {"index", "test_boss"},
                                   {"cutscene", cutscene},
                                   {"portraitSprite", "cutscenes/stag"}}}}});
        engine::GameObject* go = engine::Instantiate(engine::Templates::Get("TestStoryBoss"), Vec3{60, 60, 0});
        return go->GetComponent<combat::life::EnemyBase>();
    }

    BootedGame game{"Main"};
    core::hub::GameManager* gm = nullptr;
};

TEST_F(StoryPopups, ThreeFramesRunSevenAndAHalfSecondsOfRealTimeWhileGameTimeStands) {
    const Cutscene* story = AddCutscene("test_three", json::parse(R"([
        {"Background": "cutscenes/stag_forest", "SubtitleTerm": "cutscene_stag_intro_0"},
        {"Foreground": "cutscenes/stag"},
        {"Background": "cutscenes/stag_forest", "Foreground": "cutscenes/stag"}])"));
    ASSERT_NE(story, nullptr);
    // The null last argument means that no boss is attached, so the end of the story must leave no
    // popup at all. The boss tests below cover the case where a card follows.
    ASSERT_TRUE(CutscenePopupOpener::OpenCutscenePopup(nullptr, story, nullptr));
    auto* popup = Current<CutscenePopupController>();
    ASSERT_NE(popup, nullptr);
    engine::ui::Image* back = popup->backgroundImage.Get();
    engine::ui::Image* front = popup->foregroundImage.Get();
    engine::ui::CanvasGroup* cover = popup->fadeCanvasGroup.Get();
    ASSERT_TRUE(back && front && cover && popup->subtitleText.Get());

    // currentFrame already reads 1 while the first picture shows, so it counts the frames begun
    // and is not an index from zero.
    game.Step();
    EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "the popup stops game time; it runs on unscaled time";
    EXPECT_EQ(popup->currentFrame, 1u);
    EXPECT_TRUE(back->enabled());
    EXPECT_FALSE(front->enabled()) << "a frame without a foreground hides that layer";
    EXPECT_GT(cover->alpha, 0.9f) << "each frame comes out of black";
    EXPECT_EQ(popup->subtitleText.Get()->text(), engine::i18n::Localization::Main().Translate("cutscene_stag_intro_0"));

    game.Step(74);  // 1.25 s: clear between the fades
    EXPECT_LT(cover->alpha, 0.01f);
    game.Step(74);  // 2.48 s: nearly black again
    EXPECT_GT(cover->alpha, 0.9f);
    EXPECT_EQ(popup->currentFrame, 1u);
    // So far 1 + 74 + 74 = 149 frames have passed, one short of the 150 that make 2.5 s. Two more
    // steps cross that boundary, and the second picture must have replaced the first.
    game.Step(2);
    EXPECT_EQ(popup->currentFrame, 2u);
    EXPECT_FALSE(back->enabled());
    EXPECT_TRUE(front->enabled());
    EXPECT_EQ(popup->subtitleText.Get()->text(), "") << "a frame without a term clears the subtitle";

    // Two pictures of 2.5 s remain, about 300 steps, so the limit of 600 is reached only if the
    // story hangs. Together with the frames before, the sum has to come within two of 450.
    const int rest = StepsUntilGone(popup, 10 * kFps);
    const int total = 150 + rest;
    EXPECT_NEAR(total, 7.5 * kFps, 2) << "three frames of 2.5 s";
    EXPECT_EQ(gm->GetCurrentPopup(), nullptr) << "no boss, no card";
    // The time scale is read a couple of frames after the popup has gone, not in the very frame it
    // closes.
    game.Step(2);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(StoryPopups, TheStoryHoldsStillWhileASceneLoads) {
    ASSERT_TRUE(core::base::Seam<core::seams::CutscenePopups>::Get()->OpenCutscene(nullptr, "cutscene_stag_intro"));
    auto* popup = Current<CutscenePopupController>();
    ASSERT_NE(popup, nullptr);
    game.Step(30);
    // The timer is sampled after half a second of normal running, so it has a value partway
    // through the picture. The loop compares it exactly, since a held story must not take even one
    // frame off it.
    const float left = popup->frameTimer;
    ASSERT_TRUE(core::maps::ChangeScene("Main", popup->gameObject()->scene()));
    int held = 0;
    for (; held < 20 && core::seams::IsSceneLoading(); ++held) {
        game.Step();
        // This check has to come before the timer is read, because unloading Main takes the popup
        // with it and the pointer would then dangle.
        if (!gm->GetCurrentPopup()) break;  // Main unloaded with the popup in it
        EXPECT_EQ(popup->frameTimer, left);
    }
    // The counter goes up only after a full pass with its comparison, so more than five means at
    // least six frames were really checked. Without this, a load that finished at once would pass
    // with nothing tested.
    EXPECT_GT(held, 5);
}

TEST_F(StoryPopups, EachEffectMovesItsPictureFromItsStartPose) {
    struct Case {
        const char* effect;
        Vec2 start, half;      // anchored position
        float startScale, halfScale;
    };
    // Offsets (100, 50), grow size 2, a linear ease: half way is the midpoint.
    const Case cases[] = {
        {"None", {0, 0}, {0, 0}, 1, 1},          {"SlideRight", {-100, 0}, {-50, 0}, 1, 1},
        {"SlideLeft", {100, 0}, {50, 0}, 1, 1},  {"SlideUp", {0, -50}, {0, -25}, 1, 1},
        {"SlideDown", {0, 50}, {0, 25}, 1, 1},   {"Grow", {0, 0}, {0, 0}, 1, 1.5f},
        {"Shrink", {0, 0}, {0, 0}, 2, 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effect);
        const Cutscene* story = AddCutscene(std::string("test_effect_") + c.effect,
                                            json::array({{{"Foreground", "cutscenes/stag"}, {"ForegroundEffect", c.effect}}}));
        // The popup is created bare, without the opener, so that the ease, offsets and sizes can
        // be replaced before Setup reads them. Setup applies the start pose itself, which is why
        // the pose is checked below before any frame is stepped.
        ASSERT_TRUE(gm->CreatePopup(engine::Templates::Get("CutscenePopup"), {}, {}, false));
        auto* popup = Current<CutscenePopupController>();
        ASSERT_NE(popup, nullptr);
        popup->effectEase = engine::tween::Ease::Linear;
        popup->effectSlideOffsets = {100, 50};
        popup->effectGrowShrinkSize = {2, 2, 1};
        popup->Setup(story, nullptr);
        engine::ui::Image* front = popup->foregroundImage.Get();
        engine::ui::RectTransform* rect = engine::ui::RectOf(front->gameObject());
        EXPECT_NEAR(rect->AnchoredPosition().x, c.start.x, 0.01f);
        EXPECT_NEAR(rect->AnchoredPosition().y, c.start.y, 0.01f);
        EXPECT_NEAR(front->transform().LocalScale().x, c.startScale, 0.01f);
        // With a linear ease, 75 of 150 frames is exactly half way, so SlideRight has gone from
        // -100 to -50. One frame moves it 100 / 150, about 0.67 units, so the margin of 1.5 allows
        // for two frames of difference in when the tween starts.
        game.Step(75);  // 1.25 s of 2.5
        EXPECT_NEAR(rect->AnchoredPosition().x, c.half.x, 1.5f);
        EXPECT_NEAR(rect->AnchoredPosition().y, c.half.y, 1.5f);
        EXPECT_NEAR(front->transform().LocalScale().x, c.halfScale, 0.02f);
        // The sizes carry a z of 1, so growing and shrinking must leave the depth scale alone.
        EXPECT_NEAR(front->transform().LocalScale().z, 1, 0.001f);
        // The picture has to run out before the next case, because each pass needs its own popup
        // to be the current one. Half of it is left, well inside the four seconds allowed.
        StepsUntilGone(popup, 4 * kFps);
        ASSERT_EQ(gm->GetCurrentPopup(), nullptr);
        game.Step();
    }
}

TEST_F(StoryPopups, FriedShakesThePictureWhileItGrowsAndTheNextFrameStartsAtRest) {
    const Cutscene* story = AddCutscene("test_fried", json::parse(R"([
        {"Foreground": "cutscenes/stag", "ForegroundEffect": "Fried"},
        {"Foreground": "cutscenes/stag"}])"));
    ASSERT_TRUE(gm->CreatePopup(engine::Templates::Get("CutscenePopup"), {}, {}, false));
    auto* popup = Current<CutscenePopupController>();
    popup->effectEase = engine::tween::Ease::Linear;
    popup->effectGrowShrinkSize = {2, 2, 1};
    popup->Setup(story, nullptr);
    engine::ui::Image* front = popup->foregroundImage.Get();
    engine::ui::RectTransform* rect = engine::ui::RectOf(front->gameObject());
    // A shake can pass close to the centre in any single frame, so the test keeps the largest
    // distance seen over the whole run.
    float furthest = 0;
    for (int i = 0; i < 140; ++i) {
        game.Step();
        furthest = std::max(furthest, rect->AnchoredPosition().Length());
    }
    EXPECT_GT(furthest, 1.0f) << "the picture shakes";
    // After 140 of 150 frames a linear growth from 1 to 2 has reached about 1.93, so 1.8 leaves
    // some room.
    EXPECT_GT(front->transform().LocalScale().x, 1.8f) << "and grows";
    // This makes 152 frames, just past the change at 150. The second picture has no effect, so any
    // offset or scale found on it could only be left over from the first.
    game.Step(12);
    ASSERT_EQ(popup->currentFrame, 2u);
    EXPECT_NEAR(rect->AnchoredPosition().Length(), 0, 0.01f) << "the shake is completed and the pose reset";
    EXPECT_NEAR(front->transform().LocalScale().x, 1, 0.01f);
}

TEST_F(StoryPopups, TheSubtitleFollowsALanguageChange) {
    engine::i18n::Localization& words = engine::i18n::Localization::Main();
    // The language belongs to the shared Localization::Main() and not to this popup, so it is
    // remembered here and put back at the end.
    const std::string before = words.CurrentLanguage();
    ASSERT_NE(core::base::Seam<core::seams::CutscenePopups>::Get(), nullptr) << "Main connects the seam";
    ASSERT_TRUE(core::base::Seam<core::seams::CutscenePopups>::Get()->OpenCutscene(nullptr, "cutscene_pig_intro"));
    auto* popup = Current<CutscenePopupController>();
    ASSERT_NE(popup, nullptr) << "the seam finds the cutscene by its Index, with Main's template";
    game.Step();
    engine::ui::Text* subtitle = popup->subtitleText.Get();
    // No frame is stepped between setting a language and reading the text, so the open popup has
    // to show the new words without waiting for an update.
    ASSERT_TRUE(words.SetLanguage("English"));
    EXPECT_EQ(subtitle->text(), "Past the garden stands a gaudy hall.");
    ASSERT_TRUE(words.SetLanguage("日本語"));
    EXPECT_EQ(subtitle->text(), "畑のむこうに、はでな広間がある。");
    words.SetLanguage(before);
}

TEST_F(StoryPopups, ABossMetOutsideTheTrainGetsItsStoryThenItsCardWhichSlidesInAndOut) {
    combat::life::EnemyBase* boss = AddBoss("cutscene_stag_intro");
    int slides = 0;
    boss->OnBossPopupSlideChange.AddListener([&] { ++slides; });
    CutscenePopupController* story = nullptr;
    // The test opens nothing itself. It gives the new boss up to ten frames to start its own
    // story, and stops at the first frame in which the cutscene is current.
    for (int i = 0; i < 10 && !story; ++i) {
        game.Step();
        story = Current<CutscenePopupController>();
    }
    ASSERT_NE(story, nullptr) << "the enemy base opens the boss's cutscene through the seam";
    EXPECT_EQ(story->cutscene, Cutscene::Find("cutscene_stag_intro"));
    EXPECT_EQ(slides, 0);
    const int frames = StepsUntilGone(story, 10 * kFps);
    EXPECT_NEAR(frames, 7.5 * kFps, 2);

    // The card is looked up without another step, so it must have become current in the same frame
    // in which the story stopped being so.
    auto* card = Current<BossPopupController>();
    ASSERT_NE(card, nullptr) << "the card follows the story at once";
    EXPECT_EQ(slides, 1) << "the card raises the boss's event as it comes in";
    EXPECT_EQ(card->nameText.Get()->text(), boss->GetName());
    EXPECT_TRUE(card->portraitImage.Get()->enabled());
    engine::ui::RectTransform* portrait = card->bossRectTransform.Get();
    engine::ui::RectTransform* content = card->contentRectTransform.Get();
    // The slide distances are worked out from the laid-out widths and the card's own multipliers,
    // so the checks still hold if the layout or the tuning changes.
    const float portraitSlide = portrait->Width() * card->portraitSlideMultiplier;
    const float contentSlide = content->Width() * card->contentSlideMultiplier;
    // It has taken one step of its slide already (made inside the frame's update).
    EXPECT_LT(portrait->AnchoredPosition().x, -portraitSlide * 0.9f) << "it starts off to the left";
    EXPECT_LT(content->AnchoredPosition().x, -contentSlide * 0.9f);
    EXPECT_EQ(card->GetPhase(), BossPopupController::Phase::Appearing);

    // The cast drops any part of a frame and the added one carries the count past the end of the
    // phase, so the card must have moved on to panning by then.
    const int appear = static_cast<int>(card->appearTime * kFps) + 1;
    game.Step(appear);
    EXPECT_EQ(card->GetPhase(), BossPopupController::Phase::Panning);
    EXPECT_NEAR(card->canvasGroup.Get()->alpha, 1, 0.01f);
    EXPECT_NEAR(card->laserScale, 1, 0.01f);
    const float beam = card->laserRectTransform.Get()->transform().LocalScale().x;
    EXPECT_GE(beam, 1.0f);
    EXPECT_LE(beam, 1.0f + card->laserScaleAmp + 0.01f) << "the beam throbs around its width";

    const int pan = static_cast<int>(card->panTime * kFps) + 1;
    game.Step(pan);
    EXPECT_EQ(card->GetPhase(), BossPopupController::Phase::Disappearing);
    // The two parts drift by different amounts: by the end of the pan the portrait sits at its own
    // offset, while the content sits at twice panContentOffset.
    EXPECT_NEAR(portrait->AnchoredPosition().x, card->panPortraitOffset, 1.0f);
    EXPECT_NEAR(content->AnchoredPosition().x, 2 * card->panContentOffset, 1.0f);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);

    const int out = StepsUntilGone(card, 2 * kFps);
    // The three counted stretches are checked as one sum, so a frame gained in one phase and lost
    // in another does not matter.
    EXPECT_NEAR(appear + pan + out, (card->appearTime + card->panTime + card->disappearTime) * kFps, 2);
    EXPECT_EQ(gm->GetCurrentPopup(), nullptr);
    game.Step(3);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f) << "the fight begins";
    // The event marks the way in only. The card has slid out again by now and the count is still
    // one.
    EXPECT_EQ(slides, 1);
}

TEST_F(StoryPopups, TheGetItemCardShowsAnItemOrATrinketAndWaitsBeforeItCloses) {
    struct Case {
        const char* name;
        bool trinket;
        bool jingle;  // with its jingle, or without one (then the 3 s wait alone)
    };
    const Case cases[] = {{"item", false, true}, {"trinket", true, true}, {"item, no jingle", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject* go = test_support::FindNamed(game.runtime(), "Player");
        auto* player = go->GetComponent<player::character::PlayerController>();
        const auto* item = engine::Assets::Get<player::progress::ItemObject>("key_gloves");
        const auto* trinket = engine::Assets::Get<player::progress::TrinketObject>("trinket_acid");
        ASSERT_TRUE(item && trinket);
        if (c.trinket)
            player->UnlockTrinket(trinket);
        else
            player->PickupItem(item, true);
        auto* popup = Current<GetItemPopupController>();
        ASSERT_NE(popup, nullptr) << "the player character opens the card through the seam";
        // The sound event is cleared right after the card opens and before any frame runs, so the
        // card has no jingle to wait for and must fall back on its fixed wait.
        if (!c.jingle) popup->openAudio.Event.clear();
        EXPECT_EQ(popup->nameText.Get()->text(), engine::i18n::ToUpper(c.trinket ? trinket->GetName() : item->GetName()));
        EXPECT_EQ(popup->descriptionText.Get()->text(), c.trinket ? trinket->GetDescription() : item->GetDescription());
        EXPECT_EQ(popup->woahText.Get()->text(),
                  engine::i18n::Localization::Main().Translate(c.trinket ? popup->woahTrinketTerm : popup->woahItemTerm));
        // One card serves both kinds, so exactly one of the two picture objects may be active, and
        // the other must be switched off.
        EXPECT_EQ(popup->itemImage.Get()->gameObject()->activeSelf(), !c.trinket);
        EXPECT_EQ(popup->trinketImage.Get()->gameObject()->activeSelf(), c.trinket);
        EXPECT_FALSE(popup->okButtonObject.Get()->activeSelf());

        game.Step(12);
        game.Press("Z");
        EXPECT_FALSE(popup->GetClosing()) << "a press before the jingle ends is ignored";
        // The count starts at 14 to include the 12 steps above and two frames for the press. The
        // wait is then measured from the opening of the card, and 3 s comes to 180 frames.
        int waited = 14;
        while (!popup->canBackOut && waited < 4 * kFps) {
            game.Step();
            ++waited;
        }
        ASSERT_TRUE(popup->canBackOut);
        if (c.jingle)
            EXPECT_LT(waited, 3 * kFps) << "the button comes with the end of the jingle";
        else
            EXPECT_NEAR(waited, 3 * kFps, 2) << "or after 3 s of real time";
        EXPECT_TRUE(popup->okButtonObject.Get()->activeSelf());
        EXPECT_EQ(engine::Time::timeScale(), 0.0f);
        game.Press("Z");
        EXPECT_TRUE(popup->GetClosing());
        // Closing takes some frames of its own, so the card may stay current for up to a second
        // after the press. It must be gone before the next case picks something up.
        StepsUntilGone(popup, kFps);
        EXPECT_EQ(gm->GetCurrentPopup(), nullptr);
        game.Step(2);
    }
}

TEST_F(StoryPopups, BadStoryDataIsToldOnceAndEndsAtOnceLeavingTheBossItsCard) {
    engine::LogCapture log;
    struct Case {
        const char* name;
        std::string cutscene;
        const char* told;
    };
    ASSERT_NE(AddCutscene("test_empty", json::array()), nullptr);
    const Case cases[] = {
        {"no frames", "test_empty", "has no frames"},
        {"unknown name", "cutscene_nowhere", "no cutscene \"cutscene_nowhere\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is emptied before the boss is made, so the count below covers this case alone,
        // over both meetings.
        log.Clear();
        auto* opener = core::base::Seam<core::seams::CutscenePopups>::Get();
        combat::life::EnemyBase* boss = AddBoss(c.cutscene);
        // The boss is met twice with the same bad story. The second pass shows that the card still
        // comes and that the message is not repeated.
        for (int i = 0; i < 2; ++i) {
            // The opener may return false for a story it can't play, so a card that is already up
            // counts as success too. The call stands on the left, so the card is looked for only
            // after it has run.
            ASSERT_TRUE(opener->OpenBossCutscene(nullptr, c.cutscene, boss) || Current<BossPopupController>());
            auto* card = Current<BossPopupController>();
            ASSERT_NE(card, nullptr) << "the story ends at once and the card follows";
            StepsUntilGone(card, 5 * kFps);
            ASSERT_EQ(gm->GetCurrentPopup(), nullptr);
        }
        EXPECT_EQ(log.Count(c.told), 1u) << "told once, not at every meeting";
        // The boss is removed and a frame stepped before the next case, which makes another boss
        // under the same template name.
        engine::GameObject::Destroy(boss->gameObject());
        game.Step();
    }

    // A missing picture is an error of the data, named when the game loads
    // it; the story still plays with that layer hidden.
    test_support::TempDir dir;
    // The data folder's layout is rebuilt in a temporary directory, so the file goes through the
    // same loading by path as real data instead of being added in memory.
    std::filesystem::create_directories(dir.File("Database/Cutscenes"));
    ASSERT_TRUE(engine::files::WriteAtomic(dir.File("Database/Cutscenes/test_missing_sprite.json"), R"({
        "type": "Cutscene", "Index": "test_missing_sprite",
        "Frames": [{"Background": "cutscenes/missing_picture", "Foreground": "cutscenes/stag"}]})"));
    {
        // The expected error is confined to this block, so it must appear during the load. The
        // load still returns 1, because the cutscene itself is kept.
        test_support::ExpectLoggedErrors expect("cutscenes/missing_picture");
        EXPECT_EQ(engine::Assets::LoadAll(dir.Path()), 1);
        EXPECT_EQ(expect.count(), 1u);
    }
    ASSERT_TRUE(core::base::Seam<core::seams::CutscenePopups>::Get()->OpenCutscene(nullptr, "test_missing_sprite"));
    auto* popup = Current<CutscenePopupController>();
    ASSERT_NE(popup, nullptr);
    game.Step();
    EXPECT_FALSE(popup->backgroundImage.Get()->enabled());
    EXPECT_TRUE(popup->foregroundImage.Get()->enabled());
    // One picture lasts 150 frames and one was stepped above, so exactly 149 remain. A missing
    // picture must not shorten the story.
    EXPECT_EQ(StepsUntilGone(popup, 3 * kFps), 149);
    EXPECT_EQ(gm->GetCurrentPopup(), nullptr);
}

}  // namespace
}  // namespace ui::cutscenes::test
