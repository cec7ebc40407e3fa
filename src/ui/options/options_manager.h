#pragma once
// OptionsManager: the player's settings for the whole run of the game, each
// kept in the device preference store under "options_" + its name (not in the
// save file, so settings survive a new game). Every setter stores at once and
// applies where needed: bus volumes, the localization language.
//
// A stored value that cannot be right (NaN, out of range, an unknown
// language) is brought back into range or replaced by the default when it is
// read, so an edited or damaged preference file cannot, say, multiply damage
// by 50 or hand NaN to the mixer. Setters apply the same rule.
#include <string>
#include <vector>

#include "core/base/singleton.h"
#include "engine/object/field_traits.h"
#include "ui/options/screen_settings.h"

namespace ui::options {

class OptionsManager : public core::base::Singleton<OptionsManager> {
    SPROUT_COMPONENT(OptionsManager)
public:
    // Preference keys.
    static constexpr const char* kPatternsKey = "options_patterns";
    static constexpr const char* kSpeedrunKey = "options_speedrun";
    static constexpr const char* kDamageKey = "options_damage";
    static constexpr const char* kGodKey = "options_god";
    static constexpr const char* kScreenshakeKey = "options_screenshake";
    static constexpr const char* kPanAheadKey = "options_panning";
    static constexpr const char* kVolumeMasterKey = "options_volume_master";
    static constexpr const char* kVolumeMusicKey = "options_volume_music";
    static constexpr const char* kVolumeEffectsKey = "options_volume_effects";
    static constexpr const char* kHeartbeatKey = "options_heartbeat";
    static constexpr const char* kConfirmBackFlippedKey = "options_confirm_back_flipped";
    static constexpr const char* kLanguageKey = "options_language";

    static constexpr int kDamageChoices = 4;          // 0 auto, 1x, 2x, 3x
    static constexpr float kScreenshakeMax = 2.0f;

    // Settings, in declaration order, with their defaults.
    int patterns = 1;            // interface background patterns shown when 1
    int speedrun = 0;            // speedrun timer shown when 1
    int damage = 0;              // 0 auto, else the multiplier
    int god = 0;                 // god mode when 1
    float screenshake = 1.0f;    // 0..2, multiplies every camera shake
    int panAhead = 1;            // the camera leads the player when not 0
    float volumeMaster = 1.0f;   // 0..1
    float volumeMusic = 1.0f;
    float volumeEffects = 1.0f;
    int heartbeat = 1;           // low-health heartbeat plays when 1
    int confirmBackFlipped = 0;  // gamepad confirm and back trade places when 1
    std::vector<std::string> availableLanguages;
    std::string language;

    void Awake() override;
    void Start() override;

    void SetMasterVolume(float volume);
    void SetMusicVolume(float volume);
    void SetEffectsVolume(float volume);
    void SetScreenshake(float amount);
    void SetPanAhead(int value);
    void SetLanguage(std::string value);
    void SetPatterns(int value);
    void SetHeartbeat(int value);
    void SetDamage(int value);
    void SetGod(int value);
    void SetSpeedrun(int value);
    void SetConfirmBackFlipped(int value);

    float GetMasterVolume() const { return volumeMaster; }
    float GetMusicVolume() const { return volumeMusic; }
    float GetEffectsVolume() const { return volumeEffects; }
    float GetScreenshake() const { return screenshake; }
    int GetPanAhead() const { return panAhead; }
    const std::string& GetLanguage() const { return language; }
    int GetPatterns() const { return patterns; }
    int GetHeartbeat() const { return heartbeat; }
    int GetDamage() const { return damage; }
    int GetSpeedrun() const { return speedrun; }
    int GetConfirmBackFlipped() const { return confirmBackFlipped; }

    // 0 during a daily-challenge run, else the setting.
    int GetGod() const;
    // 2 during a daily-challenge run; else the setting, and for auto 1 with a
    // gamepad present and 2 without (touch play).
    int GetDamageModifier() const;
    // The translation of "popup_options_damage_auto", then "1x", "2x", "3x".
    std::vector<std::string> GetDamageNames() const;
    bool GetUsingAssistMode() const;
    bool GetAssistModeDisabled() const;

    std::vector<std::string> GetLanguages() const { return availableLanguages; }
    // Position of the language in the list; an unknown one becomes the first.
    int GetLanguageIndex();

    void SetFullscreen(int value);
    int GetFullscreen() const;
    std::vector<DisplayMode> GetResolutions() const;
    std::vector<std::string> GetResolutionStrings() const;
    int GetResolution() const;
    void SetResolution(int index);

    // Facts that later subsystems own, plugged in by them. Without a daily
    // query no daily run is active; without a gamepad query the engine's pads are asked.
    using Query = bool (*)();
    static void SetDailyRunQuery(Query query) { dailyRunQuery_ = query; }
    static void SetGamepadQuery(Query query) { gamepadQuery_ = query; }
    static bool DailyRunActive();
    static bool GamepadPresent();

    // The value a setting may hold (what a read or a set keeps).
    static float SanitizeVolume(float value);
    static float SanitizeScreenshake(float value);
    static int SanitizeSwitch(int value, int fallback);  // 0 or 1
    static int SanitizeDamage(int value);                // 0..3

    static void Describe(engine::TypeBuilder<OptionsManager>& t);

private:
    static Query dailyRunQuery_;
    static Query gamepadQuery_;
};

}  // namespace ui::options
