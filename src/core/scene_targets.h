#pragma once
// What the game manager forwards to: scene components of later parts of the
// game that register themselves with GameManager before their first frame
// (GameManager::Connect...). Each is implemented by one component class,
// which derives from engine::Component (or a base of its own) and from the
// interface here:
//
//   class CameraController : public engine::Component, public core::GameCamera { ... };
//   void CameraController::Awake() { core::GameManager::Instance()->ConnectCamera(this); }
//
// The manager holds them through Link<>, so a component of an unloaded scene
// counts as absent, and every forwarding call does nothing (or returns none)
// without one.
#include <functional>
#include <string>

namespace engine {
class GameObject;
class Template;
namespace render {
struct Sprite;
}  // namespace render
}  // namespace engine

namespace combat {
class EnemyBase;
}  // namespace combat

namespace core {

class PopupBase;

// The gameplay camera (CameraController).
class GameCamera {
public:
    virtual ~GameCamera() = default;
    // The shake amount becomes the larger of the current one and amount times the shake option.
    virtual void Shake(float amount) = 0;
    virtual void RotShake(float amount) = 0;
    // A second point of interest the camera leans towards; null for none.
    virtual void SetSecondaryFocus(engine::GameObject* focus) = 0;
    virtual engine::GameObject* GetSecondaryFocus() const = 0;
};

// The popup spawner of the current scene (PopupSpawnerController): shows at
// most one modal popup at a time.
class PopupSpawner {
public:
    virtual ~PopupSpawner() = default;
    // Creates (or reuses) a popup from the template with its two button
    // callbacks; false when refused (a popup is already up).
    virtual bool SpawnPopup(const engine::Template* popupTemplate, std::function<void()> callbackButton1,
                            std::function<void()> callbackButton2) = 0;
    // Puts the current popup away.
    virtual void LosePopup() = 0;
    // The current popup when it exists and is active; null otherwise.
    virtual PopupBase* GetCurrentPopup() const = 0;
};

// The boss health bar of the gameplay interface (BossHealthBarController).
class BossHealthBar {
public:
    virtual ~BossHealthBar() = default;
    virtual void ConnectBoss(combat::EnemyBase* boss) = 0;
    virtual combat::EnemyBase* GetBoss() const = 0;
};

// The death announcement of the gameplay interface (DeathOverlayController).
class DeathOverlay {
public:
    virtual ~DeathOverlay() = default;
    // Shows the character's picture and the translation of the term.
    virtual void Display(const engine::render::Sprite* character, const std::string& deathMessageTerm) = 0;
};

// The map loader of the gameplay scene (MapLoaderController).
class MapLoader {
public:
    virtual ~MapLoader() = default;
    // Plays the current map's music (held back when the map does not play it on start).
    virtual void PlayMusic() = 0;
    // Records the ghost and turns on the farmhouse darkness.
    virtual void SetGhost(engine::GameObject* ghost) = 0;
};

}  // namespace core
