/*
 * Keeps the camera on the player, shifted by the movement input and a second focus object, and
 * shakes it. In LateUpdate, LeadTarget gives the wanted offset, currentOffsetPosition eases
 * towards it, KeepInside holds the centre within the map, and the random shake goes on last. Shake
 * and RotShake only raise stored amounts, which LateUpdate uses and decays. logicalCentre_ holds
 * the centre without the shake, and GetLogicalView builds its rectangle from it.
 */
#include "core/camera/camera_controller.h"

#include <algorithm>
#include <cmath>

#include "core/base/seam.h"
#include "core/hub/game_manager.h"
#include "core/seams/train_run.h"
#include "engine/maps/tilemap_renderer.h"
#include "engine/object/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/time/random.h"
#include "engine/time/time.h"
#include "player/character/player_controller.h"
#include "ui/options/options_manager.h"

namespace core::camera {

SPROUT_REGISTER_COMPONENT(CameraController, engine::Component)

using engine::Vec2;
using engine::Vec3;

void CameraController::Describe(engine::TypeBuilder<CameraController>& t) {
    t.Field("offsetMax", &CameraController::offsetMax)
        .Field("movementOffset", &CameraController::movementOffset)
        .Field("lerpSpeed", &CameraController::lerpSpeed)
        .Field("shakeDecay", &CameraController::shakeDecay)
        .Field("trainShake", &CameraController::trainShake)
        .Field("trainThunkTime", &CameraController::trainThunkTime)
        .Field("trainThunkAudio", &CameraController::trainThunkAudio)
        .Field("keepInsideMap", &CameraController::keepInsideMap)
        .TransformNotHashed();  // follows the options (panning, shake) and the effect generator
}

void CameraController::Awake() {
    // Registered before the first frame of anything, so early shakes reach it.
    if (auto* gm = hub::GameManager::Instance()) gm->ConnectCamera(this);
    else base::Seam<seams::GameCamera>::Connect(this);
}

void CameraController::Start() { trainThunkTimer = trainThunkTime; }

// A missing options manager counts as full strength, 1; a negative, infinite or NaN setting counts
// as 0.
float CameraController::ShakeOption() const {
    const ui::options::OptionsManager* options = ui::options::OptionsManager::Instance();
    const float s = options ? options->GetScreenshake() : 1.0f;
    return std::isfinite(s) && s > 0 ? s : 0.0f;
}

void CameraController::Shake(float amount) { shakeAmount = std::max(shakeAmount, amount * ShakeOption()); }

void CameraController::RotShake(float amount) { rotShakeAmount = std::max(rotShakeAmount, amount * ShakeOption()); }

float CameraController::ClampToMaxOffset(float value) const {
    // std::clamp needs its lower bound not above the upper one, so a negative offsetMax is used by
    // its size.
    const float m = std::abs(offsetMax);
    return std::clamp(value, -m, m);
}

Vec2 CameraController::LeadTarget(Vec2 input, bool panning, const Vec2* toFocus) const {
    Vec2 target{};
    const float len = std::sqrt(input.x * input.x + input.y * input.y);
    // Only the direction of the input counts, so a half-pushed stick leads as far as a full one.
    // Input shorter than 1e-5 is taken as none, which avoids dividing by nearly zero.
    if (panning && len >= 1e-5f) target = Vec2{input.x / len, input.y / len} * movementOffset;
    // Halfway between lead and focus, both relative to the player: lead (2, 0) and focus (6, 4)
    // give (4, 2).
    if (toFocus) target = target + (*toFocus - target) * 0.5f;
    return target;
}

Vec2 CameraController::KeepInside(Vec2 centre, Vec2 viewHalf, const engine::Rect& map) {
    auto axis = [](float c, float half, float lo, float size) {
        // A view at least as large as the map is centred on it, which also keeps the clamp bounds
        // below in order. On a map from 0 to 20, half 5 turns a centre of 18 into 15, and half 12
        // gives 10.
        if (2 * half >= size) return lo + size * 0.5f;
        return std::clamp(c, lo + half, lo + size - half);
    };
    return {axis(centre.x, viewHalf.x, map.x, map.width), axis(centre.y, viewHalf.y, map.y, map.height)};
}

// Joins the world bounds of the registered tilemaps that report any. Without one it returns false
// and leaves out untouched.
bool CameraController::FindMapBounds(engine::Rect& out) {
    bool any = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (engine::render::Renderer* r : engine::render::Renderer::Registered()) {
        auto* tiles = dynamic_cast<engine::maps::TilemapRenderer*>(r);
        engine::Rect b;
        if (!tiles || !tiles->WorldBounds(b)) continue;
        // The first tilemap seeds the box; starting from the zeros would pull the world origin
        // into the bounds.
        if (!any) x0 = b.x, y0 = b.y, x1 = b.x + b.width, y1 = b.y + b.height;
        x0 = std::min(x0, b.x), y0 = std::min(y0, b.y);
        x1 = std::max(x1, b.x + b.width), y1 = std::max(y1, b.y + b.height);
        any = true;
    }
    if (any) out = {x0, y0, x1 - x0, y1 - y0};
    return any;
}

void CameraController::LateUpdate() {
    hub::GameManager* gm = hub::GameManager::Instance();
    // Without a game manager, a time scale other than 1 counts as stopped, slow motion included.
    const bool stopped = gm ? gm->GetTimeStopped() : engine::Time::timeScale() != 1.0f;
    const bool stoppedByObject = gm && gm->GetTimeStoppedByObject();
    engine::Transform& t = transform();
    const float depth = t.Position().z;

    player::character::PlayerController* player = playerController.Get();
    if (!player) {
        // Steps 1 to 5 wait for a player; the rumble and shakes go on.
        player = player::character::PlayerController::Connected();
        playerController = player;
        // Repeated each frame without a player, so the shake added at the end of the last frame
        // doesn't build up into a drift.
        t.SetPosition({0, 0, depth});
        // The map is built before its player appears: its bounds are known now.
        if (player && keepInsideMap) haveBounds_ = FindMapBounds(mapBounds_);
        // The frame that finds a player still doesn't follow it; following starts at the next
        // LateUpdate, through the stored reference.
        player = nullptr;
    }
    Vec3 position = t.Position();
    if (player) {
        const ui::options::OptionsManager* options = ui::options::OptionsManager::Instance();
        const bool panning = !options || options->GetPanAhead() != 0;
        const Vec2 at = player->transform().Position().xy();
        Vec2 toFocus{};
        const engine::GameObject* focus = secondaryFocusObject.Get();
        if (focus) toFocus = focus->transform().Position().xy() - at;
        Vec2 target = LeadTarget(player->GetInput(), panning, focus ? &toFocus : nullptr);
        if (!stopped) {
            target = {ClampToMaxOffset(target.x), ClampToMaxOffset(target.y)};
            // Unscaled time keeps the easing independent of the time scale. The clamp stops a long
            // frame from overshooting: a lerpSpeed of 4 over 0.5 s would give 2, but 1 lands
            // exactly on the target.
            const float k = std::clamp(lerpSpeed * engine::Time::unscaledDeltaTime(), 0.0f, 1.0f);
            currentOffsetPosition.x += (target.x - currentOffsetPosition.x) * k;
            currentOffsetPosition.y += (target.y - currentOffsetPosition.y) * k;
            currentOffsetPosition.z += (0 - currentOffsetPosition.z) * k;
        }
        Vec2 centre = at + currentOffsetPosition.xy();
        logicalCentre_ = centre;
        if (keepInsideMap && haveBounds_)
            if (const auto* cam = GetComponent<engine::render::Camera>()) {
                // The logical centre is held with the logical view size and the drawn centre with
                // the camera's actual one, so the two can differ near a map edge.
                logicalCentre_ = KeepInside(centre, cam->LogicalViewHalfSize(), mapBounds_);
                centre = KeepInside(centre, {cam->ViewHalfWidth(), cam->ViewHalfHeight()}, mapBounds_);
            }
        position = {centre.x, centre.y, depth};
    } else {
        logicalCentre_ = position.xy();
    }

    // Train rumble.
    const seams::TrainMode* train = base::Seam<seams::TrainMode>::Get();
    onTrain = train && train->IsTrainMode();
    if (onTrain) {
        // Runs on scaled time, unlike the easing above, so the thunks pause when the time scale is
        // 0.
        trainThunkTimer -= engine::Time::deltaTime();
        if (trainThunkTimer <= 0) {
            trainShakeAmount = trainShake * ShakeOption();  // the option turns every shake down, this one too
            trainThunkTimer = trainThunkTime;
            trainThunkAudio.Play();
        }
    } else {
        trainShakeAmount = 0;
    }

    // Shakes: only while game time runs; a popup's time stop drops them.
    lastShake_ = {};
    lastAngle_ = 0;
    if (stopped) {
        // Other stops keep the amounts without decay, and the shake goes on from there when time
        // runs again.
        if (stoppedByObject) shakeAmount = rotShakeAmount = trainShakeAmount = 0;
    } else {
        engine::Random& r = engine::Random::Engine();
        const float dx = r.RangeFloat(-shakeAmount, shakeAmount);
        const float dy = r.RangeFloat(-shakeAmount, shakeAmount);
        lastAngle_ = r.RangeFloat(-rotShakeAmount, rotShakeAmount);
        const float dt = r.RangeFloat(-trainShakeAmount, trainShakeAmount);
        // The train rumble is added to the vertical axis only.
        lastShake_ = {dx, dy + dt};
        // Decays after the draw, so a new shake has its full range for one frame. The factor
        // applies once per frame: at 0.5, an amount of 1 goes to 0.5, then 0.25.
        shakeAmount *= shakeDecay;
        rotShakeAmount *= shakeDecay;
        trainShakeAmount *= shakeDecay;
    }
    t.SetPosition({position.x + lastShake_.x, position.y + lastShake_.y, depth});
    t.SetLocalEulerAngles({0, 0, lastAngle_});
}

// Returns false and leaves out untouched without a Camera on this object. The centre is the one
// stored by the last LateUpdate.
bool CameraController::GetLogicalView(engine::Rect& out) const {
    const auto* cam = GetComponent<engine::render::Camera>();
    if (!cam) return false;
    out = cam->LogicalViewBounds(logicalCentre_);
    return true;
}

}  // namespace core::camera
