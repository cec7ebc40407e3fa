#pragma once
// Selectable: an interface element the event system can select, navigate
// to, hover and press. Its look follows its state,
//   Disabled (not interactable) > Pressed > Selected > Highlighted > Normal,
// by fading the target graphic's tint to the state's colour-block colour
// × colorMultiplier over fadeDuration seconds of unscaled time.
//
// Game elements derive from it (or from Button) and override the handlers;
// a derived handler should call the base one to keep the look right.
#include <cstdint>

#include "engine/object/field_traits.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/graphic.h"

namespace engine::ui {

struct ColorBlock {
    SPROUT_RECORD(ColorBlock)
public:
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;
    bool operator==(const ColorBlock&) const = default;
    static void Describe(TypeBuilder<ColorBlock>& t);
};

class Selectable;

// How the move input leaves this element. Automatic picks the nearest
// element in the pushed direction; Horizontal and Vertical do the same along
// one axis only; Explicit follows the four links (a missing link stays put).
struct Navigation {
    SPROUT_RECORD(Navigation)
public:
    enum class Mode : std::uint8_t { None, Horizontal, Vertical, Automatic, Explicit };
    Mode mode = Mode::Automatic;
    Ref<Selectable> selectOnUp, selectOnDown, selectOnLeft, selectOnRight;
    static void Describe(TypeBuilder<Navigation>& t);
};

enum class SelectionState : std::uint8_t { Normal, Highlighted, Pressed, Selected, Disabled };
enum class Transition : std::uint8_t { None, ColorTint };

class Selectable : public Component,
                   public PointerEnterHandler,
                   public PointerExitHandler,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public SelectHandler,
                   public DeselectHandler,
                   public MoveHandler {
    SPROUT_COMPONENT(Selectable)
public:
    bool interactable = true;
    Transition transition = Transition::ColorTint;
    Ref<Graphic> targetGraphic;  // default: the graphic on the same object
    ColorBlock colors;
    Navigation navigation;
    bool selectOnPointerEnter = false;  // a pointer entering it selects it

    // Interactable itself and under every canvas group above it.
    bool IsInteractable() const;
    void SetInteractable(bool on) { interactable = on; }
    const ColorBlock& GetColors() const { return colors; }
    void SetColors(const ColorBlock& c) { colors = c; }

    // Makes it the event system's selection.
    void Select();
    bool IsSelected() const { return hasSelection_; }
    bool IsPointerInside() const { return pointerInside_; }
    bool IsPointerDown() const { return pointerDown_; }
    // The state its look shows now.
    SelectionState CurrentState() const;

    // The element the move input reaches from here, or null.
    Selectable* FindSelectableOnLeft();
    Selectable* FindSelectableOnRight();
    Selectable* FindSelectableOnUp();
    Selectable* FindSelectableOnDown();
    Selectable* FindSelectable(Vec2 direction);

    // Shows the pressed look now and the current state again after
    // fadeDuration of unscaled time (what a submit does).
    void ShowSubmitPress();

    // Handlers.
    void OnPointerEnter(const PointerEventData& e) override;
    void OnPointerExit(const PointerEventData& e) override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnMove(MoveDirection direction) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Once a frame from the interface system: the submit look's timer and
    // the look itself (it follows interactable, canvas groups and colours
    // changed by code).
    void UpdateLook(float unscaledDt);

    void HashState(StateHasher& hasher) const override;

    static void Describe(TypeBuilder<Selectable>& t);

    size_t registryIndex = static_cast<size_t>(-1);  // in the interface system's list

protected:
    // Starts the fade to the look of `state` (at once when `instant`).
    void DoStateTransition(SelectionState state, bool instant);

private:
    Color TargetColor(SelectionState state) const;

    bool hasSelection_ = false;
    bool pointerInside_ = false;
    bool pointerDown_ = false;
    float submitPressLeft_ = 0;
    bool shownValid_ = false;
    Color shownTarget_;
    bool retained_ = false;
};

}  // namespace engine::ui

namespace engine {
template <>
struct EnumNames<ui::Navigation::Mode> {
    static constexpr std::array names{"None", "Horizontal", "Vertical", "Automatic", "Explicit"};
};
template <>
struct EnumNames<ui::Transition> {
    static constexpr std::array names{"None", "ColorTint"};
};
}  // namespace engine
