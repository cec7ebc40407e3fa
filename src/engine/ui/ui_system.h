#pragma once
// The interface's place in the frame. It is made by the first canvas, event
// system, selectable or graphic that wakes up (so a host needs to do nothing),
// or earlier by Install(); it leaves the runtime with the last of them.
//
// Per frame:
//   FrameBegin (after the input devices, SystemOrder::Interface): the event system's
//     pointer and navigation events, against the layout last drawn, so
//     Update sees this frame's selection and clicks;
//   AfterUpdate: selectables pick their look, colour fades advance
//     (unscaled time);
//   AfterLateUpdate: layout again, then the draw list goes to the draw sink
//     when there is one (nothing is built headless without one).
#include <cstdint>
#include <vector>

#include "engine/base/math.h"
#include "engine/object/handle.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/draw_list.h"

namespace engine::ui {

class Canvas;
class Graphic;
class Selectable;

struct RaycastHit {
    GameObject* object = nullptr;
    Graphic* graphic = nullptr;
};

class UiSystem final : public System {
public:
    // The current runtime's, made and installed when there is none.
    static UiSystem& Get();
    // Without making one.
    static UiSystem* Find();
    // Installs one on `runtime` now and keeps it for the runtime's life (a
    // host that wants it before any interface exists).
    static UiSystem& Install(Runtime& runtime);

    explicit UiSystem(Runtime& runtime);
    ~UiSystem() override;

    // Screen size in pixels (1920 × 1080 until whoever owns the window says
    // otherwise). Kept for the whole process, like the draw sink, so a
    // system made again after a scene change keeps them.
    static Vec2 ScreenSize();
    static void SetScreenSize(Vec2 size);

    // Lays out every canvas now: size fitters, enabled layout groups, element
    // matrices and the pointer targets.
    void UpdateLayout();
    // Pointer targets under a screen position (pixels, y up), topmost first.
    void Raycast(Vec2 screenPosition, std::vector<RaycastHit>& out);
    GameObject* RaycastTop(Vec2 screenPosition);

    // Drawing: the sink (null: none) gets the draw list after LateUpdate.
    static void SetDrawSink(UiDrawSink* sink);
    static UiDrawSink* DrawSink();
    // Lays out and builds the draw list now (also without a sink).
    const UiDrawList& BuildDrawList();
    const UiDrawList& LastDrawList() const { return draw_; }

    // ---- used by the components
    void AddCanvas(Canvas* c);
    void RemoveCanvas(Canvas* c);
    void AddSelectable(Selectable* s);
    void RemoveSelectable(Selectable* s);
    const std::vector<Selectable*>& Selectables() const { return selectables_; }
    void AddFading(Graphic* g);
    void Retain() { ++users_; }
    void Release();
    std::uint64_t NextCreationIndex() { return ++creationCounter_; }

    void FrameBegin() override;
    void AfterUpdate() override;
    void AfterLateUpdate() override;

private:
    struct Record {
        Graphic* graphic;
        ObjectId id;
        Affine matrix;
        Rect localRect;
        float alpha;
        bool clipped;
        Rect clip;  // canvas space
        bool raycast;
        bool drawn;
        std::uint16_t canvas;
    };
    static UiSystem& Create(Runtime& runtime);
    void SortCanvases();
    void CollectElements();
    void Visit(GameObject* go, const Affine& parent, const Rect* parentRect, float alpha, bool blocks, bool clipped, Rect clip,
               std::uint16_t canvasIndex, bool screenSpace);
    bool Hit(const Record& r, Vec2 p) const;

    Runtime* runtime_;
    int users_ = 0;
    bool pinned_ = false;
    bool laidOut_ = false;
    std::uint64_t creationCounter_ = 0;
    std::vector<Canvas*> canvases_;      // root canvases and nested ones, registration order
    std::vector<Canvas*> rootOrder_;     // root canvases in draw order, rebuilt by each layout
    std::vector<Selectable*> selectables_;
    std::vector<ObjectId> fading_;
    std::vector<Record> records_;        // drawable elements in draw order
    UiDrawList draw_;
};

}  // namespace engine::ui
