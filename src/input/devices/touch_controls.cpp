#include "input/devices/touch_controls.h"

#include <algorithm>

#include "engine/input/input_system.h"
#include "engine/object/game_object.h"
#include "engine/services/services.h"
#include "engine/touch/touch_control.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "input/devices/device_manager.h"

namespace input::devices {

SPROUT_REGISTER_COMPONENT(TouchControls, engine::Component)

namespace {
engine::input::ActionSet* GameActions() { return DeviceManager::GetGorbelActions(); }
}  // namespace

void TouchControls::Awake() {
    engine::touch::SetActionSetSource(&GameActions);
    // Now, so the pictures are hooked up before the player sets them on its first frame.
    Register();
    UpdateDrawing();
}

void TouchControls::Update() {
    // Started on its own, the scene may come up before the managers' scene.
    if (!registered_) Register();
    UpdateDrawing();
}

void TouchControls::UpdateDrawing() {
    if (!touched_) {
        if (const auto* in = engine::input::InputSystem::Current()) {
            const engine::input::Touches& touches = in->GetTouches();
            for (int slot = 0; slot < engine::input::Touches::kMaxFingers && !touched_; ++slot) {
                const engine::input::Finger f = touches.Get(slot);
                touched_ = f.down || f.ended;  // a tap may come and go within one frame
            }
        }
    }
    bool touchScreen = false;
    if (auto* services = engine::services::Services::Current()) touchScreen = services->Device().Facts().touchScreen;
    const bool drawn = touchScreen || touched_;
    if (drawn == drawn_) return;
    drawn_ = drawn;
    // A group's alpha hides the drawing and nothing else.
    engine::ui::CanvasGroup* group = GetComponent<engine::ui::CanvasGroup>();
    if (!group) group = gameObject()->AddComponent<engine::ui::CanvasGroup>();
    group->SetAlpha(drawn ? 1.0f : 0.0f);
}

void TouchControls::Register() {
    DeviceManager* dm = DeviceManager::Instance();
    if (!dm) return;
    registered_ = true;
    engine::GameObject* self = gameObject();
    auto& list = dm->touchObjects;
    if (std::none_of(list.begin(), list.end(), [self](const auto& r) { return r.Get() == self; })) list.push_back(self);
    if (engine::ui::Image* img = attackPicture.Get()) dm->touchButtonControlAttack = img;
    if (engine::ui::Image* img = interactPicture.Get()) dm->touchButtonControlInteract = img;
    // The manager's rule, applied at once so the controls never flash up for a frame.
    const bool show = dm->touchStickCountEnable >= 0 && !dm->IsHaveJoystick();
    for (engine::GameObject* child : self->children())
        if (child->activeSelf() != show) child->SetActive(show);
}

void TouchControls::OnDestroy() {
    DeviceManager* dm = DeviceManager::Instance();
    if (!dm || !registered_) return;
    engine::GameObject* self = gameObject();
    auto& list = dm->touchObjects;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [self](const auto& r) { return r.Get() == nullptr || r.Get() == self; }),
               list.end());
    if (dm->touchButtonControlAttack.Get() == attackPicture.Get()) dm->touchButtonControlAttack = nullptr;
    if (dm->touchButtonControlInteract.Get() == interactPicture.Get()) dm->touchButtonControlInteract = nullptr;
}

}  // namespace input::devices
