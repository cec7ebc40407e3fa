/*
 * Holds a run's shared state (map, spawner, respawn point, pause, speedrun, channels) and passes
 * requests on to scene components through seams looked up at each call. Awake claims the singleton
 * and sets the default start, and Start repeats the choice with the save consulted. Pausing only
 * changes flags here; Update then turns them into the engine's time scale and keeps the flame
 * sound in step with the crop and the player. Save data goes through the store's seam, and without
 * a store the saving calls do nothing.
 */
#include "core/hub/game_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/seams/core_camera.h"
#include "core/seams/core_maps.h"
#include "core/seams/core_popups.h"
#include "core/seams/persistence_save.h"
#include "core/seams/platform_achievements.h"
#include "core/seams/player_progress.h"
#include "core/seams/ui_hud.h"
#include "engine/i18n/localization.h"
#include "engine/runtime/state_hash.h"
#include "engine/time/time.h"

namespace core::hub {

SPROUT_REGISTER_COMPONENT(GameManager, engine::Component)

void GameManager::Describe(engine::TypeBuilder<GameManager>& t) {
    // Only settings and the methods callable by name are listed; run state such as paused, the
    // respawn point and the timer is left out.
    t.Field("defaultMapObject", &GameManager::defaultMapObject)
        .Field("stationMapObject", &GameManager::stationMapObject)
        .Field("defaultSpawnerIndex", &GameManager::defaultSpawnerIndex)
        .Field("stationSpawnerIndex", &GameManager::stationSpawnerIndex)
        .Field("sirenAudio", &GameManager::sirenAudio)
        .Field("flameAudio", &GameManager::flameAudio)
        .Field("maxSpeedrunTime", &GameManager::maxSpeedrunTime)
        .Field("failedSpeedrunTerm", &GameManager::failedSpeedrunTerm)
        .Field("anySpeedrunTerm", &GameManager::anySpeedrunTerm)
        .Field("godSpeedrunTerm", &GameManager::godSpeedrunTerm)
        .Field("completionistSpeedrunTerm", &GameManager::completionistSpeedrunTerm)
        .Method("Unpause", &GameManager::Unpause)
        .Method("TogglePause", &GameManager::TogglePause)
        .Method("CallChannel", &GameManager::CallChannel)
        .Method("StartSiren", &GameManager::StartSiren)
        .Method("StopSiren", &GameManager::StopSiren);
}

// --- lifecycle ---------------------------------------------------------------

void GameManager::Awake() {
    // When registration is refused, nothing below runs, so isReviewed stays empty. That is why its
    // accessors test it first.
    if (!RegisterSingleton()) return;
    // The default start, without asking the save store yet: it may not have read its file.
    ResetCurrentMap(true, true);
    ResetCurrentSpawnerIndex(true, true);
    isReviewed.emplace("isReviewed");
}

void GameManager::OnDestroy() {
    // A manager that is not the registered instance must leave the seams alone, or its destruction
    // would disconnect the camera and the others from the live one.
    if (!IsTheInstance()) return;
    // The forwarding targets were connected to this manager: they go with it,
    // so a later manager (another run in the same process) never reaches a
    // stand-in that is gone.
    base::Seam<seams::GameCamera>::Reset();
    base::Seam<seams::PopupSpawner>::Reset();
    base::Seam<seams::BossHealthBar>::Reset();
    base::Seam<seams::MapLoader>::Reset();
    base::Seam<seams::DeathOverlay>::Reset();
}

void GameManager::Start() {
    // Every manager is created by now; the station start is honoured if the save asks for it.
    ResetCurrentMap(true, false);
    ResetCurrentSpawnerIndex(true, false);
}

void GameManager::Update() {
    // The flags are read once per frame, so a Pause or Unpause reaches the time scale at the next
    // Update, not at the call.
    ApplyTimeStop();
    KeepFlameSound();
}

// Time is held by the pause flag or by an active stopping object, and it runs again only when both
// are gone. At scale 0.5 neither branch matches, so the scale stays 0.5 even while held. A scale
// of 0 with no holder is set back to 1 at the next Update, so code that wants time to stay stopped
// has to hold it through one of the two.
void GameManager::ApplyTimeStop() {
    const bool held = paused || GetTimeStoppedByObject();
    const float scale = engine::Time::timeScale();
    // Only the two values this manager owns are changed; a slow motion set
    // elsewhere is left alone.
    if (held && scale == 1.0f) engine::Time::SetTimeScale(0);
    else if (!held && scale == 0.0f) engine::Time::SetTimeScale(1);
}

// Runs every frame, so the sound follows the state without start and stop events: it stops when no
// flame crop is set or the player is dead, and plays otherwise.
void GameManager::KeepFlameSound() {
    if (flameAudio.IsEmpty(false)) return;  // a scene without the sound: no warning every frame
    if (!lastestFlameCropController || core::seams::IsPlayerDead()) {
        flameAudio.StopInstance();
    } else if (!flameAudio.IsInstancePlaying()) {
        // Started only when not already playing, so the loop isn't asked to start again every
        // frame.
        flameAudio.PlayInstance();
    }
}

// --- map and spawner -------------------------------------------------------

void GameManager::SetRespawn(std::string spawnerIndex, const MapObject* map) {
    // Only records the point. The current map and spawner change when the two reset methods are
    // called with useDefault false.
    respawnSpawnerIndex = std::move(spawnerIndex);
    respawnMapObject = map;
}

namespace {
bool SaveSaysStationStart() {
    seams::SaveStore* store = core::base::Seam<core::seams::SaveStore>::Get();
    // Without a store, or without the key, the answer is false and the default start is used.
    return store && store->GetData("station_spawn", false, false);
}
}  // namespace

// Works as a pair with ResetCurrentSpawnerIndex: call both with the same arguments, or the spawner
// index may belong to another map. With (true, false) and "station_spawn" set, both pick the
// station values; with useDefault false the save is not consulted and ignoreStation has no effect.
void GameManager::ResetCurrentMap(bool useDefault, bool ignoreStation) {
    if (!useDefault) currentMapObject = respawnMapObject;
    else if (!ignoreStation && SaveSaysStationStart()) currentMapObject = stationMapObject;
    else currentMapObject = defaultMapObject;
}

void GameManager::ResetCurrentSpawnerIndex(bool useDefault, bool ignoreStation) {
    if (!useDefault) currentSpawnerIndex = respawnSpawnerIndex;
    else if (!ignoreStation && SaveSaysStationStart()) currentSpawnerIndex = stationSpawnerIndex;
    else currentSpawnerIndex = defaultSpawnerIndex;
}

// Asking consumes the change: after entering a map the first call returns its name and the next
// returns "". With no current map the remembered name becomes empty, so coming back to the same
// map reports its name again.
std::string GameManager::GetNewMapName() {
    std::string name = currentMapObject ? currentMapObject->GetName() : std::string();
    if (name == lastMapName) return {};
    lastMapName = name;
    return name;
}

// --- pause and time -----------------------------------------------------------

void GameManager::Pause(bool fromPopup) {
    // These refusals hold for popups too; fromPopup only skips the time checks below.
    if (paused || core::seams::IsSceneLoading() || core::seams::IsPlayerDead()) return;
    // A pause from the player is refused while time is already altered, for example in slow motion
    // at 0.5 or while an object stops it.
    if (fromPopup || (engine::Time::timeScale() == 1.0f && !GetTimeStoppedByObject())) paused = true;
}

void GameManager::TogglePause() {
    // Pausing goes through the checks in Pause and may be refused, while unpausing always
    // succeeds.
    if (!paused) Pause(false);
    else paused = false;
}

bool GameManager::GetTimeStopped() const { return engine::Time::timeScale() != 1.0f; }

bool GameManager::GetTimeStoppedByObject() const {
    engine::GameObject* object = objectStoppingTime.Get();
    // An object that is inactive in the hierarchy no longer holds time, so hiding it is enough to
    // release the stop without clearing the reference.
    return object && object->activeInHierarchy();
}

void GameManager::ResetTime() {
    // Both holds are cleared along with the scale; if one remained, the next Update would set the
    // scale back to 0.
    paused = false;
    objectStoppingTime = nullptr;
    engine::Time::SetTimeScale(1);
}

// --- popups -------------------------------------------------------------------

bool GameManager::CreatePopup(const engine::Template* popupTemplate, std::function<void()> callbackButton1,
                              std::function<void()> callbackButton2, bool isForce) {
    // The current popup is closed before the new one is requested, and this happens even if the
    // request then fails.
    if (isForce) LosePopup();
    seams::PopupSpawner* spawner = base::Seam<seams::PopupSpawner>::Get();
    // Returns before the prompts are cleared, so they stay on screen when no popup can appear.
    if (!spawner) return false;
    if (seams::PromptClearer* prompts = core::base::Seam<core::seams::PromptClearer>::Get()) prompts->Clear();
    return spawner->SpawnPopup(popupTemplate, std::move(callbackButton1), std::move(callbackButton2));
}

void GameManager::LosePopup() {
    if (seams::PopupSpawner* spawner = base::Seam<seams::PopupSpawner>::Get()) spawner->LosePopup();
}

popups::PopupBase* GameManager::GetCurrentPopup() const {
    seams::PopupSpawner* spawner = base::Seam<seams::PopupSpawner>::Get();
    return spawner ? spawner->GetCurrentPopup() : nullptr;
}

// --- camera -------------------------------------------------------------------

void GameManager::CameraShake(float amount) {
    if (seams::GameCamera* camera = base::Seam<seams::GameCamera>::Get()) camera->Shake(amount);
}

void GameManager::CameraRotShake(float amount) {
    if (seams::GameCamera* camera = base::Seam<seams::GameCamera>::Get()) camera->RotShake(amount);
}

void GameManager::CameraSetSecondaryFocus(engine::GameObject* focus) {
    if (seams::GameCamera* camera = base::Seam<seams::GameCamera>::Get()) camera->SetSecondaryFocus(focus);
}

engine::GameObject* GameManager::CameraGetSecondaryFocus() const {
    seams::GameCamera* camera = base::Seam<seams::GameCamera>::Get();
    // Null means either no camera or a camera without a focus; callers can't tell the two apart.
    return camera ? camera->GetSecondaryFocus() : nullptr;
}

// --- boss bar, death overlay, map loader -----------------------------------

void GameManager::ConnectBoss(combat::life::EnemyBase* boss) {
    if (seams::BossHealthBar* bar = base::Seam<seams::BossHealthBar>::Get()) bar->ConnectBoss(boss);
}

combat::life::EnemyBase* GameManager::GetBoss() const {
    seams::BossHealthBar* bar = base::Seam<seams::BossHealthBar>::Get();
    return bar ? bar->GetBoss() : nullptr;
}

void GameManager::DisplayDeath(const engine::render::Sprite* character, const std::string& deathTerm) {
    if (seams::DeathOverlay* overlay = base::Seam<seams::DeathOverlay>::Get()) overlay->Display(character, deathTerm);
}

void GameManager::MapLoaderPlayMusic() {
    if (seams::MapLoader* loader = base::Seam<seams::MapLoader>::Get()) loader->PlayMusic();
}

void GameManager::MapLoaderSetGhost(engine::GameObject* ghost) {
    if (seams::MapLoader* loader = base::Seam<seams::MapLoader>::Get()) loader->SetGhost(ghost);
}

// --- channels -----------------------------------------------------------------

engine::Event<>& GameManager::GetChannelEvent(std::string_view name) {
    // The index accepts a string_view directly, so finding an existing channel builds no string.
    auto it = channelIndex_.find(name);
    if (it != channelIndex_.end()) return channels[it->second]->OnCall;
    auto channel = std::make_unique<Channel>();
    channel->Name = std::string(name);
    // The size before the push is the position the new channel will take. Positions stay right
    // only while channels are never removed or reordered.
    channelIndex_.emplace(channel->Name, channels.size());
    channels.push_back(std::move(channel));
    // Channels are held by pointer, so growing the vector moves the pointers and not the events,
    // which keeps earlier references valid.
    return channels.back()->OnCall;
}

void GameManager::CallChannel(const std::string& name) {
    // Channels are only made by GetChannelEvent, so a name has at most one.
    auto it = channelIndex_.find(std::string_view(name));
    if (it == channelIndex_.end()) return;
    Channel* channel = channels[it->second].get();  // stays put if a listener adds channels
    channel->OnCall.Invoke();
}

// --- saving -------------------------------------------------------------------

void GameManager::Save(bool autosave) {
    seams::SaveStore* store = core::base::Seam<core::seams::SaveStore>::Get();
    if (!store) return;
    // Set before Write, so that the flag is part of what gets written.
    store->SetData("saved", true, false);
    store->Write(autosave);
}

void GameManager::SaveAndQuit(engine::Scene* sceneToUnload) {
    if (core::seams::IsSceneLoading()) return;
    Save(false);
    // Quitting waits for the save to land rather than leave it under way.
    if (seams::SaveStore* store = core::base::Seam<core::seams::SaveStore>::Get()) store->Flush();
    // Requested after the flush; without a loader the game is saved but the scene stays.
    if (seams::SceneLoader* loader = core::base::Seam<core::seams::SceneLoader>::Get())
        loader->LoadScene("Menu", sceneToUnload, base::LoadingScreenType::Fade, false);
}

void GameManager::UnlockAchievement(const std::string& index) {
    if (seams::AchievementReporter* reporter = core::base::Seam<core::seams::AchievementReporter>::Get()) reporter->UnlockAchievement(index);
}

void GameManager::SetIsReviewed(bool reviewed) {
    if (isReviewed) isReviewed->SetValue(reviewed ? 1 : 0);
}

// --- speedrun -----------------------------------------------------------------

void GameManager::CountSpeedrunTime() {
    // Once the status leaves InProgress the timer is frozen at its final value.
    if (speedrunStatus != SpeedrunStatusType::InProgress) return;
    // Unscaled time keeps counting while the time scale is 0, so pausing doesn't stop the run's
    // clock. Update doesn't call this; the caller must do so once per frame.
    speedrunTimer_ += engine::Time::unscaledDeltaTime();
    speedrunTimer_ = std::clamp(speedrunTimer_, 0.0, static_cast<double>(maxSpeedrunTime));
}

// Puts the timer and status into the store without calling Write. Save doesn't call this, so the
// values must be set before a Save that should include them.
void GameManager::SaveSpeedrunTime() {
    seams::SaveStore* store = core::base::Seam<core::seams::SaveStore>::Get();
    if (!store) return;
    store->SetData("speedrun_timer", static_cast<float>(speedrunTimer_), false);
    store->SetData("speedrun_status", static_cast<std::int32_t>(speedrunStatus), false);
}

void GameManager::LoadSpeedrunTime() {
    seams::SaveStore* store = core::base::Seam<core::seams::SaveStore>::Get();
    const float stored = store ? store->GetData("speedrun_timer", 0.0f, false) : 0.0f;
    const std::int32_t status = store ? store->GetData("speedrun_status", std::int32_t{0}, false) : 0;
    speedrunTimer_ = std::isfinite(stored) ? stored : 0.0;  // a hand-edited save may hold anything
    // Relies on the enumerators running from 0 to God without gaps: 4 loads as God, while 7 or -1
    // loads as Failed.
    speedrunStatus = status >= 0 && status <= static_cast<int>(SpeedrunStatusType::God)
                         ? static_cast<SpeedrunStatusType>(status)
                         : SpeedrunStatusType::Failed;
}

void GameManager::ChangeSpeedrunStatus(SpeedrunStatusType status) {
    speedrunStatus = status;
    SaveSpeedrunTime();
}

void GameManager::CancelSpeedrun() {
    // A run that already ended keeps its result; only one in progress can turn into Failed.
    if (speedrunStatus != SpeedrunStatusType::InProgress) return;
    speedrunStatus = SpeedrunStatusType::Failed;
    SaveSpeedrunTime();
}

std::string GameManager::GetSpeedrunTimeFormatted() const { return FormatSpeedrunTime(speedrunTimer_); }

// Splits whole seconds by integer division and takes the fraction separately. 3725.5 gives s =
// 3725, hours 1, minutes 62 - 60 = 2 and secs 5, shown as "01:02:05.500".
std::string GameManager::FormatSpeedrunTime(double seconds) {
    if (!(seconds >= 0)) seconds = 0;  // also NaN
    const long long s = static_cast<long long>(seconds);  // toward zero
    const long long hours = (s / 60) / 60;
    const long long minutes = s / 60 - (s / 3600) * 60;
    const long long secs = s % 60;
    // Rounded to the nearest thousandth, but never shown as 1000.
    long long thousandths = std::llround(std::fmod(seconds * 1000.0, 1000.0));
    // For 59.9996 the remainder 999.6 rounds to 1000, while secs was already cut to 59; the clamp
    // gives "00:00:59.999" instead of a four-digit fraction.
    thousandths = std::clamp(thousandths, 0LL, 999LL);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%02lld:%02lld:%02lld.%03lld", hours, minutes, secs, thousandths);
    return buffer;
}

std::string GameManager::GetStatusAsString() const {
    const std::string* term = nullptr;
    switch (speedrunStatus) {
        case SpeedrunStatusType::Any: term = &anySpeedrunTerm; break;
        case SpeedrunStatusType::Completionist: term = &completionistSpeedrunTerm; break;
        case SpeedrunStatusType::Failed: term = &failedSpeedrunTerm; break;
        case SpeedrunStatusType::God: term = &godSpeedrunTerm; break;
        case SpeedrunStatusType::InProgress: return {};
    }
    // The term stays null only for a value outside the enumerators, which gives an empty string,
    // as a run in progress does.
    return term ? engine::i18n::Localization::Main().Translate(*term) : std::string();
}

void GameManager::HashState(engine::StateHasher& hasher) const {
    // Maps are hashed by path, with an empty string for none, because pointer values differ from
    // one process to the next.
    hasher.Add(currentMapObject ? std::string_view(currentMapObject->Path()) : std::string_view());
    hasher.Add(currentSpawnerIndex);
    hasher.Add(respawnMapObject ? std::string_view(respawnMapObject->Path()) : std::string_view());
    hasher.Add(respawnSpawnerIndex);
    hasher.AddBool(paused);
    hasher.AddDouble(speedrunTimer_);
    hasher.AddInt(static_cast<int>(speedrunStatus));
    // Not lastMapName: it is the map's name in the player's language.
}

}  // namespace core::hub
