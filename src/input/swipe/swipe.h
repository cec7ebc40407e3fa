#pragma once
// Swipe: drag-to-scroll on an interface element that takes presses, moving
// `content` (finger or mouse). While pressed the content follows the pointer
// (on one axis, or both) and the last step becomes the fling velocity; once
// released the velocity decays by `speedBrake` per second, the content keeps
// moving by it, and springs back inside its bounds at `speedReturnBound`;
// at rest it leaves the content to whoever else moves it.
// All on unscaled time, so it works in a paused menu.
#include <utility>

#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "engine/ui/event_handlers.h"

namespace engine::ui {
class RectTransform;
}

namespace input::swipe {

enum class Positioning { vertical = 0, horisontal = 1, both = 2 };

// One released step of a coordinate outside [low, high]: it moves towards the
// nearest bound by (bound - value) x clamp(dt x speed, 0, 1).
float SpringBack(float value, float low, float high, float dt, float speed);
// The fling velocity after a released frame of dt seconds.
engine::Vec2 Brake(engine::Vec2 velocity, float dt, float speedBrake);

class Swipe : public engine::Component, public engine::ui::PointerDownHandler, public engine::ui::PointerUpHandler {
    SPROUT_COMPONENT(Swipe)
public:
    engine::Ref<engine::ui::RectTransform> content;
    float speedBrake = 0.9f;
    float powerMove = 1;
    float speedReturnBound = 1;
    Positioning positioning = Positioning::vertical;
    engine::Ref<engine::ui::RectTransform> rectTransform;  // the viewport; none: this object's
    bool isDownHandler = false;
    engine::Vec3 positionPointer;
    engine::Vec3 currentPowerPointer;

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnPointerDown(const engine::ui::PointerEventData& e) override;
    void OnPointerUp(const engine::ui::PointerEventData& e) override;

    // The pointer in the content's units (screen pixels over the canvas scale).
    engine::Vec2 PointerPosition() const;
    engine::Vec2 ToContentUnits(engine::Vec2 screen) const;

    static void Describe(engine::TypeBuilder<Swipe>& t);

protected:
    // Hooks for the kinds built on it.
    virtual void OnPress() {}
    virtual void OnRelease() {}
    virtual void OnDragStep(engine::Vec2 /*step*/) {}
    // A released frame; the plain list flings and springs back.
    virtual void ReleasedFrame(float dt);
    // The range of the content's x while released.
    virtual std::pair<float, float> XRange() const;
    std::pair<float, float> YRange() const;
    engine::Vec2 ContentSize() const;
    engine::Vec2 ViewportSize() const;
    bool InSubtree(const engine::GameObject* go) const;
    void CatchSubtreePress();
    engine::Vec2 releasePosition_;  // screen pixels of the last release
    bool flinging_ = false;         // from a release until the content rests inside its range
};

}  // namespace input::swipe

namespace engine {
template <>
struct EnumNames<::input::swipe::Positioning> {
    static constexpr std::array names{"vertical", "horisontal", "both"};
};
}  // namespace engine
