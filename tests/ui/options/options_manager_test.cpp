// Settings: first start, stored values read back and applied, damaged
// preferences mended, and the derived answers (damage modifier, god mode).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "audio/fmod/fmod_manager.h"
#include "engine/audio/audio_system.h"
#include "engine/base/log.h"
#include "engine/i18n/localization.h"
#include "engine/object/game_object.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/runtime.h"
#include "ui/options/options_manager.h"

namespace {

using engine::Prefs;
using engine::i18n::Localization;
using ui::options::OptionsManager;

// Preferences, the localization and the two device queries are static and outlive a test, so they
// are reset around each one. A test stores its preferences first and then calls Boot, because the
// manager reads them as it starts.
class OptionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::log::SetStderrEnabled(false);
        rt = std::make_unique<engine::Runtime>();  // preferences in memory
        Prefs::DeleteAll();
        ASSERT_TRUE(Localization::Main().Load("data/i18n/terms.csv"));
        Localization::Main().SetLanguage("English");
        // Boot creates its object in the active scene, so there has to be one before a test body
        // runs.
        rt->SetActiveScene(rt->CreateScene("Managers"));
    }
    void TearDown() override {
        // The queries are static: left plugged in, they would go on answering for the tests that
        // run afterwards.
        OptionsManager::SetDailyRunQuery(nullptr);
        OptionsManager::SetGamepadQuery(nullptr);
        // The runtime goes before the preferences are cleared, so nothing its objects might store
        // on the way out can reach the next test.
        rt.reset();
        Prefs::DeleteAll();
        // Several tests switch the shared localization to another language; the next one expects
        // to start in English.
        Localization::Main().SetLanguage("English");
        engine::log::SetStderrEnabled(true);
    }
    // Creates the manager and runs its first frame (where the stored settings are applied).
    OptionsManager* Boot() {
        // Adding the component is not enough: the test bodies look at buses and language only
        // after this one frame has run.
        auto* m = engine::GameObject::Create("OptionsManager")->AddComponent<OptionsManager>();
        rt->Frame(1.0 / 60);
        return m;
    }

    // Declared before the runtime, so it exists first and is destroyed last. Tests read bus
    // volumes from it directly, to see what was really applied and not only what the manager
    // reports.
    engine::audio::AudioSystem audio;
    std::unique_ptr<engine::Runtime> rt;
};

TEST_F(OptionsTest, FirstStartGivesTheDefaultsAndStoresEveryKey) {
    OptionsManager* o = Boot();
    EXPECT_EQ(o->GetMasterVolume(), 1.0f);
    EXPECT_EQ(o->GetMusicVolume(), 1.0f);
    EXPECT_EQ(o->GetEffectsVolume(), 1.0f);
    EXPECT_EQ(o->GetScreenshake(), 1.0f);
    EXPECT_EQ(o->GetPanAhead(), 1);
    EXPECT_EQ(o->GetPatterns(), 1);
    EXPECT_EQ(o->GetHeartbeat(), 1);
    // 0 is the automatic choice and not a modifier of zero; GetDamageModifier turns it into 1 or 2
    // depending on the gamepad.
    EXPECT_EQ(o->GetDamage(), 0);
    EXPECT_EQ(o->GetGod(), 0);
    EXPECT_EQ(o->GetSpeedrun(), 0);
    EXPECT_EQ(o->GetConfirmBackFlipped(), 0);
    EXPECT_EQ(o->GetLanguage(), "English");
    // No setter has been called, so all twelve keys must have been written by the first start
    // itself.
    for (const char* key : {"options_patterns", "options_speedrun", "options_damage", "options_god", "options_screenshake",
                            "options_panning", "options_volume_master", "options_volume_music", "options_volume_effects",
                            "options_heartbeat", "options_confirm_back_flipped", "options_language"})
        EXPECT_TRUE(Prefs::HasKey(key)) << key;
    EXPECT_EQ(o->GetLanguages(), Localization::Main().Languages());
}

TEST_F(OptionsTest, StoredSettingsAreReadAndApplied) {
    Prefs::SetFloat("options_volume_master", 0.8f);
    Prefs::SetFloat("options_volume_music", 0.7f);
    Prefs::SetFloat("options_volume_effects", 0.3f);
    // A stored 0 must count as a value. Screenshake and heartbeat both default to 1, so taking 0
    // for a missing key would switch them back on.
    Prefs::SetFloat("options_screenshake", 0.0f);
    Prefs::SetString("options_language", "日本語");
    Prefs::SetInt("options_damage", 3);
    Prefs::SetInt("options_heartbeat", 0);
    OptionsManager* o = Boot();
    EXPECT_FLOAT_EQ(audio.GetBusVolume("bus:/Master"), 0.8f);
    EXPECT_FLOAT_EQ(audio.GetBusVolume("bus:/Master/Music"), 0.7f);
    EXPECT_FLOAT_EQ(audio.GetBusVolume("bus:/Master/Effects"), 0.3f);
    EXPECT_EQ(o->GetScreenshake(), 0.0f);
    EXPECT_EQ(Localization::Main().CurrentLanguage(), "日本語");
    EXPECT_EQ(o->GetDamageModifier(), 3);
    EXPECT_EQ(o->GetHeartbeat(), 0);
}

TEST_F(OptionsTest, VolumeChoiceIsStoredAndSetOnTheBusThroughTheAudioManager) {
    // Created before Boot so that the volume goes by way of this component; the other tests run
    // without it and still expect the buses to follow.
    auto* fmod = engine::GameObject::Create("FMODManager")->AddComponent<audio::fmod::FMODManager>();
    ASSERT_NE(fmod, nullptr);
    OptionsManager* o = Boot();
    const int choice = 7;
    o->SetMusicVolume(choice / 10.0f);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("options_volume_music"), 0.7f);
    EXPECT_FLOAT_EQ(audio.GetBusVolume("bus:/Master/Music"), 0.7f);
    // Truncates on purpose. 0.7f is slightly under 0.7, but multiplied by 10 in float it rounds to
    // exactly 7, so the cast gives 7; in double it would be 6.9999998 and give 6.
    EXPECT_EQ(static_cast<int>(o->GetMusicVolume() * 10), choice);  // the screen shows the same choice again
}

// A damaged or edited preference file: every value is brought back into its range.
TEST_F(OptionsTest, DamagedPreferencesAreMendedWhenRead) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct FloatCase {
        const char* key;
        float stored;
        float expected;
    };
    // Numbers outside the range go to its nearer end: 7.5 becomes 1, -2 becomes 0, and 50 becomes
    // 2 because screenshake goes up to 200%. NaN has no nearer end, so it takes the default of 1.
    const FloatCase floats[] = {
        {"options_volume_master", nan, 1.0f},   {"options_volume_music", 7.5f, 1.0f},
        {"options_volume_effects", -2.0f, 0.0f}, {"options_screenshake", 50.0f, 2.0f},
    };
    struct IntCase {
        const char* key;
        int stored;
        int expected;
    };
    // Whole-number settings fall back to their default and not to the nearer end: damage 50
    // becomes 0, not 3, and heartbeat -7 becomes 1, not 0.
    const IntCase ints[] = {
        {"options_damage", 50, 0},  {"options_god", -1, 0},       {"options_panning", 9, 1},
        {"options_patterns", 2, 1}, {"options_heartbeat", -7, 1}, {"options_speedrun", 3, 0},
        {"options_confirm_back_flipped", 100, 0},
    };
    for (const auto& c : floats) Prefs::SetFloat(c.key, c.stored);
    for (const auto& c : ints) Prefs::SetInt(c.key, c.stored);
    Prefs::SetString("options_language", "Klingon");
    // Has to be in place before Boot, since the values are mended, and the mending logged, while
    // the manager starts.
    engine::LogCapture log;
    OptionsManager* o = Boot();

    EXPECT_EQ(o->GetMasterVolume(), 1.0f);
    EXPECT_EQ(o->GetMusicVolume(), 1.0f);
    EXPECT_EQ(o->GetEffectsVolume(), 0.0f);
    EXPECT_EQ(o->GetScreenshake(), 2.0f);
    // The mended values are also written back, so the next start does not meet the same damage
    // again.
    for (const auto& c : floats) EXPECT_EQ(Prefs::GetFloat(c.key), c.expected) << c.key;
    for (const auto& c : ints) EXPECT_EQ(Prefs::GetInt(c.key), c.expected) << c.key;
    EXPECT_EQ(o->GetDamageModifier(), 2);  // auto without a gamepad, never 50
    EXPECT_EQ(o->GetGod(), 0);
    EXPECT_EQ(o->GetLanguage(), "English");
    EXPECT_EQ(Prefs::GetString("options_language"), "English");
    EXPECT_FALSE(std::isnan(audio.GetBusVolume("bus:/Master")));
    EXPECT_EQ(audio.GetBusVolume("bus:/Master"), 1.0f);
    EXPECT_TRUE(log.Contains("options_damage"));
    EXPECT_TRUE(log.Contains("options_volume_master"));

    // Setters keep the same ranges.
    o->SetEffectsVolume(inf);
    EXPECT_EQ(o->GetEffectsVolume(), 1.0f);
    // The setter treats 50 as the stored value was treated: back to the default 0, not down to 3.
    // Infinity and -1 above and below are held at the ends of their ranges.
    o->SetDamage(50);
    EXPECT_EQ(o->GetDamage(), 0);
    o->SetScreenshake(-1);
    EXPECT_EQ(o->GetScreenshake(), 0.0f);
}

TEST_F(OptionsTest, DamageModifierAndGodFollowTheDevicesAndTheDailyRun) {
    OptionsManager* o = Boot();
    // Static, so that lambdas with no captures can read them. The loop changes the answers without
    // plugging in the queries again.
    static bool pad = false, daily = false;
    OptionsManager::SetGamepadQuery([] { return pad; });
    OptionsManager::SetDailyRunQuery([] { return daily; });
    struct Case {
        int damage, god;
        bool pad, daily;
        int modifier, godSeen;
        bool assist, assistDisabled;
    };
    // Choice 0 gives 1 with a gamepad and 2 without; the other choices are the modifier
    // themselves. In every row assist mode is on exactly when the modifier is not 1 or god mode is
    // seen. That is why damage 1 with god counts as assisted, and why a daily run, fixed at 2,
    // does too.
    const Case cases[] = {
        {0, 0, true, false, 1, 0, false, false},  // auto with a gamepad
        {0, 0, false, false, 2, 0, true, false},  // auto on touch
        {3, 0, true, false, 3, 0, true, false},
        {1, 1, true, false, 1, 1, true, false},
        {1, 1, true, true, 2, 0, true, true},  // a daily run: always 2, never god
        {0, 0, true, true, 2, 0, true, true},
    };
    for (const Case& c : cases) {
        pad = c.pad;
        daily = c.daily;
        o->SetDamage(c.damage);
        o->SetGod(c.god);
        EXPECT_EQ(o->GetDamageModifier(), c.modifier) << c.damage << c.god << c.pad << c.daily;
        // GetGod gives the effective answer: in a daily run it is 0 even though SetGod(1) has just
        // been called.
        EXPECT_EQ(o->GetGod(), c.godSeen);
        EXPECT_EQ(o->GetUsingAssistMode(), c.assist);
        EXPECT_EQ(o->GetAssistModeDisabled(), c.assistDisabled);
    }
    const auto names = o->GetDamageNames();
    // The names are indexed by the damage choice, so there must be four of them before the lookups
    // below.
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(names[1], "1x");
    EXPECT_EQ(names[3], "3x");
}

TEST_F(OptionsTest, LanguageIndexAndSwitching) {
    OptionsManager* o = Boot();
    EXPECT_EQ(o->GetLanguageIndex(), 0);
    o->SetLanguage("日本語");
    EXPECT_EQ(Localization::Main().CurrentLanguage(), "日本語");
    EXPECT_EQ(o->GetLanguageIndex(), 1);
    // A language that is no longer offered gives way to the first one.
    o->language = "Klingon";
    // Asking for the index is enough to mend the setting. The active language was 日本語 until now,
    // so English in the last check shows that the fallback switches the localization too.
    EXPECT_EQ(o->GetLanguageIndex(), 0);
    EXPECT_EQ(o->GetLanguage(), "English");
    EXPECT_EQ(Localization::Main().CurrentLanguage(), "English");
}

TEST_F(OptionsTest, ScreenModesGoThroughTheScreen) {
    ui::options::MemoryScreenSettings screen;
    screen.modes = {{1280, 720, 60}, {1920, 1080, 60}, {1920, 1080, 144}};
    screen.current = {1920, 1080, 144};
    // Plugged in before Boot, so the manager sees these modes from its first frame on.
    ui::options::ScreenSettings::Plug(&screen);
    OptionsManager* o = Boot();
    // The refresh rate is part of the match: by size alone 1920 x 1080 would already be found at
    // index 1, the 60 Hz mode.
    EXPECT_EQ(o->GetResolution(), 2);
    EXPECT_EQ(o->GetResolutionStrings()[0], "1280 x 720 @ 60Hz");
    o->SetFullscreen(1);
    EXPECT_EQ(o->GetFullscreen(), 1);
    o->SetResolution(0);
    EXPECT_EQ(screen.current, (ui::options::DisplayMode{1280, 720, 60}));
    EXPECT_TRUE(screen.fullscreen);  // stays full screen (borderless)
    o->SetResolution(7);  // out of range: nothing
    EXPECT_EQ(o->GetResolution(), 0);
    screen.current = {800, 600, 60};  // a size no mode has
    // With no matching mode the answer is 0, so a selector still gets a valid index.
    EXPECT_EQ(o->GetResolution(), 0);
    // The plugged-in screen is a local of this test and TearDown does not unplug it, so the
    // pointer has to be cleared before the function returns.
    ui::options::ScreenSettings::Plug(nullptr);
    EXPECT_TRUE(o->GetResolutions().empty());  // the stand-in offers none: the selector hides
}

}  // namespace
