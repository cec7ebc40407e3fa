#pragma once
// PopupBase: the base of every modal popup. The spawner connects it to itself
// and to the event system its controls are selected with, each time it is
// shown. While a popup is enabled the on-screen touch sticks are hidden
// (the device manager counts the requests, so nested popups keep them hidden
// until the last one goes).
//
// A popup that ends by being destroyed instead of through
// GameManager::LosePopup tells its spawner from OnDestroy, so the spawner never
// points at a freed popup and the game's time stop is lifted.
#include <functional>

#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"

namespace engine::ui {
class EventSystem;
}

namespace core::popups {

class PopupSpawnerController;

class PopupBase : public engine::Component {
    SPROUT_COMPONENT(PopupBase)
public:
    engine::Ref<PopupSpawnerController> popupSpawnerController;
    engine::Ref<engine::ui::EventSystem> eventSystem;

    void Connect(PopupSpawnerController* spawner, engine::ui::EventSystem* events);
    engine::ui::EventSystem* GetEventSystem() const;
    PopupSpawnerController* GetSpawner() const;

    // The two button callbacks of the spawn call; message popups take them,
    // others ignore them.
    virtual void SetButtonCallbacks(std::function<void()> callbackButton1, std::function<void()> callbackButton2) {
        (void)callbackButton1;
        (void)callbackButton2;
    }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Describe(engine::TypeBuilder<PopupBase>& t);

private:
    bool hidingSticks_ = false;  // a hide request of ours is outstanding
};

}  // namespace core::popups
