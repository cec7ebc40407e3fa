/*
 * Holds the player's options, keeps each one in range, stores it in Prefs and applies it where
 * this class has something to apply it to. Awake takes the language list and the current language;
 * Start then reads the stored values, mends them and sends them through the same setters that
 * later changes use. The derived getters let a daily run override god and damage without touching
 * the stored choice. Screen settings go a separate way: they are read from and passed to
 * ScreenSettings, with no Prefs key here.
 */
#include "ui/options/options_manager.h"

#include <algorithm>
#include <cmath>

#include "audio/fmod/fmod_manager.h"
#include "engine/audio/audio_system.h"
#include "engine/base/log.h"
#include "engine/i18n/localization.h"
#include "engine/input/input_system.h"
#include "engine/prefs/prefs.h"

namespace ui::options {

SPROUT_REGISTER_COMPONENT(OptionsManager, engine::Component)

using engine::Prefs;
using engine::i18n::Localization;

// Optional hooks shared by the whole class. A null daily run query means no daily run is active; a
// null gamepad query means the input system is asked instead.
OptionsManager::Query OptionsManager::dailyRunQuery_ = nullptr;
OptionsManager::Query OptionsManager::gamepadQuery_ = nullptr;

void OptionsManager::Describe(engine::TypeBuilder<OptionsManager>& t) {
    // Preferences of this machine's player, not the simulation's state.
    t.Field("patterns", &OptionsManager::patterns).NotHashed()
        .Field("speedrun", &OptionsManager::speedrun).NotHashed()
        .Field("damage", &OptionsManager::damage).NotHashed()
        .Field("god", &OptionsManager::god).NotHashed()
        .Field("screenshake", &OptionsManager::screenshake).NotHashed()
        .Field("panAhead", &OptionsManager::panAhead).NotHashed()
        .Field("volumeMaster", &OptionsManager::volumeMaster).NotHashed()
        .Field("volumeMusic", &OptionsManager::volumeMusic).NotHashed()
        .Field("volumeEffects", &OptionsManager::volumeEffects).NotHashed()
        .Field("heartbeat", &OptionsManager::heartbeat).NotHashed()
        .Field("confirmBackFlipped", &OptionsManager::confirmBackFlipped).NotHashed()
        .Method("SetMasterVolume", &OptionsManager::SetMasterVolume)
        .Method("SetMusicVolume", &OptionsManager::SetMusicVolume)
        .Method("SetEffectsVolume", &OptionsManager::SetEffectsVolume)
        .Method("SetScreenshake", &OptionsManager::SetScreenshake)
        .Method("SetPanAhead", &OptionsManager::SetPanAhead)
        .Method("SetLanguage", &OptionsManager::SetLanguage)
        .Method("SetPatterns", &OptionsManager::SetPatterns)
        .Method("SetHeartbeat", &OptionsManager::SetHeartbeat)
        .Method("SetDamage", &OptionsManager::SetDamage)
        .Method("SetGod", &OptionsManager::SetGod)
        .Method("SetSpeedrun", &OptionsManager::SetSpeedrun)
        .Method("SetConfirmBackFlipped", &OptionsManager::SetConfirmBackFlipped)
        .Method("SetFullscreen", &OptionsManager::SetFullscreen)
        .Method("SetResolution", &OptionsManager::SetResolution);
}

// ---- ranges

float OptionsManager::SanitizeVolume(float value) {
    // Tested before the clamp because NaN fails each comparison and would pass through std::clamp
    // unchanged. So 1.4 gives 1, -0.2 gives 0, and NaN or an infinity gives 1.
    if (!std::isfinite(value)) return 1.0f;
    return std::clamp(value, 0.0f, 1.0f);
}

float OptionsManager::SanitizeScreenshake(float value) {
    // An infinity becomes 1 here, not kScreenshakeMax, since it never reaches the clamp.
    if (!std::isfinite(value)) return 1.0f;
    return std::clamp(value, 0.0f, kScreenshakeMax);
}

// A bad value is replaced, not clamped: 2 with a fallback of 0 gives 0, not 1.
int OptionsManager::SanitizeSwitch(int value, int fallback) { return value == 0 || value == 1 ? value : fallback; }

// Valid choices run from 0 to kDamageChoices - 1. Anything else becomes 0, which GetDamageModifier
// treats as the automatic choice.
int OptionsManager::SanitizeDamage(int value) { return value >= 0 && value < kDamageChoices ? value : 0; }

namespace {
// Reads a stored setting and keeps only what the setting may hold; a mended
// value gets one log line naming the key.
void NoteMended(const char* key, const std::string& kept) {
    engine::log::Warning(std::string("Options: the stored \"") + key + "\" cannot be used; using " + kept);
}
float ReadFloat(const char* key, float current, float (*sanitize)(float)) {
    const float stored = Prefs::GetFloat(key, current);
    const float kept = sanitize(stored);
    // A stored NaN equals nothing, so it counts as mended and is logged as well.
    if (!(stored == kept)) NoteMended(key, std::to_string(kept));
    return kept;
}
int ReadInt(const char* key, int current, int (*sanitize)(int, int)) {
    const int stored = Prefs::GetInt(key, current);
    // The setting's current value doubles as the fallback: a stored 7 for a switch that is now 1
    // keeps 1.
    const int kept = sanitize(stored, current);
    if (stored != kept) NoteMended(key, std::to_string(kept));
    return kept;
}
// Gives SanitizeDamage the signature ReadInt expects. The fallback is ignored, so a bad stored
// damage becomes 0 whatever the current value is.
int SanitizeDamageWithFallback(int value, int) { return OptionsManager::SanitizeDamage(value); }
}  // namespace

// ---- lifecycle

void OptionsManager::Awake() {
    if (!RegisterSingleton()) return;
    Localization& loc = Localization::Main();
    availableLanguages = loc.Languages();
    // This becomes the fallback in Start when no language is stored or the stored one is not in
    // the list.
    language = loc.CurrentLanguage();
}

// Awake must have run first, since the language check below uses the list and the fallback it
// collected.
void OptionsManager::Start() {
    // Every setting is read (the current value is the fallback) and passed
    // through its setter, so each key is written once and applied at start.
    SetMasterVolume(ReadFloat(kVolumeMasterKey, volumeMaster, SanitizeVolume));
    SetMusicVolume(ReadFloat(kVolumeMusicKey, volumeMusic, SanitizeVolume));
    SetEffectsVolume(ReadFloat(kVolumeEffectsKey, volumeEffects, SanitizeVolume));
    SetScreenshake(ReadFloat(kScreenshakeKey, screenshake, SanitizeScreenshake));
    SetPanAhead(ReadInt(kPanAheadKey, panAhead, SanitizeSwitch));
    std::string stored = Prefs::GetString(kLanguageKey, language);
    // An empty list skips the check; otherwise no stored language could pass it.
    if (!availableLanguages.empty() &&
        std::find(availableLanguages.begin(), availableLanguages.end(), stored) == availableLanguages.end()) {
        // Mended here because SetLanguage refuses a language that is not in the list and returns
        // without writing the key, which would leave the bad value stored.
        NoteMended(kLanguageKey, "\"" + language + "\"");
        stored = language;
    }
    SetLanguage(stored);
    SetPatterns(ReadInt(kPatternsKey, patterns, SanitizeSwitch));
    SetHeartbeat(ReadInt(kHeartbeatKey, heartbeat, SanitizeSwitch));
    SetDamage(ReadInt(kDamageKey, damage, SanitizeDamageWithFallback));
    SetGod(ReadInt(kGodKey, god, SanitizeSwitch));
    SetSpeedrun(ReadInt(kSpeedrunKey, speedrun, SanitizeSwitch));
    SetConfirmBackFlipped(ReadInt(kConfirmBackFlippedKey, confirmBackFlipped, SanitizeSwitch));
}

// ---- setters

namespace {
// Through the audio manager when it is there, else straight to the mixer.
void ApplyBus(void (audio::fmod::FMODManager::*set)(float), const char* busPath, float volume) {
    // The method pointer and busPath must name the same bus, as only one of them is used. With
    // neither a manager nor an audio system the volume is still stored, just not applied.
    if (audio::fmod::FMODManager* manager = audio::fmod::FMODManager::Instance()) (manager->*set)(volume);
    else if (auto* system = engine::audio::AudioSystem::Current()) system->SetBusVolume(busPath, volume);
}
}  // namespace

void OptionsManager::SetMasterVolume(float volume) {
    // The mended value goes to the field, the key and the bus alike, so the three agree: a call
    // with 1.4 stores and applies 1.
    volumeMaster = SanitizeVolume(volume);
    Prefs::SetFloat(kVolumeMasterKey, volumeMaster);
    ApplyBus(&audio::fmod::FMODManager::SetVolumeMaster, engine::audio::kMasterBus, volumeMaster);
}

void OptionsManager::SetMusicVolume(float volume) {
    volumeMusic = SanitizeVolume(volume);
    Prefs::SetFloat(kVolumeMusicKey, volumeMusic);
    ApplyBus(&audio::fmod::FMODManager::SetVolumeMusic, engine::audio::kMusicBus, volumeMusic);
}

void OptionsManager::SetEffectsVolume(float volume) {
    volumeEffects = SanitizeVolume(volume);
    Prefs::SetFloat(kVolumeEffectsKey, volumeEffects);
    ApplyBus(&audio::fmod::FMODManager::SetVolumeEffects, engine::audio::kEffectsBus, volumeEffects);
}

void OptionsManager::SetScreenshake(float amount) {
    screenshake = SanitizeScreenshake(amount);
    Prefs::SetFloat(kScreenshakeKey, screenshake);
}

void OptionsManager::SetPanAhead(int value) {
    // A bad value passed to the setter becomes the fixed default 1, whatever the setting was
    // before; ReadInt instead falls back to the current value.
    panAhead = SanitizeSwitch(value, 1);
    Prefs::SetInt(kPanAheadKey, panAhead);
}

void OptionsManager::SetLanguage(std::string value) {
    Localization& loc = Localization::Main();
    // A refused language leaves the field, the stored key and the active localization as they
    // were.
    if (!availableLanguages.empty() &&
        std::find(availableLanguages.begin(), availableLanguages.end(), value) == availableLanguages.end()) {
        engine::log::Warning("Options: the language \"" + value + "\" is not offered");
        return;
    }
    language = std::move(value);
    Prefs::SetString(kLanguageKey, language);
    // Switches only on a real change, so Start does not load the language already in use again. An
    // empty name is stored but never applied.
    if (!language.empty() && loc.CurrentLanguage() != language) loc.SetLanguage(language);
}

void OptionsManager::SetPatterns(int value) {
    patterns = SanitizeSwitch(value, 1);
    Prefs::SetInt(kPatternsKey, patterns);
}

void OptionsManager::SetHeartbeat(int value) {
    heartbeat = SanitizeSwitch(value, 1);
    Prefs::SetInt(kHeartbeatKey, heartbeat);
}

void OptionsManager::SetDamage(int value) {
    damage = SanitizeDamage(value);
    Prefs::SetInt(kDamageKey, damage);
}

void OptionsManager::SetGod(int value) {
    // Here the default for a bad value is 0, so it can't turn god on.
    god = SanitizeSwitch(value, 0);
    Prefs::SetInt(kGodKey, god);
}

void OptionsManager::SetSpeedrun(int value) {
    speedrun = SanitizeSwitch(value, 0);
    Prefs::SetInt(kSpeedrunKey, speedrun);
}

void OptionsManager::SetConfirmBackFlipped(int value) {
    confirmBackFlipped = SanitizeSwitch(value, 0);
    Prefs::SetInt(kConfirmBackFlippedKey, confirmBackFlipped);
}

// ---- derived

bool OptionsManager::DailyRunActive() { return dailyRunQuery_ && dailyRunQuery_(); }

bool OptionsManager::GamepadPresent() {
    // A hook that is set has the last word: when it answers no, the input system is not asked.
    if (gamepadQuery_) return gamepadQuery_();
    const engine::input::InputSystem* input = engine::input::InputSystem::Current();
    return input && input->GetPads().AnyGamepadOrJoystick();
}

// Only the reported value drops to 0 in a daily run; the field keeps the player's choice for
// afterwards.
int OptionsManager::GetGod() const { return DailyRunActive() ? 0 : god; }

// The daily run comes first, then an explicit choice, then the automatic one. A damage of 3 gives
// 2 in a daily run and 3 outside it; a damage of 0 gives 1 with a gamepad or joystick and 2
// without.
int OptionsManager::GetDamageModifier() const {
    if (DailyRunActive()) return 2;
    if (damage != 0) return damage;
    return GamepadPresent() ? 1 : 2;
}

// The order is the meaning: each name's position is the value SetDamage takes, with 0 as the
// automatic choice. Keep the list in step with kDamageChoices.
std::vector<std::string> OptionsManager::GetDamageNames() const {
    return {Localization::Main().Translate("popup_options_damage_auto"), "1x", "2x", "3x"};
}

// Reads the modifier and not the raw damage, so the automatic choice without a gamepad, which
// gives 2, counts as well.
bool OptionsManager::GetUsingAssistMode() const { return god != 0 || GetDamageModifier() > 1; }

bool OptionsManager::GetAssistModeDisabled() const { return GetUsingAssistMode() && DailyRunActive(); }

// Not const because it may repair the setting: a language missing from the list is replaced by the
// first one through SetLanguage, which also stores it, and index 0 then matches. With an empty
// list it returns 0 and changes nothing.
int OptionsManager::GetLanguageIndex() {
    auto it = std::find(availableLanguages.begin(), availableLanguages.end(), language);
    if (it != availableLanguages.end()) return static_cast<int>(it - availableLanguages.begin());
    if (!availableLanguages.empty()) SetLanguage(availableLanguages.front());
    return 0;
}

// ---- screen

void OptionsManager::SetFullscreen(int value) { ScreenSettings::Active().SetFullscreen(value != 0); }

int OptionsManager::GetFullscreen() const { return ScreenSettings::Active().IsFullscreen() ? 1 : 0; }

std::vector<DisplayMode> OptionsManager::GetResolutions() const { return ScreenSettings::Active().Modes(); }

// Keeps the order of GetResolutions, so a position in this list is the index that GetResolution
// returns and SetResolution takes.
std::vector<std::string> OptionsManager::GetResolutionStrings() const {
    std::vector<std::string> out;
    for (const DisplayMode& m : GetResolutions()) out.push_back(m.ToString());
    return out;
}

int OptionsManager::GetResolution() const {
    const DisplayMode now = ScreenSettings::Active().Current();
    const std::vector<DisplayMode> modes = GetResolutions();
    for (size_t i = 0; i < modes.size(); ++i)
        if (modes[i] == now) return static_cast<int>(i);
    // A current mode that is not in the list reports 0, the same as the first entry.
    return 0;
}

void OptionsManager::SetResolution(int index) {
    ScreenSettings& screen = ScreenSettings::Active();
    const std::vector<DisplayMode> modes = screen.Modes();
    // Ignores a negative index, one past the end, and any index when the list is empty. The check
    // must come before the cast to size_t below, which would turn -1 into a huge position.
    if (index < 0 || index >= static_cast<int>(modes.size())) return;
    // Passes the present fullscreen state along, so that changing the resolution does not change
    // it.
    screen.SetMode(modes[static_cast<size_t>(index)], screen.IsFullscreen());
}

}  // namespace ui::options
