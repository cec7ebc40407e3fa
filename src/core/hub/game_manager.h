#pragma once
// GameManager: the hub of a running game. It holds the current map and the
// spawner the player enters it at, the respawn point, the pause and the
// object that stops time (a popup), the speedrun timer, and named channels
// through which world objects signal each other. It forwards requests to the
// scene components that register with it (camera, popup spawner, boss bar,
// death overlay, map loader) and does nothing without them.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "audio/fmod/fmod_audio.h"
#include "core/base/link.h"
#include "core/base/singleton.h"
#include "core/hub/map_object.h"
#include "core/seams/core_camera.h"
#include "core/seams/core_maps.h"
#include "core/seams/core_popups.h"
#include "core/seams/ui_hud.h"
#include "engine/object/event.h"
#include "engine/object/field_traits.h"
#include "persistence/prefs/subscription_prefs.h"

namespace core::hub {

enum class SpeedrunStatusType : int { InProgress = 0, Any = 1, Completionist = 2, Failed = 3, God = 4 };

class GameManager : public base::Singleton<GameManager> {
    SPROUT_COMPONENT(GameManager)
public:
    // A named signal without arguments.
    struct Channel {
        std::string Name;
        engine::Event<> OnCall;
    };

    // --- settings ---
    const MapObject* defaultMapObject = nullptr;
    const MapObject* stationMapObject = nullptr;
    std::string defaultSpawnerIndex;
    std::string stationSpawnerIndex;
    audio::fmod::FMODAudio sirenAudio;  // looping alarm
    audio::fmod::FMODAudio flameAudio;  // looping burning-crop sound
    float maxSpeedrunTime = 60000;
    std::string failedSpeedrunTerm, anySpeedrunTerm, godSpeedrunTerm;
    std::string completionistSpeedrunTerm = "100%";

    // --- state ---
    std::string currentSpawnerIndex;
    const MapObject* currentMapObject = nullptr;
    std::string respawnSpawnerIndex;
    const MapObject* respawnMapObject = nullptr;
    bool paused = false;
    engine::Ref<engine::GameObject> objectStoppingTime;
    // The camera, popup spawner, boss bar, map loader and death overlay that
    // connect through Connect... are held in their seams (core/seams/).
    engine::Ref<engine::GameObject> iiiCatObject;
    engine::Ref<engine::Component> lastestFlameCropController;
    std::string lastMapName;
    SpeedrunStatusType speedrunStatus = SpeedrunStatusType::InProgress;
    // Created with the manager: the preference "isReviewed".
    std::optional<persistence::prefs::SubscriptionIntPrefs> isReviewed;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // --- map and spawner ---
    void SetCurrentMapObject(const MapObject* map) { currentMapObject = map; }
    const MapObject* GetCurrentMapObject() const { return currentMapObject; }
    void SetCurrentSpawnerIndex(std::string index) { currentSpawnerIndex = std::move(index); }
    const std::string& GetCurrentSpawnerIndex() const { return currentSpawnerIndex; }
    void SetRespawn(std::string spawnerIndex, const MapObject* map);
    // Not `useDefault`: the respawn point. Otherwise the station start when
    // not `ignoreStation` and the save says "station_spawn", else the default.
    void ResetCurrentMap(bool useDefault, bool ignoreStation);
    void ResetCurrentSpawnerIndex(bool useDefault, bool ignoreStation);
    // The current map's name when it differs from the last one asked for; "" otherwise.
    std::string GetNewMapName();

    // --- pause and time ---
    void Pause(bool fromPopup);
    void Unpause() { paused = false; }
    void TogglePause();
    bool GetPaused() const { return paused; }
    // The engine's time scale is not exactly 1.
    bool GetTimeStopped() const;
    bool GetTimeStoppedByObject() const;
    void SetObjectStoppingTime(engine::GameObject* object) { objectStoppingTime = object; }
    void ResetTime();

    // --- popups ---
    bool CreatePopup(const engine::Template* popupTemplate, std::function<void()> callbackButton1,
                     std::function<void()> callbackButton2, bool isForce);
    void LosePopup();
    void DestoyPopup() { LosePopup(); }
    popups::PopupBase* GetCurrentPopup() const;
    void ConnectPopupSpawner(seams::PopupSpawner* spawner) { base::Seam<seams::PopupSpawner>::Connect(spawner); }
    bool CheckIfPopupSpawnerExists() const { return base::Seam<seams::PopupSpawner>::IsConnected(); }

    // --- camera ---
    void ConnectCamera(seams::GameCamera* camera) { base::Seam<seams::GameCamera>::Connect(camera); }
    bool CheckIfCameraExists() const { return base::Seam<seams::GameCamera>::IsConnected(); }
    seams::GameCamera* GetCameraController() const { return base::Seam<seams::GameCamera>::Get(); }
    void CameraShake(float amount);
    void CameraRotShake(float amount);
    void CameraSetSecondaryFocus(engine::GameObject* focus);
    engine::GameObject* CameraGetSecondaryFocus() const;

    // --- boss bar, death overlay, map loader, cat, flame crop ---
    void ConnectBossHealthBar(seams::BossHealthBar* bar) { base::Seam<seams::BossHealthBar>::Connect(bar); }
    bool CheckIfBossHealthBarExists() const { return base::Seam<seams::BossHealthBar>::IsConnected(); }
    void ConnectBoss(combat::life::EnemyBase* boss);
    combat::life::EnemyBase* GetBoss() const;
    void ConnectDeathOverlay(seams::DeathOverlay* overlay) { base::Seam<seams::DeathOverlay>::Connect(overlay); }
    void DisplayDeath(const engine::render::Sprite* character, const std::string& deathTerm);
    void ConnectMapLoader(seams::MapLoader* loader) { base::Seam<seams::MapLoader>::Connect(loader); }
    void MapLoaderPlayMusic();
    void MapLoaderSetGhost(engine::GameObject* ghost);
    void ConnectIIICatObject(engine::GameObject* cat) { iiiCatObject = cat; }
    engine::GameObject* GetIIICatObject() const { return iiiCatObject.Get(); }
    void SetLatestFlameCropController(engine::Component* crop) { lastestFlameCropController = crop; }

    // --- channels ---
    // The event of the channel of that name, created on first use. The
    // reference stays valid for the manager's life.
    engine::Event<>& GetChannelEvent(std::string_view name);
    // Raises the channel of that name; a name nobody asked for does nothing.
    void CallChannel(const std::string& name);
    size_t ChannelCount() const { return channels.size(); }

    // --- audio ---
    void StartSiren() { sirenAudio.PlayInstance(); }
    void StopSiren() { sirenAudio.StopInstance(); }

    // --- saving and achievements ---
    // Marks the game as saved ("saved" = true) and writes the store.
    void Save(bool autosave);
    // Saves and goes back to "Menu", unloading `sceneToUnload`; ignored during a scene change.
    void SaveAndQuit(engine::Scene* sceneToUnload);
    void UnlockAchievement(const std::string& index);

    // --- review flag ---
    bool IsReviewed() const { return isReviewed && isReviewed->Value() == 1; }
    void SetIsReviewed(bool reviewed);

    // --- speedrun ---
    // Adds the unscaled frame time while the run is in progress, clamped to 0..maxSpeedrunTime.
    void CountSpeedrunTime();
    void SaveSpeedrunTime();
    void LoadSpeedrunTime();
    float GetSpeedrunTime() const { return static_cast<float>(speedrunTimer_); }
    // Also lets tests and the debug menu set the timer.
    void SetSpeedrunTime(double seconds) { speedrunTimer_ = seconds; }
    SpeedrunStatusType GetSpeedrunStatus() const { return speedrunStatus; }
    void ChangeSpeedrunStatus(SpeedrunStatusType status);
    void CancelSpeedrun();
    // "HH:MM:SS.mmm".
    std::string GetSpeedrunTimeFormatted() const;
    static std::string FormatSpeedrunTime(double seconds);
    std::string GetStatusAsString() const;

    void HashState(engine::StateHasher& hasher) const override;

    static void Describe(engine::TypeBuilder<GameManager>& t);

private:
    void ApplyTimeStop();
    void KeepFlameSound();

    // Kept in double precision: a float grows by one frame time per frame
    // and drifts by seconds an hour. The save keeps the float.
    double speedrunTimer_ = 0;
    std::vector<std::unique_ptr<Channel>> channels;
    struct StringHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, size_t, StringHash, std::equal_to<>> channelIndex_;
};

}  // namespace core::hub

template <>
struct engine::EnumNames<core::hub::SpeedrunStatusType> {
    static constexpr std::array names{"InProgress", "Any", "Completionist", "Failed", "God"};
};
