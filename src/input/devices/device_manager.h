#pragma once
// The game's input: every question gameplay and menus ask about the player's
// input goes through the two managers here, never to the devices directly.
//
//   DeviceManager  owns the action set GorbelActions (keys, on-screen touch
//                  controls and gamepads), the player's key rebindings, the
//                  gamepad button style shown in prompts and the visibility
//                  of the touch controls.
//   DeviceManager2 is the joystick layer (device_manager2.h): an action map
//                  over gamepads and joysticks, and whether one is connected
//                  at all. While one is, every gameplay question is answered
//                  from it.
//
// Typical calls (each manager may be absent in a bare test scene; check
// Instance() first):
//
//   auto* dm = input::DeviceManager::Instance();
//   dm->GetInteractAction();    // interact pressed this frame
//   dm->Move();                 // movement vector, length <= 1, x right, y up
//   dm->Aim();                  // aim stick (zero without a pad)
//   dm->IsHaveJoystick();       // a gamepad or joystick is connected
//   dm->GetLastInputType();     // keyboard/mouse, controller or touch
//
// "Pressed this frame" holds for exactly one rendered frame, whatever the time
// scale (the devices update once per rendered frame, before any Update).
#include <memory>
#include <string>
#include <vector>

#include "core/base/singleton.h"
#include "engine/base/math.h"
#include "engine/input/action_map.h"
#include "engine/input/action_set.h"
#include "engine/object/event.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"

namespace engine {
class GameObject;
namespace render {
struct Sprite;
}
namespace ui {
class Image;
}
}  // namespace engine

namespace input::devices {

using engine::input::InputKind;

// The buttons prompts name (numbering is stored in scene data).
enum class DeviceInput : int { Interact = 0, Use = 1, Swap = 2, LeftSwap = 3, RightSwap = 4 };

// The pictures of one family of gamepads' buttons, for prompts.
struct GamepadStyle {
    SPROUT_RECORD(GamepadStyle)
public:
    std::string Name;  // shown in the options selector
    const engine::render::Sprite* InteractIcon = nullptr;
    const engine::render::Sprite* UseIcon = nullptr;
    const engine::render::Sprite* SwapIcon = nullptr;
    const engine::render::Sprite* LeftSwapIcon = nullptr;
    const engine::render::Sprite* RightSwapIcon = nullptr;
    static void Describe(engine::TypeBuilder<GamepadStyle>& t);
};

// The game's action set. Actions are created in this order with these names;
// the default bindings are added by AddDefaultBindings.
class GorbelActions : public engine::input::ActionSet {
public:
    using Action = engine::input::Action;
    using TwoAxisAction = engine::input::TwoAxisAction;

    explicit GorbelActions(engine::input::InputSystem& input);

    Action& MoveLeft;   // "Move Left"
    Action& MoveRight;  // "Move Right"
    Action& MoveUp;     // "Move Up"
    Action& MoveDown;   // "Move Down"
    TwoAxisAction& Move;
    Action& AimLeft;   // "Aim Left"
    Action& AimRight;  // "Aim Right"
    Action& AimUp;     // "Aim Up"
    Action& AimDown;   // "Aim Down"
    TwoAxisAction& Aim;
    Action& Interact;        // "Interact"
    Action& Use;             // "Use"
    Action& Swap;            // "Swap"
    Action& QuickSwapLeft;   // "Quick Swap Left"
    Action& QuickSwapRight;  // "Quick Swap Right"
    Action& Start;           // "Start"
    Action& Cancel;          // "Cancel"

    // Keys first, then pad controls, action by action. On the Nintendo Switch
    // the bottom and right face buttons trade places for Interact and Use.
    void AddDefaultBindings(bool onSwitch);
};

class DeviceManager : public core::base::Singleton<DeviceManager> {
    SPROUT_COMPONENT(DeviceManager)
public:
    static constexpr const char* kBindingsKey = "device_bindings";
    static constexpr const char* kStyleKey = "device_style";

    // ---- scene data
    std::vector<engine::Ref<engine::GameObject>> touchObjects;  // their direct children are the touch controls
    engine::Ref<engine::ui::Image> touchButtonControlAttack;    // the use-item touch button's picture
    engine::Ref<engine::ui::Image> touchButtonControlInteract;  // the interact touch button's picture
    std::vector<GamepadStyle> styles;
    GamepadStyle switchStyle;  // on the Switch, and whenever the chosen index is outside styles
    int xboxStyleIndex = 0;
    engine::Ref<engine::GameObject> inputLibraryObject;
    int currentStyle = 0;
    // Show (+1) and hide (-1) requests; the controls show at >= 0. Starts at -1.
    int touchStickCountEnable = 0;
    bool oldViewTouchStick = false;

    // Raised when the last input type changes (keyboard, touch, controller)
    // and when the gamepad style changes.
    engine::Event<> OnChangedInputDevice;

    // The action set; null while no DeviceManager exists (or no input system runs).
    static GorbelActions* GetGorbelActions() { return gorbelActions_.get(); }

    // ---- gameplay questions
    // Zero when no joystick and the touch controls are hidden; the joystick
    // layer's Move with one; else GorbelActions.Move.
    engine::Vec2 Move() const;
    // The joystick layer's Aim stick; zero without a pad.
    engine::Vec2 Aim() const;
    bool GetInteractAction() const;  // pressed this frame
    bool GetUseAction() const;
    bool GetSwapAction() const;
    // Quick swap left/right: the joystick layer's "LeftSwap"/"RightSwap" with a
    // joystick, else the action set's QuickSwapLeft/Right (keys A and S);
    // false when no joystick and the touch controls are hidden.
    bool GetQuickSwapLeftAction() const;
    bool GetQuickSwapRightAction() const;
    // Start (pause): the joystick layer's "Start", or the action set's Start.
    bool GetStartAction() const;
    // Cancel (Escape by default) pressed this frame on the action set.
    bool GetCancelAction() const;
    // The action set's Use reported a held repeat this frame (not the press).
    bool GetUseHeldRepeat() const;
    bool IsHaveJoystick() const;
    // The primary mouse button, or interact, use, swap, back, LeftSwap or RightSwap, this frame.
    bool AnyButtonDown() const;
    // "Start" or "Interaction" on the joystick layer, or Escape, this frame.
    bool BackButtonDown() const;
    // A touch began this frame while exactly `count` touches are on the screen.
    bool IsTap(int count) const;
    // The last action input came from a pad (or this is a console) and a joystick is connected.
    bool UsingController() const;
    // What last drove an action: keyboard/mouse, controller or touch (None
    // before any input; then the device kind the input system saw last).
    InputKind GetLastInputType() const;
    bool IsUsingTouch() const { return GetLastInputType() == InputKind::Touch; }
    bool IsUsingKeyboard() const { return GetLastInputType() == InputKind::KeyboardMouse; }

    // Consoles: this build never runs on one.
    static bool GetPlayingOnConsole() { return false; }
    static bool IsNintendoSwitch() { return false; }
    static bool IsXboxOne() { return false; }
    static bool IsPlayStation4() { return false; }

    // ---- prompts and bindings
    // The key name of the first key bound to the prompt's action ("Z",
    // "LeftArrow"); "" when it has none.
    std::string GetInput(DeviceInput deviceInput) const;
    // The current style's icon for the prompt; null for other values.
    const engine::render::Sprite* GetInputIcon(DeviceInput deviceInput) const;
    // The name of the action's first key, "" when it has none.
    static std::string GetBindingAsString(const engine::input::Action& action);

    const GamepadStyle& GetCurrentGamepadStyle() const;
    void SetCurrentGamepadStyleIndex(int index);
    int GetCurrentGamepadStyleIndex() const { return currentStyle; }
    std::vector<std::string> GetGamepadStyleNames() const;

    void SaveBindings();
    void LoadBindings();
    void ResetBindings();

    // ---- touch controls
    void SetViewTouchStick(bool enable);
    bool GetViewTouchStick() const { return oldViewTouchStick; }
    void SetImageTouchButtonControlAttack(const engine::render::Sprite* sprite);
    void SetImageTouchButtonControlInteract(const engine::render::Sprite* sprite);
    void SetInputLibraryActive(bool enable);
    // Requested when the player is hurt and when a title button is selected;
    // the game does not vibrate.
    void Vibration(int power, float time) {
        (void)power;
        (void)time;
    }

    // The debug panel raises this with true when it opens and false when it
    // closes; the touch controls hide meanwhile.
    static engine::Event<bool>& DebugPanelVisibility() {
        static engine::Event<bool> e;
        return e;
    }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    static void Describe(engine::TypeBuilder<DeviceManager>& t);

private:
    void ApplyTouchVisibility();
    void ApplyTouchVisibility(bool show);
    bool TouchHidden() const { return touchStickCountEnable < 0; }
    bool FlipConfirm() const;
    void ApplyConfirmFlipToMenus();

    // The devices the action set reads (null once the input system is gone).
    static engine::input::InputSystem* Devices() { return gorbelActions_ ? gorbelActions_->Input() : nullptr; }

    static inline std::unique_ptr<GorbelActions> gorbelActions_;
    engine::input::Listeners<InputKind>::Handle lastTypeHandle_ = 0;
    engine::input::Listeners<const engine::input::DeviceChange&>::Handle deviceHandle_ = 0;
    engine::ListenerToken debugPanelToken_ = 0;
    bool menusFlipped_ = false;
};

}  // namespace input::devices
