/*
 * Runs the interface through each frame and owns one system per runtime. A layout pass sorts the
 * root canvases, lays them out and flattens their trees into records in paint order; drawing reads
 * the records forwards and hit tests read them backwards, so the topmost element is found first.
 * FrameBegin sends input to the last layout, AfterUpdate advances looks and fades, and
 * AfterLateUpdate lays out again and feeds the draw sink if there is one. Records hold raw
 * pointers, so their handles are resolved before a graphic is used.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <memory>

#include "engine/input/input_system.h"
#include "engine/object/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_render_bridge.h"
#include "engine/ui/ui_resources.h"

namespace engine::ui {

namespace {

// Ties a system's lifetime to this list. The runtime pointer is only compared, not followed,
// because it may outlive its runtime.
struct Owned {
    Runtime* runtime;
    std::unique_ptr<UiSystem> system;
};
std::vector<Owned>& OwnedSystems() {
    static std::vector<Owned> list;
    return list;
}

Vec2 g_screen{1920, 1080};
UiSystem* g_last = nullptr;  // the one found last, checked against the current runtime
UiDrawSink* g_sink = nullptr;

// Rectangles that don't meet give size 0 and not a negative one: spans 0 to 10 and 20 to 30 give
// x0 = 20, x1 = 10, width 0.
Rect Intersect(Rect a, Rect b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Gives the upright box around the four transformed corners, so a 10 by 10 square turned by 45
// degrees becomes about 14.1 by 14.1. Masks clip by this box.
Rect Bounds(const Affine& m, const Rect& r) {
    const Vec2 corners[4] = {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const Vec2& c : corners) {
        Vec3 p = m.Apply(Vec3(c));
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

Vec2 UiSystem::ScreenSize() { return g_screen; }
void UiSystem::SetScreenSize(Vec2 size) {
    // A target with no area, such as a minimised window may report, leaves the last usable size in
    // place.
    if (size.x > 0 && size.y > 0) g_screen = size;
}
void UiSystem::SetDrawSink(UiDrawSink* sink) { g_sink = sink; }
UiDrawSink* UiSystem::DrawSink() { return g_sink; }

UiSystem::UiSystem(Runtime& runtime) : runtime_(&runtime) {}
UiSystem::~UiSystem() {
    // Find reads g_last->runtime_, so the cached pointer must not outlive the system.
    if (g_last == this) g_last = nullptr;
}

UiSystem* UiSystem::Find() {
    Runtime* rt = Runtime::Current();
    if (!rt) return nullptr;
    // The cache counts only for the current runtime. After a switch the lookup runs again, and a
    // failed one stores null, so the next call searches anew.
    if (g_last && g_last->runtime_ == rt) return g_last;
    g_last = rt->FindSystem<UiSystem>();
    return g_last;
}

UiSystem& UiSystem::Create(Runtime& rt) {
    // Lay text out with the fonts it is drawn with, headless too, so a run
    // computes the same with or without a window.
    static bool fontsChosen = false;
    // The choice is made once for the whole program, and a measurer the host has already set is
    // kept.
    if (!fontsChosen) {
        fontsChosen = true;
        if (UsingApproximateTextMeasurer()) UseRendererFonts();
    }
    // This list is the owner; the runtime gets a raw pointer. A stale entry goes first, so that
    // one address doesn't match two systems.
    auto& owned = OwnedSystems();
    // An entry for this address belongs to a runtime that is gone.
    std::erase_if(owned, [&](const Owned& o) { return o.runtime == &rt; });
    owned.push_back({&rt, std::make_unique<UiSystem>(rt)});
    UiSystem& s = *owned.back().system;
    rt.AddSystem(&s, SystemOrder::Interface);
    g_last = &s;
    return s;
}

UiSystem& UiSystem::Get() {
    if (UiSystem* s = Find()) return *s;
    return Create(Runtime::Get());
}

UiSystem& UiSystem::Install(Runtime& runtime) {
    UiSystem* s = runtime.FindSystem<UiSystem>();
    if (!s) s = &Create(runtime);
    // Pinning keeps the system in the frame loop even when its last user is released.
    s->pinned_ = true;
    return *s;
}

void UiSystem::Release() {
    // The decrement is evaluated first, so the count stays right for a pinned system too.
    if (--users_ > 0 || pinned_) return;
    // The last interface component is gone: leave the frame loop.
    runtime_->RemoveSystem(this);
    auto& owned = OwnedSystems();
    for (auto it = owned.begin(); it != owned.end(); ++it)
        if (it->system.get() == this) {
            // Moving the pointer out first means the list entry is gone before the destructor
            // runs. No member may be touched after this block.
            std::unique_ptr<UiSystem> self = std::move(it->system);
            owned.erase(it);
            return;  // `self` deletes this system on the way out
        }
}

void UiSystem::AddCanvas(Canvas* c) {
    if (std::find(canvases_.begin(), canvases_.end(), c) == canvases_.end()) canvases_.push_back(c);
}

void UiSystem::RemoveCanvas(Canvas* c) {
    std::erase(canvases_, c);
    // The sorted list holds raw pointers as well, so a canvas has to leave both.
    std::erase(rootOrder_, c);
}

void UiSystem::AddSelectable(Selectable* s) {
    // The index kept in the element replaces a search. It is checked against the list, since it
    // may be out of date.
    if (s->registryIndex < selectables_.size() && selectables_[s->registryIndex] == s) return;
    s->registryIndex = selectables_.size();
    selectables_.push_back(s);
}

void UiSystem::RemoveSelectable(Selectable* s) {
    const size_t i = s->registryIndex;
    if (i >= selectables_.size() || selectables_[i] != s) return;
    // Keep the order: navigation ties go to the earlier element.
    selectables_.erase(selectables_.begin() + static_cast<std::ptrdiff_t>(i));
    // The elements behind the gap moved down by one: after removing index 1 of 4, the old 2 and 3
    // become 1 and 2. The index of the removed one becomes the largest size_t, which fails the
    // range test above.
    for (size_t k = i; k < selectables_.size(); ++k) selectables_[k]->registryIndex = k;
    s->registryIndex = static_cast<size_t>(-1);
}

// Stores the id and not the pointer, so AfterUpdate can drop a graphic that was destroyed while
// fading. A graphic still listed must not be added again, or its fade would advance twice a frame.
void UiSystem::AddFading(Graphic* g) {
    g->fadeListed_ = true;
    fading_.push_back(g->Id());
}

void UiSystem::SortCanvases() {
    rootOrder_.clear();
    for (Canvas* c : canvases_)
        if (c->IsActiveAndEnabled() && c->IsRootCanvas()) rootOrder_.push_back(c);
    // World canvases first (they sit in the world), then screen canvases by order.
    // The creation index makes the order total, so a plain sort (which needs no
    // buffer, unlike stable_sort) gives the same list every frame.
    std::sort(rootOrder_.begin(), rootOrder_.end(), [](const Canvas* a, const Canvas* b) {
        const bool aw = a->renderMode == RenderMode::WorldSpace, bw = b->renderMode == RenderMode::WorldSpace;
        if (aw != bw) return aw;
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->CreationIndex() < b->CreationIndex();
    });
}

void UiSystem::UpdateLayout() {
    SortCanvases();
    // All canvases are fitted and laid out before any records are collected, because records copy
    // the resulting matrices and rectangles.
    for (Canvas* c : rootOrder_) {
        c->FitScreen();
        RebuildLayout(*c->gameObject());
    }
    CollectElements();
}

void UiSystem::CollectElements() {
    records_.clear();
    for (size_t i = 0; i < rootOrder_.size(); ++i) {
        Canvas* c = rootOrder_[i];
        if (HandleTable::Resolve(c->Id()) != c) continue;
        const bool screen = c->renderMode == RenderMode::ScreenSpace;
        // The null parent rectangle marks a root, whose matrix is used as given. The walk starts
        // opaque, hittable and unclipped.
        Visit(c->gameObject(), c->RootMatrix(), nullptr, 1, true, false, {}, static_cast<std::uint16_t>(i), screen);
    }
}

// Walks depth first and records an object before its children, so children paint over parents and
// later siblings over earlier ones. Alpha, blocking and clip are passed by value, so a change
// reaches the object's own subtree and not its siblings. An inactive object, or one without a
// rectangle, ends the walk for everything below it.
void UiSystem::Visit(GameObject* go, const Affine& parent, const Rect* parentRect, float alpha, bool blocks, bool clipped,
                     Rect clip, std::uint16_t canvasIndex, bool screenSpace) {
    if (!go->activeInHierarchy() || go->IsDestroying()) return;
    auto* rect = RectOf(go);
    if (!rect) return;
    const UiParts& parts = rect->Parts();
    Affine m = parent;
    Rect local;
    if (parentRect) {
        rect->SyncIn(*parentRect);
        m = Affine::Compose(parent, go->transform().Local());
        local = rect->LocalRectIn({parentRect->width, parentRect->height});
    } else {
        local = rect->LocalRect();
    }
    // Nested groups multiply: 0.5 inside 0.5 gives 0.25, and one outer group that doesn't block
    // switches off hits for all below. A group that ignores its parents starts afresh from its own
    // values.
    if (CanvasGroup* group = parts.group; group && !group->IsDestroying() && group->enabled()) {
        if (group->ignoreParentGroups) {
            alpha = group->alpha;
            blocks = group->blocksRaycasts;
        } else {
            alpha *= group->alpha;
            blocks = blocks && group->blocksRaycasts;
        }
    }
    Mask* mask = parts.mask;
    if (mask && (mask->IsDestroying() || !mask->enabled())) mask = nullptr;
    if (Graphic* g = parts.graphic; g && !g->IsDestroying() && g->enabled()) {
        Record r;
        r.graphic = g;
        r.id = g->Id();
        r.matrix = m;
        r.raycast = g->raycastTarget && blocks && screenSpace;
        r.localRect = local;
        r.alpha = alpha;
        r.clipped = clipped;
        r.clip = clip;
        // A mask with a hidden graphic still gets a record, so it can be hit although it isn't
        // drawn.
        r.drawn = !(mask && !mask->showMaskGraphic);
        r.canvas = canvasIndex;
        records_.push_back(r);
    }
    // Applied after the object's own record, so a mask clips its children but not its own graphic.
    // Nested masks narrow the clip further.
    if (mask) {
        const Rect b = Bounds(m, local);
        clip = clipped ? Intersect(clip, b) : b;
        clipped = true;
    }
    // By index: nothing below adds children, but stay safe if it did.
    for (size_t i = 0; i < go->children().size(); ++i)
        Visit(go->children()[i], m, &local, alpha, blocks, clipped, clip, canvasIndex, screenSpace);
}

bool UiSystem::Hit(const Record& r, Vec2 p) const {
    if (!r.raycast) return false;
    if (r.clipped && !r.clip.Contains(p)) return false;
    // Most elements are not turned: then the point maps back without an inverse.
    const Affine& m = r.matrix;
    Vec2 local;
    // With no turn or skew each axis is undone alone: offset 100 and scale 2 map 140 back to (140
    // - 100) / 2 = 20. The tests for 0 prevent a division by zero.
    if (m.m[1] == 0 && m.m[3] == 0 && m.m[0] != 0 && m.m[4] != 0) local = {(p.x - m.t.x) / m.m[0], (p.y - m.t.y) / m.m[4]};
    else local = m.Inverse().Apply(Vec3(p)).xy();
    if (!r.localRect.Contains(local)) return false;
    // This has to come before the graphic is read, because it may have been destroyed since the
    // record was made. Its flags are then read live, as they may have changed too.
    if (HandleTable::Resolve(r.id) != r.graphic) return false;
    const Graphic* g = r.graphic;
    return g->raycastTarget && !g->IsDestroying() && g->IsActiveAndEnabled();
}

void UiSystem::Raycast(Vec2 p, std::vector<RaycastHit>& out) {
    out.clear();
    // Tests i before lowering it, so the unsigned index doesn't wrap and an empty list ends at
    // once.
    for (size_t i = records_.size(); i-- > 0;)
        if (Hit(records_[i], p)) out.push_back({records_[i].graphic->gameObject(), records_[i].graphic});
}

GameObject* UiSystem::RaycastTop(Vec2 p) {
    for (size_t i = records_.size(); i-- > 0;)
        if (Hit(records_[i], p)) return records_[i].graphic->gameObject();
    return nullptr;
}

const UiDrawList& UiSystem::BuildDrawList() {
    UpdateLayout();
    draw_.Clear();
    draw_.screenSize = g_screen;
    // Canvases go out in rootOrder_ order, so a record's canvas number is valid in both lists.
    for (Canvas* c : rootOrder_)
        draw_.canvases.push_back({c->renderMode == RenderMode::WorldSpace, c->sortingOrder, c->sortingLayer});
    for (const Record& r : records_) {
        if (!r.drawn || r.alpha <= 0 || HandleTable::Resolve(r.id) != r.graphic) continue;
        Graphic* g = r.graphic;
        const Canvas* canvas = rootOrder_[r.canvas];
        UiDrawContext ctx;
        ctx.matrix = r.matrix;
        ctx.localRect = r.localRect;
        const Color tint = g->Tint();
        ctx.multiplier = {tint.r, tint.g, tint.b, tint.a * r.alpha};
        ctx.canvas = r.canvas;
        ctx.screenSpace = canvas->renderMode == RenderMode::ScreenSpace;
        ctx.screenHeight = g_screen.y;
        ctx.clipped = r.clipped;
        // Screen clips are flipped from y up to y down: on a screen 1080 high, a clip at y 100 and
        // 50 high gets its top at 1080 - 150 = 930. World clips stay in world coordinates.
        ctx.clip = ctx.screenSpace ? Rect{r.clip.x, g_screen.y - (r.clip.y + r.clip.height), r.clip.width, r.clip.height}
                                   : r.clip;
        g->AppendDraw(ctx, draw_);
    }
    return draw_;
}

void UiSystem::FrameBegin() {
    AttachToRenderer();
    // Pointers hit what the last frame showed: the layout made then, with
    // the objects as they are now (some may have gone or moved since).
    if (!laidOut_) UpdateLayout();
    else {
        // Refreshes the order and the records without rebuilding the layout, so input meets the
        // positions the user saw.
        SortCanvases();
        CollectElements();
    }
    EventSystem* es = EventSystem::Current();
    input::InputSystem* in = input::InputSystem::Current();
    if (es && in) es->Process(*this, *in);
}

void UiSystem::AfterUpdate() {
    const float udt = runtime_->unscaledDeltaTime();
    const float dt = runtime_->deltaTime();
    // By index, with the size read each turn, so a list that grows or shrinks inside UpdateLook
    // doesn't leave an iterator dangling.
    for (size_t i = 0; i < selectables_.size(); ++i) selectables_[i]->UpdateLook(udt);
    for (size_t i = 0; i < fading_.size();) {
        auto* g = static_cast<Graphic*>(HandleTable::Resolve(fading_[i]));
        if (g) g->AdvanceFade(dt, udt);
        if (!g || !g->IsFading()) {
            if (g) g->fadeListed_ = false;
            // The last entry fills the gap and i stays put, so the moved one is still advanced in
            // this pass. Order doesn't matter for fades.
            fading_[i] = fading_.back();
            fading_.pop_back();
            continue;
        }
        ++i;
    }
}

void UiSystem::AfterLateUpdate() {
    // BuildDrawList runs UpdateLayout itself, so both branches lay out exactly once here.
    if (g_sink) g_sink->DrawUi(BuildDrawList());
    else UpdateLayout();  // the same layout with or without a screen
    laidOut_ = true;
}

}  // namespace engine::ui
