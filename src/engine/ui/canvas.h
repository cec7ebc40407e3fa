#pragma once
// Canvas: the root of an interface tree.
//
// A screen canvas covers the screen. Its rectangle is the screen size divided
// by the scale factor; with a reference resolution the factor follows the
// screen (matchWidthOrHeight 0 keeps the reference width, 1 the height, in
// between blends the two on a log scale), without one it is `scaleFactor`.
// The canvas places its own Transform so that its world space is screen
// pixels, y up, origin at the bottom-left corner; screen canvases draw over
// the world, in `sortingOrder` (higher on top; equal orders in the order the
// canvases were created).
//
// A world canvas is an ordinary object in the world: its Transform places it
// and its RectTransform's sizeDelta sizes it, in world units (so a scale of
// 0.01 makes 100 canvas units one world unit). It is drawn with the world on
// its `sortingLayer` and `sortingOrder`, and takes no pointer input.
//
// A Canvas below another canvas adds nothing: its elements belong to the
// root canvas above.
#include <cstdint>
#include <string>

#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

enum class RenderMode : std::uint8_t { ScreenSpace, WorldSpace };

// Scale of a screen canvas of `reference` size on a screen of `screen` size.
float CanvasScaleFactor(Vec2 screen, Vec2 reference, float matchWidthOrHeight, float constantScale);

class Canvas : public Component {
    SPROUT_COMPONENT(Canvas)
public:
    RenderMode renderMode = RenderMode::ScreenSpace;
    int sortingOrder = 0;
    std::string sortingLayer = "Default";  // world canvases
    Vec2 referenceResolution{0, 0};        // (0, 0): constant pixel size
    float matchWidthOrHeight = 0;
    float scaleFactor = 1;                 // without a reference resolution

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    bool IsRootCanvas() const;
    // The factor in use now (screen canvases).
    float CurrentScaleFactor() const;
    // From the canvas's own space to canvas space (see RectTransform::CanvasMatrix).
    Affine RootMatrix() const;
    RectTransform& rectTransform() const { return *rect_; }
    // Lays out the root rectangle for the current screen size (screen canvases).
    void FitScreen();
    std::uint64_t CreationIndex() const { return creationIndex_; }

    static void Describe(TypeBuilder<Canvas>& t);

private:
    RectTransform* rect_ = nullptr;
    std::uint64_t creationIndex_ = 0;
    bool retained_ = false;
};

}  // namespace engine::ui

namespace engine {
template <>
struct EnumNames<ui::RenderMode> {
    static constexpr std::array names{"ScreenSpace", "WorldSpace"};
};
}  // namespace engine
