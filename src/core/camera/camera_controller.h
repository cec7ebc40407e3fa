#pragma once
// CameraController: the gameplay camera in "Main". Follows the player with a
// smoothed lead in the direction of the movement input (when the panning
// option is on), leans halfway toward a secondary point of interest, shakes
// on request (position and rotation, scaled by the screen-shake option) and,
// in a train car, rumbles with a periodic vertical thunk. Reached through
// GameManager's camera forwarding (the GameCamera seam).
//
// With `keepInsideMap` the view stays within the map's tile layers once the
// player is there: a map smaller than the view along an axis is centred on
// that axis. Shakes are added after, so they show at the edges too.
//
// Everything here only shows: shakes draw from the effect generator, and the
// transform and state are left out of the state hash (the options differ
// between players replaying the same run).
#include "audio/fmod/fmod_audio.h"
#include "core/seams/core_camera.h"
#include "engine/base/math.h"
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"

namespace player::character {
class PlayerController;
}  // namespace player::character

namespace core::camera {

class CameraController : public engine::Component, public seams::GameCamera {
    SPROUT_COMPONENT(CameraController)
public:
    // --- settings ---
    float offsetMax = 2;         // largest lead offset on each axis
    float movementOffset = 0.5f;  // lead distance per unit of movement direction
    float lerpSpeed = 0.125f;     // per second: how fast the offset follows its target
    float shakeDecay = 0.9f;      // per frame
    float trainShake = 0.125f;
    float trainThunkTime = 0.25f;  // seconds of game time between thunks
    audio::fmod::FMODAudio trainThunkAudio;
    bool keepInsideMap = false;

    // --- state ---
    engine::Ref<player::character::PlayerController> playerController;
    engine::Ref<engine::GameObject> secondaryFocusObject;
    engine::Vec3 currentOffsetPosition{};
    float shakeAmount = 0;
    float rotShakeAmount = 0;  // degrees
    float trainShakeAmount = 0;
    float trainThunkTimer = 0;
    bool onTrain = false;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

    // GameCamera
    void Shake(float amount) override;
    void RotShake(float amount) override;
    void SetSecondaryFocus(engine::GameObject* focus) override { secondaryFocusObject = focus; }
    engine::GameObject* GetSecondaryFocus() const override { return secondaryFocusObject.Get(); }
    bool GetLogicalView(engine::Rect& out) const override;

    float ClampToMaxOffset(float value) const;
    // The lead target before clamping: `input` made unit length (zero when
    // shorter than 1e-5) times movementOffset when panning is on, then halfway
    // toward `toFocus` when there is a focus.
    engine::Vec2 LeadTarget(engine::Vec2 input, bool panning, const engine::Vec2* toFocus) const;
    // The centre kept so that a view of these half sizes stays inside `map`.
    static engine::Vec2 KeepInside(engine::Vec2 centre, engine::Vec2 viewHalf, const engine::Rect& map);
    // The union of the loaded tile layers' boxes; false when there are none.
    static bool FindMapBounds(engine::Rect& out);

    // The last shake offset and angle added to the followed position.
    engine::Vec2 LastShakeOffset() const { return lastShake_; }
    float LastShakeAngle() const { return lastAngle_; }

    static void Describe(engine::TypeBuilder<CameraController>& t);

private:
    float ShakeOption() const;
    bool haveBounds_ = false;
    engine::Rect mapBounds_{};
    engine::Vec2 lastShake_{};
    float lastAngle_ = 0;
    // The followed centre kept inside the map for a view at the logical
    // resolution, before shakes (what the simulation calls the view).
    engine::Vec2 logicalCentre_{};
};

}  // namespace core::camera
