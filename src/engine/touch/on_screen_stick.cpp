/*
 * Turns the finger positions that TouchControl passes on into a knob offset and four
 * one-directional action values. A drag is measured in the ring's own space, cut to movementRange
 * and divided by it; release sends zero through the same Write().
 */
#include "engine/touch/on_screen_stick.h"

#include <algorithm>

#include "engine/object/game_object.h"
#include "engine/ui/rect_transform.h"

namespace engine::touch {

SPROUT_REGISTER_COMPONENT(OnScreenStick, engine::touch::TouchControl)

void OnScreenStick::Describe(TypeBuilder<OnScreenStick>& t) {
    t.Field("actionLeft", &OnScreenStick::actionLeft)
        .Field("actionRight", &OnScreenStick::actionRight)
        .Field("actionDown", &OnScreenStick::actionDown)
        .Field("actionUp", &OnScreenStick::actionUp)
        .Field("movementRange", &OnScreenStick::movementRange).NotHashed()  // sized to the screen
        .Field("knob", &OnScreenStick::knob);
}

void OnScreenStick::BindActions(input::Action* left, input::Action* right, input::Action* down, input::Action* up) {
    left_.Bind(left);
    right_.Bind(right);
    down_.Bind(down);
    up_.Bind(up);
}

// Empty because TouchControl::Press() calls OnDrag() with the same point straight afterwards.
void OnScreenStick::OnPress(Vec2) {}

void OnScreenStick::OnDrag(Vec2 screen) {
    ui::RectTransform* rect = ui::RectOf(gameObject());
    // The negated test also turns away NaN, and keeps a zero range from reaching the division
    // below.
    if (!rect || !(movementRange > 0)) return;
    // Into the ring's own space, so the canvas scale and the ring's scale drop out.
    const Vec3 local = rect->CanvasMatrix().Inverse().Apply({screen.x, screen.y, 0});
    Vec2 offset = Vec2{local.x, local.y} - rect->LocalRect().Center();
    const float length = offset.Length();
    // With a range of 80, (120, 0) becomes (80, 0) and the value (1, 0); (0, 40) is kept and gives
    // (0, 0.5).
    if (length > movementRange) offset = offset * (movementRange / length);
    if (ui::RectTransform* k = knob.Get()) k->SetAnchoredPosition(offset);
    Write(offset / movementRange);
}

void OnScreenStick::OnRelease() {
    if (ui::RectTransform* k = knob.Get()) k->SetAnchoredPosition({0, 0});
    Write({0, 0});
}

void OnScreenStick::Write(Vec2 v) {
    value_ = v;
    const input::InputKind kind = PointerKind();
    GameObject* go = gameObject();
    // All four are written each time, so a direction just left drops to zero: (-0.6, 0.8) gives
    // left 0.6, up 0.8, right 0, down 0.
    right_.Write(actionRight, go, std::max(v.x, 0.0f), kind);
    left_.Write(actionLeft, go, std::max(-v.x, 0.0f), kind);
    up_.Write(actionUp, go, std::max(v.y, 0.0f), kind);
    down_.Write(actionDown, go, std::max(-v.y, 0.0f), kind);
}

}  // namespace engine::touch
