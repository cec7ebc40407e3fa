/*
 * Scrolls content by the pointer's movement between frames, then lets it fling and settle. A press
 * comes through the pointer handlers or, when a child takes it, through CatchSubtreePress;
 * isDownHandler then decides whether Update drags or calls ReleasedFrame. LateUpdate stores the
 * pointer after Update has used the previous one, so each frame yields one step. Derived kinds
 * alter this through the press, drag and release hooks, XRange and ReleasedFrame.
 */
#include "input/swipe/swipe.h"

#include <algorithm>

#include "engine/object/game_object.h"
#include "engine/time/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"

namespace input::swipe {

SPROUT_REGISTER_COMPONENT(Swipe, engine::Component)

void Swipe::Describe(engine::TypeBuilder<Swipe>& t) {
    t.Field("content", &Swipe::content)
        .Field("speedBrake", &Swipe::speedBrake)
        .Field("powerMove", &Swipe::powerMove)
        .Field("speedReturnBound", &Swipe::speedReturnBound)
        .Field("positioning", &Swipe::positioning)
        .Field("rectTransform", &Swipe::rectTransform);
}

float SpringBack(float value, float low, float high, float dt, float speed) {
    // The clamp keeps a long frame from overshooting the bound. With low -100, speed 1 and dt 0.1,
    // a value of -130 moves to -127.
    const float k = std::clamp(dt * speed, 0.0f, 1.0f);
    if (value < low) return value + (low - value) * k;
    if (value > high) return value + (high - value) * k;
    return value;
}

engine::Vec2 Brake(engine::Vec2 v, float dt, float speedBrake) { return v - v * (dt * speedBrake); }

void Swipe::Awake() {
    if (!rectTransform.Get()) rectTransform = GetComponent<engine::ui::RectTransform>();
}

engine::Vec2 Swipe::ToContentUnits(engine::Vec2 screen) const {
    if (const auto* canvas = gameObject()->GetComponentInParent<engine::ui::Canvas>())
        if (const float s = canvas->CurrentScaleFactor(); s > 0) return screen / s;
    return screen;
}

engine::Vec2 Swipe::PointerPosition() const {
    engine::ui::EventSystem* events = engine::ui::EventSystem::Current();
    return events ? ToContentUnits(events->PointerPosition()) : engine::Vec2{};
}

void Swipe::OnPointerDown(const engine::ui::PointerEventData& e) {
    // The press's own position: the event system names its primary pointer
    // only after the press has been told.
    const engine::Vec2 p = ToContentUnits(e.position);
    // Starts the drag at the press itself; a finger landing far from the last pointer position
    // would otherwise make the list jump on the first step.
    positionPointer = {p.x, p.y, 0};
    isDownHandler = true;
    OnPress();
}

void Swipe::OnPointerUp(const engine::ui::PointerEventData& e) {
    // The same release can arrive from the event system and from CatchSubtreePress; the flag lets
    // only the first one through, so OnRelease runs once per press.
    if (!isDownHandler) return;
    isDownHandler = false;
    flinging_ = true;
    // Kept in screen pixels, not content units, because it serves for raycasts.
    releasePosition_ = e.position;
    OnRelease();
}

engine::Vec2 Swipe::ContentSize() const {
    const engine::ui::RectTransform* c = content.Get();
    return c ? c->SizeDelta() : engine::Vec2{};
}

engine::Vec2 Swipe::ViewportSize() const {
    const engine::ui::RectTransform* r = rectTransform.Get();
    return r ? r->Size() : engine::Vec2{};
}

std::pair<float, float> Swipe::XRange() const {
    // Content 500 wide in a viewport of 300 may sit from -200 to 0; content that fits gets 0 to 0.
    // YRange mirrors this with 0 to 200.
    return {std::min(ContentSize().x - ViewportSize().x, 0.0f), 0.0f};
}

std::pair<float, float> Swipe::YRange() const { return {0.0f, std::max(ContentSize().y - ViewportSize().y, 0.0f)}; }

bool Swipe::InSubtree(const engine::GameObject* go) const {
    for (; go; go = go->parent())
        if (go == gameObject()) return true;
    return false;
}

void Swipe::CatchSubtreePress() {
    // A press on a button inside the list goes to that button, not here; the
    // list still follows it.
    engine::ui::EventSystem* events = engine::ui::EventSystem::Current();
    if (!events) return;
    // The isDownHandler test skips a press that OnPointerDown has already taken.
    if (!isDownHandler && events->PointerPressedThisFrame() && InSubtree(events->ObjectUnderPointer())) {
        engine::ui::PointerEventData e;
        e.position = events->PointerPosition();
        OnPointerDown(e);
    } else if (isDownHandler && !events->PointerHeld()) {
        // A child that took the press also gets its release, so the end of the drag is read from
        // the pointer state.
        engine::ui::PointerEventData e;
        e.position = events->PointerPosition();
        OnPointerUp(e);
    }
}

void Swipe::Update() {
    engine::ui::RectTransform* c = content.Get();
    if (!c) return;
    CatchSubtreePress();
    const float dt = engine::Time::unscaledDeltaTime();
    if (isDownHandler) {
        const engine::Vec2 p = PointerPosition();
        engine::Vec2 d{p.x - positionPointer.x, p.y - positionPointer.y};
        // The locked axis is cleared before the step is used, so neither the drag nor the fling
        // drifts along it.
        if (positioning == Positioning::vertical) d.x = 0;
        else if (positioning == Positioning::horisontal) d.y = 0;
        c->SetAnchoredPosition(c->AnchoredPosition() + d);
        // Overwritten on each dragged frame, so holding the pointer still before letting go leaves
        // no fling.
        currentPowerPointer = {d.x * powerMove, d.y * powerMove, 0};
        OnDragStep(d);
        return;
    }
    ReleasedFrame(dt);
}

void Swipe::ReleasedFrame(float dt) {
    // At rest the content is left to whoever else moves it (arrow keys, a
    // slide to the chosen slot); only a fling of our own springs back.
    if (!flinging_) return;
    // Not tested for null here: Update returns early when content is unset.
    engine::ui::RectTransform* c = content.Get();
    const engine::Vec2 v = Brake({currentPowerPointer.x, currentPowerPointer.y}, dt, speedBrake);
    currentPowerPointer = {v.x, v.y, 0};
    // The velocity is a step per frame, so it is added without dt; dt only scales the braking and
    // the spring.
    engine::Vec2 pos = c->AnchoredPosition() + v;
    const auto [xLow, xHigh] = XRange();
    const auto [yLow, yHigh] = YRange();
    pos.x = SpringBack(pos.x, xLow, xHigh, dt, speedReturnBound);
    pos.y = SpringBack(pos.y, yLow, yHigh, dt, speedReturnBound);
    c->SetAnchoredPosition(pos);
    constexpr float kRest = 0.01f;  // pixels per frame, and pixels from a bound
    const bool inside = pos.x >= xLow - kRest && pos.x <= xHigh + kRest && pos.y >= yLow - kRest && pos.y <= yHigh + kRest;
    // Both tests are needed: slow content outside its range still has to spring back, and fast
    // content inside it still has to coast.
    if (inside && v.x * v.x + v.y * v.y < kRest * kRest) flinging_ = false;
}

void Swipe::LateUpdate() {
    const engine::Vec2 p = PointerPosition();
    positionPointer = {p.x, p.y, 0};
}

}  // namespace input::swipe
