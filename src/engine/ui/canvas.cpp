/*
 * Ties a canvas to the UiSystem over its lifetime and computes how canvas units map to pixels or
 * the world. Awake retains the system, enabling and disabling add and remove the canvas, and
 * OnDestroy gives the retain back. FitScreen and RootMatrix share CurrentScaleFactor, so rectangle
 * and matrix agree.
 */
#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/object/game_object.h"
#include "engine/ui/ui_system.h"

namespace engine::ui {

SPROUT_REGISTER_COMPONENT(Canvas, engine::Component)

void Canvas::Describe(TypeBuilder<Canvas>& t) {
    t.Field("renderMode", &Canvas::renderMode)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("sortingLayer", &Canvas::sortingLayer)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("scaleFactor", &Canvas::scaleFactor);
}

float CanvasScaleFactor(Vec2 screen, Vec2 reference, float match, float constantScale) {
    // Keeps zero sizes out of the divisions and logarithms; the fallback is always positive, as
    // FitScreen divides by it.
    if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0)
        return constantScale > 0 ? constantScale : 1;
    // Blend on a log scale, so a screen twice as wide and half as high gives 1 at 0.5.
    float lw = std::log2(screen.x / reference.x);
    float lh = std::log2(screen.y / reference.y);
    // A 1600x600 screen against an 800x600 reference gives lw 1 and lh 0, so match 0 yields 2,
    // match 1 yields 1 and 0.5 about 1.41.
    return std::exp2(Lerp(lw, lh, Clamp01(match)));
}

void Canvas::Awake() {
    rect_ = &EnsureRectTransform(*gameObject());
    UiSystem& ui = UiSystem::Get();
    ui.Retain();
    retained_ = true;
    creationIndex_ = ui.NextCreationIndex();
}

void Canvas::OnEnable() {
    if (auto* ui = UiSystem::Find()) ui->AddCanvas(this);
}

void Canvas::OnDisable() {
    if (auto* ui = UiSystem::Find()) ui->RemoveCanvas(this);
}

void Canvas::OnDestroy() {
    // Without Awake there is no retain to give back, and clearing the flag keeps a second call
    // from releasing twice.
    if (!retained_) return;
    retained_ = false;
    if (auto* ui = UiSystem::Find()) {
        ui->RemoveCanvas(this);
        ui->Release();
    }
}

bool Canvas::IsRootCanvas() const {
    // Starts at the parent, since this object would find its own Canvas.
    for (GameObject* g = gameObject()->parent(); g; g = g->parent())
        if (g->GetComponent<Canvas>()) return false;
    return true;
}

float Canvas::CurrentScaleFactor() const {
    if (renderMode != RenderMode::ScreenSpace) return 1;
    const Vec2 screen = UiSystem::ScreenSize();
    return CanvasScaleFactor(screen, referenceResolution, matchWidthOrHeight, scaleFactor);
}

Affine Canvas::RootMatrix() const {
    if (renderMode == RenderMode::WorldSpace) return transform().World();
    const Vec2 screen = UiSystem::ScreenSize();
    float s = CurrentScaleFactor();
    Vec2 pivot = rect_ ? rect_->Pivot() : Vec2{0.5f, 0.5f};
    // Puts the pivot at its fraction of the screen: 0.5, 0.5 on 1920x1080 gives 960, 540.
    return Affine::FromTRS({screen.x * pivot.x, screen.y * pivot.y, 0}, {0, 0, 0}, {s, s, 1});
}

void Canvas::FitScreen() {
    if (renderMode != RenderMode::ScreenSpace || !rect_) return;
    const Vec2 screen = UiSystem::ScreenSize();
    float s = CurrentScaleFactor();
    Vec2 size{screen.x / s, screen.y / s};
    // With both anchors at zero, sizeDelta is the whole size. Each setter here runs only when its
    // value differs.
    if (rect_->AnchorMin() != Vec2{} || rect_->AnchorMax() != Vec2{}) rect_->SetAnchors({}, {});
    if (rect_->SizeDelta() != size) rect_->SetSizeDelta(size);
    // The Transform says the same as RootMatrix, for code that reads world positions.
    if (!gameObject()->parent()) {
        Transform& t = transform();
        Vec2 pivot = rect_->Pivot();
        Vec3 pos{screen.x * pivot.x, screen.y * pivot.y, 0};
        if (t.LocalPosition() != pos) t.SetLocalPosition(pos);
        if (t.LocalScale() != Vec3{s, s, 1}) t.SetLocalScale({s, s, 1});
        if (t.LocalEulerAngles() != Vec3{}) t.SetLocalEulerAngles({});
    }
}

}  // namespace engine::ui
