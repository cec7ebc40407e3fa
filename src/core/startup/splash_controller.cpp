/*
 * Holds a screen for a set time and then asks for the next scene, polling each frame. Update
 * passes through three states: waiting for the incoming change to end, counting, and leaving,
 * after which it does nothing.
 */
#include "core/startup/splash_controller.h"

#include "core/maps/change_scene.h"
#include "core/seams/core_maps.h"
#include "engine/object/game_object.h"
#include "engine/runtime/state_hash.h"
#include "engine/time/time.h"
#include "input/devices/device_manager.h"

namespace core::startup {

SPROUT_REGISTER_COMPONENT(SplashController, engine::Component)

void SplashController::Describe(engine::TypeBuilder<SplashController>& t) {
    t.Field("screenTime", &SplashController::screenTime)
        .Field("inputSkips", &SplashController::inputSkips)
        .Field("nextScene", &SplashController::nextScene)
        .Field("skipAudio", &SplashController::skipAudio);
}

void SplashController::Update() {
    if (leaving_) return;
    const bool loading = seams::IsSceneLoading();
    if (inputSkips && !loading) {
        const input::devices::DeviceManager* devices = input::devices::DeviceManager::Instance();
        if (devices && devices->AnyButtonDown()) {
            GoToNextScene();
            // The sound plays only when the change was accepted, so a refused press stays silent.
            if (leaving_) skipAudio.Play();
            return;
        }
    }
    if (!counting_) {
        // Checked until counting starts; a scene change that begins later does not stop the count.
        if (loading) return;
        counting_ = true;
    }
    waited_ += engine::Time::deltaTime();
    if (waited_ >= screenTime) GoToNextScene();
}

void SplashController::GoToNextScene() {
    // Refused while another change is under way: the next frame asks again.
    if (maps::ChangeScene(nextScene, gameObject()->scene())) leaving_ = true;
}

// These three values decide what Update does next, so they represent the screen's progress in the
// state hash.
void SplashController::HashState(engine::StateHasher& hasher) const {
    hasher.AddBool(counting_);
    hasher.AddBool(leaving_);
    hasher.AddFloat(waited_);
}

}  // namespace core::startup
