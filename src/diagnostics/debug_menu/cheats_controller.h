#pragma once
// CheatsController: the function-key cheats of debug mode, placed in the
// gameplay scene. F1 toggles the frame-rate counter, F2 (or both quick-swap
// buttons in one frame, or a four-finger tap) opens or closes the debug popup,
// F3 hides the game interface and makes it ignore input, F4 adds 5 tickets.
// The counter and interface choices are kept in the save ("cheat_fps_active",
// "cheat_canvas_active", written with the next save).
//
// Outside debug mode none of it reacts: the counter stays hidden and the
// interface visible whatever the save holds. Connects the InterfaceVisibility
// seam, so the progress keeps the danger loop quiet while the interface is
// hidden.
#include "core/seams/diagnostics_debug_menu.h"
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"

namespace engine {
class Template;
namespace ui {
class CanvasGroup;
}  // namespace ui
}  // namespace engine

namespace diagnostics::debug_menu {

class DebugPopupController;

class CheatsController : public engine::Component, public core::seams::InterfaceVisibility {
    SPROUT_COMPONENT(CheatsController)
public:
    static constexpr const char* kFpsActiveKey = "cheat_fps_active";
    static constexpr const char* kCanvasActiveKey = "cheat_canvas_active";
    static constexpr int kTicketsCheat = 5;

    // --- settings ---
    engine::Ref<engine::ui::CanvasGroup> fpsCanvasGroup;     // the frame-rate counter
    engine::Ref<engine::ui::CanvasGroup> canvasCanvasGroup;  // the gameplay interface
    const engine::Template* debugPopupPrefab = nullptr;

    // --- state ---
    engine::Ref<DebugPopupController> debugPopupController;  // the open debug popup
    bool fpsActive = false;
    // The interface is shown (false: hidden by F3). One for the whole game.
    static inline bool CanvasActive = true;

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    void InvertFpsActive();
    void InvertCanvasActive();
    // Closes the open debug popup, or opens one when no popup is up.
    void ToggleDebugPopup();
    DebugPopupController* GetDebugPopup() const { return debugPopupController.Get(); }

    bool IsGameInterfaceHidden() const override;

    static void Describe(engine::TypeBuilder<CheatsController>& t);

private:
    bool DebugPopupRequested() const;
    void ApplyVisibility();

    bool hidingInterface_ = false;  // we hide the interface now
    bool savedInteractable_ = true;  // the interface's input settings before we hid it
    bool savedBlocksRaycasts_ = true;
};

}  // namespace diagnostics::debug_menu
