/*
 * Answers the game's input questions from one of two sources: the joystick layer while a pad is
 * connected, otherwise the shared action set, which mostly falls silent while the touch controls
 * are requested hidden. Awake builds that set, adds default bindings and then lays stored
 * rebindings over them, so the order matters. Update keeps touch control visibility and the menus'
 * confirm and back buttons in step with the connected devices and the options. The action set is
 * static and belongs to the registered instance, which is why the lifecycle methods of a duplicate
 * return early. OnDestroy undoes the changes made to the input system before releasing the set.
 */
#include "input/devices/device_manager.h"

#include <string_view>
#include <utility>

#include "diagnostics/logging/debug_plus.h"
#include "engine/base/log.h"
#include "engine/input/input_system.h"
#include "engine/object/game_object.h"
#include "engine/prefs/prefs.h"
#include "engine/render/sprite.h"
#include "engine/tween/tween.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "input/devices/device_manager2.h"
#include "ui/options/options_manager.h"

namespace input::devices {

SPROUT_REGISTER_RECORD(GamepadStyle)
SPROUT_REGISTER_COMPONENT(DeviceManager, engine::Component)

using diagnostics::logging::DebugPlus;
using diagnostics::logging::LogTypeGame;
using engine::Prefs;
using engine::Vec2;
using engine::input::Binding;
using engine::input::Key;
using engine::input::PadButton;
using engine::input::PadStick;
using engine::input::StickDirection;

void GamepadStyle::Describe(engine::TypeBuilder<GamepadStyle>& t) {
    t.Field("Name", &GamepadStyle::Name)
        .Field("InteractIcon", &GamepadStyle::InteractIcon)
        .Field("UseIcon", &GamepadStyle::UseIcon)
        .Field("SwapIcon", &GamepadStyle::SwapIcon)
        .Field("LeftSwapIcon", &GamepadStyle::LeftSwapIcon)
        .Field("RightSwapIcon", &GamepadStyle::RightSwapIcon);
}

// ---- GorbelActions

GorbelActions::GorbelActions(engine::input::InputSystem& input)
    : ActionSet(input),
      MoveLeft(CreateAction("Move Left")),
      MoveRight(CreateAction("Move Right")),
      MoveUp(CreateAction("Move Up")),
      MoveDown(CreateAction("Move Down")),
      Move(CreateTwoAxisAction(MoveLeft, MoveRight, MoveDown, MoveUp)),
      AimLeft(CreateAction("Aim Left")),
      AimRight(CreateAction("Aim Right")),
      AimUp(CreateAction("Aim Up")),
      AimDown(CreateAction("Aim Down")),
      Aim(CreateTwoAxisAction(AimLeft, AimRight, AimDown, AimUp)),
      Interact(CreateAction("Interact")),
      Use(CreateAction("Use")),
      Swap(CreateAction("Swap")),
      QuickSwapLeft(CreateAction("Quick Swap Left")),
      QuickSwapRight(CreateAction("Quick Swap Right")),
      Start(CreateAction("Start")),
      Cancel(CreateAction("Cancel")) {}

void GorbelActions::AddDefaultBindings(bool onSwitch) {
    // One action's defaults. Key has a None value to mean "no key", but the stick and button
    // columns are filled with {} when unused, which may equal a real control, so the two flags
    // decide whether those columns count.
    struct Row {
        Action* action;
        Key key;
        bool hasStick;
        PadStick stick;
        StickDirection dir;
        bool hasButton;
        PadButton button;
    };
    // With onSwitch false, Interact is on A and Use on B; with it true, Interact is on B and Use
    // on A. The keyboard keys Z and X stay the same either way.
    const PadButton interactButton = onSwitch ? PadButton::B : PadButton::A;
    const PadButton useButton = onSwitch ? PadButton::A : PadButton::B;
    const Row rows[] = {
        {&MoveLeft, Key::LeftArrow, true, PadStick::Left, StickDirection::Left, true, PadButton::DpadLeft},
        {&MoveRight, Key::RightArrow, true, PadStick::Left, StickDirection::Right, true, PadButton::DpadRight},
        {&MoveUp, Key::UpArrow, true, PadStick::Left, StickDirection::Up, true, PadButton::DpadUp},
        {&MoveDown, Key::DownArrow, true, PadStick::Left, StickDirection::Down, true, PadButton::DpadDown},
        {&AimLeft, Key::None, true, PadStick::Right, StickDirection::Left, false, {}},
        {&AimRight, Key::None, true, PadStick::Right, StickDirection::Right, false, {}},
        {&AimUp, Key::None, true, PadStick::Right, StickDirection::Up, false, {}},
        {&AimDown, Key::None, true, PadStick::Right, StickDirection::Down, false, {}},
        {&Interact, Key::Z, false, {}, {}, true, interactButton},
        {&Use, Key::X, false, {}, {}, true, useButton},
        {&Swap, Key::C, false, {}, {}, true, PadButton::X},
        {&QuickSwapLeft, Key::A, false, {}, {}, true, PadButton::LeftShoulder},
        {&QuickSwapRight, Key::S, false, {}, {}, true, PadButton::RightShoulder},
        {&Start, Key::Return, false, {}, {}, true, PadButton::Start},
        {&Cancel, Key::Escape, false, {}, {}, false, {}},
    };
    // A row yields up to three bindings. MoveLeft gets the left arrow, the left stick pushed left
    // and the d-pad's left; AimLeft gets the right stick alone, and Cancel gets Escape alone.
    for (const Row& r : rows) {
        if (r.key != Key::None) r.action->AddDefaultBinding(Binding::FromKey(r.key));
        if (r.hasStick) r.action->AddDefaultBinding(Binding::FromStick(r.stick, r.dir));
        if (r.hasButton) r.action->AddDefaultBinding(Binding::FromPadButton(r.button));
    }
}

// ---- DeviceManager

void DeviceManager::Describe(engine::TypeBuilder<DeviceManager>& t) {
    // touchStickCountEnable is described here, so its starting value can come from data.
    // oldViewTouchStick is left out because ApplyTouchVisibility works it out again on each call.
    t.Field("touchObjects", &DeviceManager::touchObjects)
        .Field("touchButtonControlAttack", &DeviceManager::touchButtonControlAttack)
        .Field("touchButtonControlInteract", &DeviceManager::touchButtonControlInteract)
        .Field("styles", &DeviceManager::styles)
        .Field("switchStyle", &DeviceManager::switchStyle)
        .Field("xboxStyleIndex", &DeviceManager::xboxStyleIndex)
        .Field("inputLibraryObject", &DeviceManager::inputLibraryObject)
        .Field("currentStyle", &DeviceManager::currentStyle)
        .Field("touchStickCountEnable", &DeviceManager::touchStickCountEnable)
        .Method("SetViewTouchStick", &DeviceManager::SetViewTouchStick)
        .Method("SetCurrentGamepadStyleIndex", &DeviceManager::SetCurrentGamepadStyleIndex)
        .Method("SaveBindings", &DeviceManager::SaveBindings)
        .Method("LoadBindings", &DeviceManager::LoadBindings)
        .Method("ResetBindings", &DeviceManager::ResetBindings)
        .Method("SetInputLibraryActive", &DeviceManager::SetInputLibraryActive);
}

// A duplicate stops at the first line and so cannot reset the action set that the registered
// instance is using. Without an input system the set stays null, and the methods below test for
// that before reading it.
void DeviceManager::Awake() {
    if (!RegisterSingleton()) return;
    engine::input::InputSystem* input = engine::input::InputSystem::Current();
    gorbelActions_.reset();
    if (!input) {
        engine::log::Warning("DeviceManager: no input system runs; every input question answers no");
    } else {
        gorbelActions_ = std::make_unique<GorbelActions>(*input);
        // Defaults must be in place before LoadBindings runs below: when no bindings are stored it
        // returns at once, and these are the ones the player gets.
        gorbelActions_->AddDefaultBindings(IsNintendoSwitch());
        // This listener and the next capture this, so their handles are kept for OnDestroy to
        // remove them by.
        lastTypeHandle_ = gorbelActions_->OnLastInputTypeChanged.Add([this](InputKind) { OnChangedInputDevice.Invoke(); });
        deviceHandle_ = input->OnDeviceChanged.Add([this](const engine::input::DeviceChange&) { ApplyTouchVisibility(); });
    }
    LoadBindings();
    // When the stored index equals the currentStyle already set, this does nothing; otherwise it
    // also raises OnChangedInputDevice during Awake.
    SetCurrentGamepadStyleIndex(Prefs::GetInt(kStyleKey, 0));
    // The sense is inverted: the panel opening (true) counts as one hide request and its closing
    // (false) takes that request back.
    debugPanelToken_ = DebugPanelVisibility().Add([this](bool shown) { SetViewTouchStick(!shown); }, this);
}

// Makes the first hide request. From the default count of 0 this gives -1, so the controls stay
// hidden until someone calls SetViewTouchStick(true).
void DeviceManager::Start() {
    if (!IsTheInstance()) return;
    SetViewTouchStick(false);
}

void DeviceManager::Update() {
    if (!IsTheInstance()) return;
    // Pressing B writes the name of the currently selected interface object to the log, or NULL
    // when nothing is selected or there is no event system.
    if (Devices() && Devices()->GetKeyDown(Key::B)) {
        auto* events = engine::ui::EventSystem::Current();
        engine::GameObject* selected = events ? events->currentSelectedGameObject() : nullptr;
        DebugPlus::Log("ActiveButton:" + (selected ? selected->name() : std::string("NULL")), LogTypeGame::Gameplay);
    }
    // Applied every frame as well as on device changes, so touch controls that were switched on or
    // off elsewhere are brought back in line.
    ApplyTouchVisibility();
    ApplyConfirmFlipToMenus();
}

// Swapping twice restores the original, so the swap must happen once per change of the option and
// not once per frame; menusFlipped_ remembers which state the menus are in. With no input system
// nothing is recorded, so a later frame tries again.
void DeviceManager::ApplyConfirmFlipToMenus() {
    engine::input::InputSystem* in = Devices();
    const bool flipped = FlipConfirm();
    if (!in || flipped == menusFlipped_) return;
    // The menus' confirm and back buttons trade places along with the gameplay ones.
    menusFlipped_ = flipped;
    engine::input::UiInputConfig& ui = in->UiConfig();
    std::swap(ui.submitButtons, ui.cancelButtons);
}

// The action set must go last: Devices() reaches the input system through it, and both the swap
// back and the listener removal need that path.
void DeviceManager::OnDestroy() {
    if (!IsTheInstance()) return;
    DebugPanelVisibility().Remove(debugPanelToken_);
    if (gorbelActions_) {
        // The menu configuration belongs to the input system, which can outlive this component.
        // Left swapped, it would be swapped the wrong way by a new manager, whose menusFlipped_
        // starts false.
        if (menusFlipped_ && Devices()) {
            engine::input::UiInputConfig& ui = Devices()->UiConfig();
            std::swap(ui.submitButtons, ui.cancelButtons);
        }
        gorbelActions_->OnLastInputTypeChanged.Remove(lastTypeHandle_);
        // The input system may already be gone (its clients were detached then).
        if (engine::input::InputSystem* in = gorbelActions_->Input()) in->OnDeviceChanged.Remove(deviceHandle_);
    }
    gorbelActions_.reset();
}

// Without an options manager the buttons count as not flipped.
bool DeviceManager::FlipConfirm() const {
    const auto* options = ui::options::OptionsManager::Instance();
    return options && options->GetConfirmBackFlipped() == 1;
}

bool DeviceManager::IsHaveJoystick() const {
    const DeviceManager2* dm2 = DeviceManager2::Instance();
    return dm2 && dm2->IsHaveJoystick();
}

// A connected joystick is asked first and ignores the hide count, so it still moves the player
// while the touch controls are hidden. Without one, a negative count silences the whole action
// set, keyboard included.
Vec2 DeviceManager::Move() const {
    const DeviceManager2* dm2 = DeviceManager2::Instance();
    if (dm2 && dm2->IsHaveJoystick()) return dm2->Move().Value();
    if (TouchHidden() || !gorbelActions_) return {};
    return gorbelActions_->Move.Value();
}

Vec2 DeviceManager::Aim() const {
    const DeviceManager2* dm2 = DeviceManager2::Instance();
    return dm2 ? dm2->Aim().Value() : Vec2{};
}

// The confirm flip is applied to the joystick layer alone. On the action set Interact stays
// Interact, so a keyboard player's keys do not trade places with the option.
bool DeviceManager::GetInteractAction() const {
    const DeviceManager2* dm2 = DeviceManager2::Instance();
    if (dm2 && dm2->IsHaveJoystick())
        return FlipConfirm() ? dm2->UseButton().WasPressed() : dm2->InteractButton().WasPressed();
    if (TouchHidden() || !gorbelActions_) return false;
    return gorbelActions_->Interact.WasPressed();
}

// Mirror of GetInteractAction: with the flip on, the two joystick buttons are exchanged in both
// methods, so one press never answers both questions.
bool DeviceManager::GetUseAction() const {
    const DeviceManager2* dm2 = DeviceManager2::Instance();
    if (dm2 && dm2->IsHaveJoystick())
        return FlipConfirm() ? dm2->InteractButton().WasPressed() : dm2->UseButton().WasPressed();
    if (TouchHidden() || !gorbelActions_) return false;
    return gorbelActions_->Use.WasPressed();
}

bool DeviceManager::GetSwapAction() const {
    const DeviceManager2* dm2 = DeviceManager2::Instance();
    if (dm2 && dm2->IsHaveJoystick()) return dm2->SwapButton().WasPressed();
    if (TouchHidden() || !gorbelActions_) return false;
    return gorbelActions_->Swap.WasPressed();
}

bool DeviceManager::GetQuickSwapLeftAction() const {
    const DeviceManager2* dm2 = DeviceManager2::Instance();
    if (dm2 && dm2->IsHaveJoystick()) return dm2->LeftSwapButton().WasPressed();
    if (TouchHidden() || !gorbelActions_) return false;
    return gorbelActions_->QuickSwapLeft.WasPressed();
}

bool DeviceManager::GetQuickSwapRightAction() const {
    const DeviceManager2* dm2 = DeviceManager2::Instance();
    if (dm2 && dm2->IsHaveJoystick()) return dm2->RightSwapButton().WasPressed();
    if (TouchHidden() || !gorbelActions_) return false;
    return gorbelActions_->QuickSwapRight.WasPressed();
}

// Neither the hide count nor IsHaveJoystick is consulted, so pausing works while the touch
// controls are hidden, and the action set's Start still counts with a pad connected.
bool DeviceManager::GetStartAction() const {
    const DeviceManager2* dm2 = DeviceManager2::Instance();
    if (dm2 && dm2->StartButton().WasPressed()) return true;
    return gorbelActions_ && gorbelActions_->Start.WasPressed();
}

bool DeviceManager::GetCancelAction() const { return gorbelActions_ && gorbelActions_->Cancel.WasPressed(); }

bool DeviceManager::GetUseHeldRepeat() const { return gorbelActions_ && gorbelActions_->Use.WasRepeated(); }

bool DeviceManager::BackButtonDown() const {
    const DeviceManager2* dm2 = DeviceManager2::Instance();
    if (dm2 && (dm2->StartButton().WasPressed() || dm2->InteractButton().WasPressed())) return true;
    return Devices() && Devices()->GetKeyDown(Key::Escape);
}

bool DeviceManager::AnyButtonDown() const {
    if (Devices() && Devices()->GetMouseButtonDown(engine::input::MouseButton::Left)) return true;
    // Interact, use and swap go through the gated questions, so with no pad and the touch controls
    // hidden they add nothing here.
    if (GetInteractAction() || GetUseAction() || GetSwapAction() || BackButtonDown()) return true;
    const DeviceManager2* dm2 = DeviceManager2::Instance();
    if (dm2 && (dm2->LeftSwapButton().WasPressed() || dm2->RightSwapButton().WasPressed())) return true;
    // The gameplay questions answer no while the touch controls are hidden,
    // which every popup does; a keyboard player must still be able to move a
    // popup on, so without a pad the keys are asked directly.
    if (IsHaveJoystick() || !gorbelActions_) return false;
    // For example, with a hide count of -1 and no pad, pressing Z makes GetInteractAction answer
    // false, yet Interact.WasPressed() is true here and the popup moves on.
    const GorbelActions& a = *gorbelActions_;
    return a.Interact.WasPressed() || a.Use.WasPressed() || a.Swap.WasPressed() || a.QuickSwapLeft.WasPressed() ||
           a.QuickSwapRight.WasPressed();
}

bool DeviceManager::IsTap(int count) const { return Devices() && Devices()->IsTap(count); }

// The joystick test matters after a pad is unplugged: the last input type may still say
// Controller, but the answer becomes false at once.
bool DeviceManager::UsingController() const {
    const bool fromPad = gorbelActions_ && gorbelActions_->LastInputType() == InputKind::Controller;
    return (fromPad || GetPlayingOnConsole()) && IsHaveJoystick();
}

// The action set's answer wins while it has one. InputKind::None there means no action has been
// driven yet, so the input system's last device kind stands in, and None is returned when there is
// no input system either.
InputKind DeviceManager::GetLastInputType() const {
    if (gorbelActions_ && gorbelActions_->LastInputType() != InputKind::None) return gorbelActions_->LastInputType();
    return Devices() ? Devices()->LastDeviceKind() : InputKind::None;
}

// ---- prompts and bindings

std::string DeviceManager::GetBindingAsString(const engine::input::Action& action) {
    // An action may have no key at all, as the four aim directions do by default, so the result is
    // tested before it is read.
    auto key = action.FirstKey();
    return key ? std::string(engine::input::KeyName(*key)) : std::string();
}

std::string DeviceManager::GetInput(DeviceInput deviceInput) const {
    if (!gorbelActions_) return {};
    const bool flipped = FlipConfirm();
    const GorbelActions& a = *gorbelActions_;
    switch (deviceInput) {
        case DeviceInput::Interact: return GetBindingAsString(flipped ? a.Interact : a.Use);
        case DeviceInput::Use: return GetBindingAsString(flipped ? a.Use : a.Interact);
        case DeviceInput::Swap: return GetBindingAsString(a.Swap);
        case DeviceInput::LeftSwap: return GetBindingAsString(a.QuickSwapLeft);
        case DeviceInput::RightSwap: return GetBindingAsString(a.QuickSwapRight);
    }
    // Reached for a number outside the enum, which is possible because prompt values come from
    // scene data.
    return {};
}

const engine::render::Sprite* DeviceManager::GetInputIcon(DeviceInput deviceInput) const {
    const GamepadStyle& s = GetCurrentGamepadStyle();
    const bool flipped = FlipConfirm();
    switch (deviceInput) {
        case DeviceInput::Interact: return flipped ? s.InteractIcon : s.UseIcon;
        case DeviceInput::Use: return flipped ? s.UseIcon : s.InteractIcon;
        case DeviceInput::Swap: return s.SwapIcon;
        case DeviceInput::LeftSwap: return s.LeftSwapIcon;
        case DeviceInput::RightSwap: return s.RightSwapIcon;
    }
    return nullptr;
}

// Never fails: an index outside styles ends at switchStyle. With three styles, an index of 2 picks
// the last one, while 3 or -1 falls through. The size is cast to int so that negative indices
// compare correctly.
const GamepadStyle& DeviceManager::GetCurrentGamepadStyle() const {
    if (IsNintendoSwitch()) return switchStyle;
    if (IsXboxOne() && xboxStyleIndex >= 0 && xboxStyleIndex < static_cast<int>(styles.size()))
        return styles[static_cast<size_t>(xboxStyleIndex)];
    if (currentStyle >= 0 && currentStyle < static_cast<int>(styles.size())) return styles[static_cast<size_t>(currentStyle)];
    return switchStyle;
}

// The index is stored without a range check, since GetCurrentGamepadStyle copes with bad ones. The
// field and the preference are set before the event is raised, so listeners that ask for the style
// see the new one.
void DeviceManager::SetCurrentGamepadStyleIndex(int index) {
    if (index == currentStyle) return;
    currentStyle = index;
    Prefs::SetInt(kStyleKey, index);
    OnChangedInputDevice.Invoke();
}

std::vector<std::string> DeviceManager::GetGamepadStyleNames() const {
    std::vector<std::string> names;
    names.reserve(styles.size());
    for (const GamepadStyle& s : styles) names.push_back(s.Name);
    return names;
}

void DeviceManager::SaveBindings() {
    if (!gorbelActions_) return;
    Prefs::SetString(kBindingsKey, gorbelActions_->SaveBindings());
}

void DeviceManager::LoadBindings() {
    if (!gorbelActions_ || !Prefs::HasKey(kBindingsKey)) return;
    const std::string text = Prefs::GetString(kBindingsKey);
    engine::input::BindingsLoadResult r = gorbelActions_->LoadBindings(text);
    // Warnings are logged whether or not the load succeeded; only a result that is not ok discards
    // the stored bindings.
    for (const std::string& w : r.warnings) engine::log::Warning("DeviceManager: stored key bindings: " + w);
    if (!r.ok) {
        // A damaged preference must not leave the player with no keys: the
        // defaults stay, and the bad text is replaced so this is logged once.
        engine::log::Warning("DeviceManager: the stored key bindings cannot be read (line " + std::to_string(r.line) +
                             ": " + r.error + "); the default bindings are used");
        gorbelActions_->ResetBindings();
        SaveBindings();
    }
}

// Saving straight away matters: otherwise the old rebindings would still be stored and the next
// Awake would load them again.
void DeviceManager::ResetBindings() {
    if (!gorbelActions_) return;
    gorbelActions_->ResetBindings();
    SaveBindings();
}

// ---- touch controls

void DeviceManager::SetViewTouchStick(bool enable) {
    // Requests are counted, so callers must pair them. From -1, a show gives 0 and the controls
    // appear; the debug panel opening gives -1 and hides them; its closing gives 0 again. Two
    // hides need two shows.
    touchStickCountEnable += enable ? 1 : -1;
    DebugPlus::Log("Set View Touch stick count:" + std::to_string(touchStickCountEnable), LogTypeGame::All);
    ApplyTouchVisibility();
}

// A connected joystick hides the controls without touching the count, so unplugging it brings them
// back if the count still allows it.
void DeviceManager::ApplyTouchVisibility() { ApplyTouchVisibility(touchStickCountEnable >= 0 && !IsHaveJoystick()); }

void DeviceManager::ApplyTouchVisibility(bool show) {
    oldViewTouchStick = show;
    for (const auto& ref : touchObjects) {
        engine::GameObject* root = ref.Get();
        if (!root) continue;
        // Only the direct children are switched; the root objects keep their own state. Testing
        // activeSelf first avoids a SetActive call on every child in every frame.
        for (engine::GameObject* child : root->children())
            if (child->activeSelf() != show) child->SetActive(show);
    }
}

void DeviceManager::SetImageTouchButtonControlAttack(const engine::render::Sprite* sprite) {
    // A null sprite is passed on as an empty name, not ignored.
    if (engine::ui::Image* image = touchButtonControlAttack.Get()) image->SetSprite(sprite ? sprite->name : std::string());
}

void DeviceManager::SetImageTouchButtonControlInteract(const engine::render::Sprite* sprite) {
    engine::ui::Image* image = touchButtonControlInteract.Get();
    if (!image) return;
    image->SetSprite(sprite ? sprite->name : std::string());
    engine::Transform& t = image->gameObject()->transform();
    // Ends any tween still running on this transform, so that quick successive picture changes do
    // not leave two of them turning it at once.
    engine::tween::Kill(t);
    // A shake draws the eye to the new action, then the picture settles upright.
    // It turns about the axis facing the player only (the interface is flat),
    // on real time so it also plays while the game is paused.
    using engine::tween::Tween;
    Tween::ShakeRotation(t, 1.0f, {0, 0, 90}, 10, 90, false, true)
        .SetUpdate(engine::tween::Unscaled)
        .OnComplete([&t] { Tween::LocalRotate(t, {0, 0, 0}, 0.2f).SetUpdate(engine::tween::Unscaled); });
}

// Switches the scene object and the action set together, and either may be missing. The joystick
// layer is not touched, so questions answered from it are unaffected by this call.
void DeviceManager::SetInputLibraryActive(bool enable) {
    if (engine::GameObject* go = inputLibraryObject.Get()) go->SetActive(enable);
    if (gorbelActions_) gorbelActions_->SetEnabled(enable);
}

}  // namespace input::devices
