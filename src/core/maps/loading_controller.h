#pragma once
// LoadingController: the loading scene's state machine. It closes the cover,
// unloads the old scene, releases unused assets, holds, loads the target
// scene, opens the cover and removes its own scene. The cover itself is the
// loading interface (LoadingUIController), reached through the three event
// lists, which the scene binds to its Close(false), Close(true) and Open().
#include <array>
#include <string>

#include "core/base/loading_screen_type.h"
#include "engine/object/event_list.h"
#include "engine/object/field_traits.h"
#include "engine/scene/scene.h"

namespace core::maps {

enum class LoadingStateType : int {
    Waiting = 0, Close = 1, Closing = 2, Unload = 3, Unloading = 4, UnloadAssets = 5, UnloadingAssets = 6,
    Hold = 7, Load = 8, Loading = 9, Open = 10, Opening = 11, Done = 12, Deleting = 13
};

class LoadingController : public engine::Component {
    SPROUT_COMPONENT(LoadingController)
public:
    engine::EventList closeEvents;
    engine::EventList closeInstantEvents;
    engine::EventList openEvents;

    engine::AsyncOperationPtr asyncOperation;
    std::string targetScene;
    int pastScene = 0;     // scene handle; 0 = none
    int loadingScene = 0;  // this controller's own scene
    LoadingStateType state = LoadingStateType::Waiting;
    base::LoadingScreenType screenType = base::LoadingScreenType::Fade;
    bool showLoadingSpinner = false;
    float holdTimer = 0;

    void Awake() override;
    void Start() override;
    void Update() override;

    // With a scene to unload: only while Waiting; goes to Close.
    void LoadScene(const std::string& sceneToLoad, engine::Scene* sceneToUnload, base::LoadingScreenType type,
                   bool spinner);
    // Without: covers at once and loads (no unload, no hold).
    void LoadScene(const std::string& sceneToLoad, base::LoadingScreenType type, bool spinner);
    void Closed(float holdTime);
    void Opened();
    base::LoadingScreenType GetLoadingScreenType() const { return screenType; }
    bool GetSpinner() const { return showLoadingSpinner; }
    LoadingStateType GetState() const { return state; }

    void HashState(engine::StateHasher& hasher) const override;
    static void Describe(engine::TypeBuilder<LoadingController>& t);

private:
    void Connect();
    bool connected_ = false;
};

}  // namespace core::maps

template <>
struct engine::EnumNames<core::maps::LoadingStateType> {
    static constexpr std::array names{"Waiting", "Close", "Closing", "Unload", "Unloading", "UnloadAssets",
                                      "UnloadingAssets", "Hold", "Load", "Loading", "Open", "Opening", "Done",
                                      "Deleting"};
};
