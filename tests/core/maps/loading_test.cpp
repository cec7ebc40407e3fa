// The loading scene's state machine with each transition, requests refused
// during a change, the cover elements, and the fallbacks when a scene is missing.
#include <algorithm>

#include "core/maps/loading_ui_controller.h"
#include "core/seams/core_maps.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "expect_logged_errors.h"
#include "maps_fixture.h"

namespace core::maps::test {

using engine::GameObject;

// The doors tests use the same component on their player, so this registration serves them too and
// has to be linked into the same test program.
SPROUT_REGISTER_COMPONENT(TestPlayer, engine::Component)

namespace {

using S = LoadingStateType;

// Only neighbouring repeats are dropped from the states. A state that is entered again later
// appears twice, so comparing the list also catches a step backwards.
struct ChangeRecord {
    std::vector<S> states;  // each state seen, in order, without repeats
    int holdFrames = 0;
    std::vector<std::string> activeElements;  // transition elements shown during the change
};

// Null means that the loading scene, its canvas or the child is not there. The lookup is repeated
// on each call because the loading scene comes and goes during a change, so a kept pointer would
// go stale.
GameObject* CanvasChild(engine::Runtime& rt, const char* name) {
    engine::Scene* s = rt.FindScene("Loading");
    if (!s) return nullptr;
    for (engine::GameObject* r : s->roots())
        if (r->name() == "LoadingCanvas") return r->FindChild(name);
    return nullptr;
}

class LoadingTest : public MapsFixture {
protected:
    // Both conditions are needed: before the loading scene arrives only the flag is set, and the
    // scene itself must also be gone before the run counts as over. State is sampled once after
    // each frame. The limit of 900 frames, 15 seconds at 60 a second, keeps a stuck change from
    // hanging the test.
    ChangeRecord Run(int limit = 900) {
        ChangeRecord rec;
        for (int i = 0; i < limit && (loading->GetLoading() || rt->FindScene("Loading")); ++i) {
            Step();
            if (LoadingController* c = Controller()) {
                if (rec.states.empty() || rec.states.back() != c->GetState()) rec.states.push_back(c->GetState());
                if (c->GetState() == S::Hold) ++rec.holdFrames;
            }
            // An element is noted the first time it is active, so the list shows which covers
            // appeared and not for how long. The search compares a std::string with a C string,
            // which goes by content and not by pointer.
            for (const char* name : {"Fade", "Fog", "Nuke", "Train"})
                if (GameObject* e = CanvasChild(*rt, name); e && e->activeSelf() &&
                    std::find(rec.activeElements.begin(), rec.activeElements.end(), name) == rec.activeElements.end())
                    rec.activeElements.push_back(name);
        }
        return rec;
    }
};

// The order has to match the values of LoadingScreenType, which are used as indexes. The same
// strings are the names of the children looked up under the canvas.
const char* kNames[] = {"Fade", "Fog", "Nuke", "Train"};

}  // namespace

TEST_F(LoadingTest, EachTransitionRunsTheWholeStateTableAndSwapsTheScenes) {
    for (core::base::LoadingScreenType type :
         {core::base::LoadingScreenType::Fade, core::base::LoadingScreenType::Fog, core::base::LoadingScreenType::Nuke, core::base::LoadingScreenType::Train}) {
        SCOPED_TRACE(kNames[static_cast<int>(type)]);
        // Past is loaded afresh in each round, because the change in the round before unloaded it.
        engine::Scene* past = rt->LoadSceneNow("Past");
        ASSERT_NE(past, nullptr);
        rt->SetActiveScene(past);
        ASSERT_TRUE(loading->RequestScene("Target", past, type, false));
        EXPECT_TRUE(loading->GetLoading());
        EXPECT_TRUE(loading->IsLoading());

        ChangeRecord rec = Run();
        const std::vector<S> expected{S::Closing, S::Unload, S::Unloading, S::UnloadAssets, S::UnloadingAssets,
                                      S::Hold, S::Load, S::Loading, S::Open, S::Opening, S::Done, S::Deleting};
        // The controller connects, and is asked to close, in the loading scene's first frame.
        ASSERT_FALSE(rec.states.empty());
        // Close is dropped only from the front, as the first sample may or may not catch it.
        // Anywhere else it stays in the list and fails the comparison.
        std::vector<S> seen = rec.states;
        if (seen.front() == S::Close) seen.erase(seen.begin());
        EXPECT_EQ(seen, expected);
        // Exactly one name is expected, so this also shows that the other three covers stayed
        // hidden.
        EXPECT_EQ(rec.activeElements, std::vector<std::string>{kNames[static_cast<int>(type)]});
        EXPECT_GT(rec.holdFrames, 1);  // every element holds a little

        EXPECT_FALSE(loading->GetLoading());
        EXPECT_EQ(rt->FindScene("Loading"), nullptr);
        EXPECT_EQ(rt->FindScene("Past"), nullptr);
        ASSERT_NE(rt->FindScene("Target"), nullptr);
        EXPECT_EQ(rt->ActiveScene(), rt->FindScene("Target"));
        // Without this the next round would begin with a Target already loaded, and finding that
        // scene would prove nothing. The unload is asynchronous, hence the two frames after it.
        rt->UnloadSceneAsync(rt->FindScene("Target"));
        Step(2);
    }
    for (const engine::LogEntry& e : logs.Entries()) EXPECT_NE(e.level, engine::LogLevel::Error) << e.text;
}

TEST_F(LoadingTest, TheHoldLastsTheElementsHoldTimeInRealTime) {
    engine::Scene* past = rt->LoadSceneNow("Past");
    // A popup's time stop: the cover still runs, on real time.
    rt->SetActiveScene(managers);
    // The popup is created while the managers scene is active, so unloading Past does not take it
    // away. The null check at the end therefore shows that the change itself cleared the
    // reference.
    gm->SetObjectStoppingTime(engine::GameObject::Create("Popup"));
    rt->SetActiveScene(past);
    Step();
    ASSERT_EQ(rt->timeScale(), 0);
    ASSERT_TRUE(loading->RequestScene("Target", past, core::base::LoadingScreenType::Nuke, false));
    // The time scale is 0 at this point, so a hold counted in game time would never end and Run
    // would stop only at its frame limit.
    ChangeRecord rec = Run();
    // The nuke's hold is 1.5 s: 90 frames of 1/60 s, give or take the frame that ends it.
    EXPECT_NEAR(rec.holdFrames, 91, 2);
    EXPECT_EQ(rt->timeScale(), 1);  // reset before the new scene loads
    EXPECT_EQ(gm->objectStoppingTime.Get(), nullptr);
    EXPECT_NE(rt->FindScene("Target"), nullptr);
}

TEST_F(LoadingTest, ASecondRequestDuringAChangeIsRefused) {
    engine::Scene* past = rt->LoadSceneNow("Past");
    ASSERT_TRUE(loading->RequestScene("Target", past, core::base::LoadingScreenType::Fade, false));
    // Waiting for the loading scene, then in each later state, up to the loading scene's removal.
    EXPECT_FALSE(loading->RequestScene("Past", core::base::LoadingScreenType::Fog, false));
    // The result is gathered with &=, so one accepted request in any frame leaves it false for
    // good.
    bool refusedInEveryState = true;
    for (int i = 0; i < 600 && rt->FindScene("Loading") == nullptr; ++i) Step();
    while (rt->FindScene("Loading")) {
        refusedInEveryState &= !loading->RequestScene("Past", nullptr, core::base::LoadingScreenType::Fog, false);
        // The interface's LoadScene drops it as well.
        core::base::Seam<core::seams::SceneLoader>::Get()->LoadScene("Past", nullptr, core::base::LoadingScreenType::Fog, false);
        Step();
    }
    EXPECT_TRUE(refusedInEveryState);
    StepUntilLoaded();
    EXPECT_NE(rt->FindScene("Target"), nullptr);
    EXPECT_EQ(rt->FindScene("Past"), nullptr);  // never loaded again
    // Once the change is over, the next one goes through.
    EXPECT_TRUE(loading->RequestScene("Past", rt->FindScene("Target"), core::base::LoadingScreenType::Fade, false));
    StepUntilLoaded();
    EXPECT_NE(rt->FindScene("Past"), nullptr);
}

// With no old scene there is nothing to hide while it unloads, so the unloading and hold states
// are left out.
TEST_F(LoadingTest, WithoutASceneToUnloadTheCoverClosesAtOnceAndDoesNotHold) {
    ASSERT_TRUE(loading->RequestScene("Target", core::base::LoadingScreenType::Fade, false));
    // The loop stops at the first frame in which the controller exists, so the checks below see
    // the cover before a fade could have run.
    for (int i = 0; i < 60 && !Controller(); ++i) Step();
    ASSERT_NE(Controller(), nullptr);
    // Covered in the controller's first frame, without waiting for a fade.
    GameObject* fade = CanvasChild(*rt, "Fade");
    ASSERT_NE(fade, nullptr);
    EXPECT_TRUE(fade->activeSelf());
    EXPECT_FLOAT_EQ(fade->GetComponent<engine::ui::CanvasGroup>()->alpha, 1);
    ChangeRecord rec = Run();
    EXPECT_EQ(rec.holdFrames, 0);
    EXPECT_EQ(std::count(rec.states.begin(), rec.states.end(), S::Unloading), 0);
    EXPECT_NE(rt->FindScene("Target"), nullptr);
}

TEST_F(LoadingTest, TheTrainPanelSlidesInFromTheLeftAndOutToTheRight) {
    engine::Scene* past = rt->LoadSceneNow("Past");
    ASSERT_TRUE(loading->RequestScene("Target", past, core::base::LoadingScreenType::Train, false));
    // The start values lie far outside any real position, so the first sample replaces both. A
    // width still at 0 after the loop means the panel was never found, and the assertion on it
    // stops the test.
    float minX = 1e9f, maxX = -1e9f, width = 0;
    bool sawClosed = false;
    for (int i = 0; i < 600 && (loading->GetLoading() || rt->FindScene("Loading")); ++i) {
        Step();
        if (GameObject* panel = CanvasChild(*rt, "Train")) {
            auto* rect = panel->GetComponent<engine::ui::RectTransform>();
            width = rect->Width();
            minX = std::min(minX, rect->AnchoredPosition().x);
            maxX = std::max(maxX, rect->AnchoredPosition().x);
            // One frame at rest in the middle during the hold is enough. As an example, a panel
            // 100 wide must first be seen between -300 and -250, reach exactly 0, and end within
            // 0.5 of 300.
            sawClosed |= Controller() && Controller()->GetState() == S::Hold && rect->AnchoredPosition().x == 0;
        }
    }
    ASSERT_GT(width, 0);
    EXPECT_TRUE(sawClosed);
    // Seen after its first frame, already on the way in from -3 widths.
    EXPECT_LT(minX, -2.5f * width);
    EXPECT_GE(minX, -3 * width);
    EXPECT_NEAR(maxX, 3 * width, 0.5f);
}

// Nobody calls RequestScene here: the controller finds no change under way and starts one itself
// towards defaultSceneName, which therefore has to be set before the scene loads.
TEST_F(LoadingTest, TheLoadingSceneStartedOnItsOwnLoadsTheDefaultScene) {
    loading->defaultSceneName = "Target";
    engine::Scene* own = rt->LoadSceneNow("Loading");
    ASSERT_NE(own, nullptr);
    Step();
    EXPECT_TRUE(loading->GetLoading());
    StepUntilLoaded();
    EXPECT_NE(rt->FindScene("Target"), nullptr);
    EXPECT_EQ(rt->FindScene("Loading"), nullptr);
    EXPECT_FALSE(loading->GetLoading());
}

// The fallback swaps the scenes without a cover. There is no fade or hold to wait for, so 60
// frames are enough.
TEST_F(LoadingTest, AMissingLoadingSceneStillChangesScenesAndSaysWhy) {
    test_support::ExpectLoggedErrors expectErrors;
    loading->loadingSceneName = "NoSuchLoadingScene";
    engine::Scene* past = rt->LoadSceneNow("Past");
    ASSERT_TRUE(loading->RequestScene("Target", past, core::base::LoadingScreenType::Fade, false));
    StepUntilLoaded(60);
    EXPECT_FALSE(loading->GetLoading());
    EXPECT_NE(rt->FindScene("Target"), nullptr);
    EXPECT_EQ(rt->FindScene("Past"), nullptr);
    EXPECT_TRUE(logs.Contains("the loading scene \"NoSuchLoadingScene\" did not load"));
}

// The old scene is unloaded before the new one is loaded, so the failure shows up only when there
// is no way back. The remaining states must still run, or the cover and the loading flag would
// stay for good.
TEST_F(LoadingTest, AnUnknownTargetSceneIsLoggedAndTheChangeStillEnds) {
    test_support::ExpectLoggedErrors expectErrors;
    engine::Scene* past = rt->LoadSceneNow("Past");
    ASSERT_TRUE(loading->RequestScene("NoSuchScene", past, core::base::LoadingScreenType::Fade, false));
    StepUntilLoaded();
    EXPECT_FALSE(loading->GetLoading());
    EXPECT_EQ(rt->FindScene("Loading"), nullptr);
    EXPECT_TRUE(logs.Contains("loading: scene \"NoSuchScene\" did not load"));
}

}  // namespace core::maps::test
