/*
 * Derives an element's size, rectangle and canvas-space corners from its chain of parents, and
 * keeps its anchored position and its Transform's local x and y in step. writtenLocal_ holds the
 * position last written or accepted, so a differing Transform means something else moved it. The
 * setters therefore run Sync() first, then change their field, then Apply(). Sizes are worked out
 * afresh through the parents on each call; only the component set and the parent's RectTransform
 * are cached.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>

#include "engine/object/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/mask.h"

namespace engine::ui {

SPROUT_REGISTER_COMPONENT(RectTransform, engine::Component)

void RectTransform::Describe(TypeBuilder<RectTransform>& t) {
    // The interface's layout follows the screen's size and shape, which are
    // the machine's: neither it nor the transform it places is state-hashed.
    t.Field("anchorMin", &RectTransform::anchorMin_).NotHashed()
        .Field("anchorMax", &RectTransform::anchorMax_).NotHashed()
        .Field("anchoredPosition", &RectTransform::anchoredPosition_).NotHashed()
        .Field("sizeDelta", &RectTransform::sizeDelta_).NotHashed()
        .Field("pivot", &RectTransform::pivot_).NotHashed()
        .TransformNotHashed();
}

namespace {
// Bumped whenever a RectTransform is made, so a cached "the parent has none" is re-checked.
std::uint64_t g_rectGeneration = 1;
}  // namespace

// The counter starts at 1 and parentGeneration_ at 0, so the first ParentRect() call on an element
// does a real lookup.
RectTransform::RectTransform() { ++g_rectGeneration; }

RectTransform* RectOf(const GameObject* go) { return go ? go->GetComponent<RectTransform>() : nullptr; }

const UiParts& RectTransform::Parts() const {
    const auto& comps = gameObject()->components();
    // Components are only appended, and removed at the end of a frame: the
    // count with the last one's id tells whether the set changed.
    const ObjectId last = comps.empty() ? ObjectId{} : comps.back()->Id();
    // partsCount_ starts at the largest size_t, so the first call cannot match and builds the set.
    if (comps.size() == partsCount_ && last == partsLast_) return parts_;
    partsCount_ = comps.size();
    partsLast_ = last;
    parts_ = UiParts{};
    for (const auto& c : comps) {
        Component* p = c.get();
        if (p->IsDestroying()) continue;
        const TypeInfo& t = p->Type();
        if (!parts_.canvas && t.IsA(Canvas::StaticType())) parts_.canvas = static_cast<Canvas*>(p);
        else if (!parts_.group && t.IsA(CanvasGroup::StaticType())) parts_.group = static_cast<CanvasGroup*>(p);
        else if (!parts_.mask && t.IsA(Mask::StaticType())) parts_.mask = static_cast<Mask*>(p);
        else if (!parts_.fitter && t.IsA(ContentSizeFitter::StaticType())) parts_.fitter = static_cast<ContentSizeFitter*>(p);
        else if (!parts_.layoutElement && t.IsA(LayoutElement::StaticType()))
            parts_.layoutElement = static_cast<LayoutElement*>(p);
        // Tested outside the else-if chain above, so one component can be the graphic or layout
        // group and a layout source as well. For each kind the first live component wins.
        if (!parts_.graphic && t.IsA(Graphic::StaticType())) parts_.graphic = static_cast<Graphic*>(p);
        if (!parts_.layoutGroup && t.IsA(LayoutGroup::StaticType())) parts_.layoutGroup = static_cast<LayoutGroup*>(p);
        // LayoutSource is not a Component, hence the dynamic_cast. The Component pointer is stored
        // beside it so that callers can still ask IsDestroying(). Sources beyond the fourth are
        // ignored.
        if (parts_.sourceCount < 4)
            if (auto* src = dynamic_cast<LayoutSource*>(p)) parts_.sources[parts_.sourceCount++] = {src, p};
    }
    return parts_;
}

RectTransform& EnsureRectTransform(GameObject& go) {
    if (auto* r = go.GetComponent<RectTransform>()) return *r;
    return *go.AddComponent<RectTransform>();
}

RectTransform* RectTransform::ParentRect() const {
    GameObject* p = gameObject()->parent();
    if (p == parentObject_ && parentGeneration_ == g_rectGeneration) {
        // If the remembered RectTransform no longer resolves but its id is set, neither return is
        // taken and the parent is searched again.
        if (RectTransform* r = parentRect_.Get()) return r->IsDestroying() ? nullptr : r;
        if (parentRect_.Id().IsNone()) return nullptr;  // none then, and none made since
    }
    parentObject_ = p;
    parentGeneration_ = g_rectGeneration;
    RectTransform* r = p ? p->GetComponent<RectTransform>() : nullptr;
    parentRect_ = r;
    return r;
}

Canvas* RectTransform::RootCanvas() const {
    Canvas* found = nullptr;
    // The climb goes on past the first canvas, so with nested canvases the outermost one is
    // returned.
    for (GameObject* g = gameObject(); g; g = g->parent())
        if (auto* c = g->GetComponent<Canvas>()) found = c;
    return found;
}

Vec2 RectTransform::Size() const {
    const RectTransform* parent = ParentRect();
    if (!parent) return sizeDelta_;
    Vec2 ps = parent->Size();
    // With a parent 800 wide, anchors 0.25 to 0.75 and sizeDelta.x -20, the width is 800 * 0.5 -
    // 20 = 380.
    return {ps.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x, ps.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
}

Rect RectTransform::LocalRect() const {
    Vec2 s = Size();
    // Puts the pivot at the origin: a 100 by 40 element with pivot (0.5, 0) gives x = -50, y = 0.
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

// Takes the point of the anchor box at the pivot's fraction. For a parent with x = -400 and width
// 800 and anchors 0.25 to 0.75, pivot 0 gives -200 and pivot 0.5 gives 0.
Vec2 RectTransform::AnchorReferenceIn(const Rect& pr) const {
    return {pr.x + pr.width * Lerp(anchorMin_.x, anchorMax_.x, pivot_.x),
            pr.y + pr.height * Lerp(anchorMin_.y, anchorMax_.y, pivot_.y)};
}

Vec2 RectTransform::AnchorReference() const {
    const RectTransform* parent = ParentRect();
    return parent ? AnchorReferenceIn(parent->LocalRect()) : Vec2{};
}

void RectTransform::ApplyAt(Vec2 reference) {
    Vec2 local = reference + anchoredPosition_;
    Transform& t = transform();
    Vec3 current = t.LocalPosition();
    if (current.x != local.x || current.y != local.y) t.SetLocalPosition({local.x, local.y, current.z});
    // Has to be the very value compared above, because SyncAt() tests it with an exact inequality
    // to detect outside moves.
    writtenLocal_ = local;
    synced_ = true;
    syncedParent_ = gameObject()->parent();
}

void RectTransform::Apply() { ApplyAt(AnchorReference()); }

// Say the anchored x is 10 at reference 0. A tween that moves the Transform to 30 makes the
// anchored x 30; a parent resize that moves the reference to 50 instead moves the Transform to 60.
// If both happened since the last sync, the Transform's position wins and is measured from the new
// reference.
void RectTransform::SyncAt(Vec2 reference, GameObject* parent) {
    Vec3 local3 = transform().LocalPosition();
    Vec2 local{local3.x, local3.y};
    if (synced_ && local != writtenLocal_) {
        // Someone moved the Transform (a tween, a re-parent that kept the
        // world position): the anchored position follows it.
        anchoredPosition_ = local - reference;
        writtenLocal_ = local;
        syncedParent_ = parent;
        return;
    }
    // First use, a re-parent that kept the local values, or a parent that
    // changed size: the anchored position holds and the Transform follows.
    ApplyAt(reference);
}

void RectTransform::Sync() {
    GameObject* parent = gameObject()->parent();
    const RectTransform* parentRect = ParentRect();
    if (!parentRect) {
        // Not inside another rectangle (a canvas root, a world canvas): the
        // Transform places it.
        Vec3 local3 = transform().LocalPosition();
        anchoredPosition_ = {local3.x, local3.y};
        writtenLocal_ = anchoredPosition_;
        synced_ = true;
        syncedParent_ = parent;
        return;
    }
    SyncAt(AnchorReferenceIn(parentRect->LocalRect()), parent);
}

// Expects the parent's rectangle in the parent's own space, relative to its pivot, as LocalRect()
// returns it.
void RectTransform::SyncIn(const Rect& parentRect) { SyncAt(AnchorReferenceIn(parentRect), gameObject()->parent()); }

Vec2 RectTransform::AnchoredPosition() {
    Sync();
    return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(Vec2 v) {
    Sync();
    anchoredPosition_ = v;
    Apply();
}

void RectTransform::SetAnchorMin(Vec2 v) { SetAnchors(v, anchorMax_); }
void RectTransform::SetAnchorMax(Vec2 v) { SetAnchors(anchorMin_, v); }

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    // Takes in an outside move while the old anchors still apply; afterwards it would be measured
    // from the wrong reference. The anchored position is then held, so changed anchors move the
    // element within its parent.
    Sync();
    anchorMin_ = min;
    anchorMax_ = max;
    Apply();
}

// With equal anchors the reference does not depend on the pivot, so the Transform stays and the
// rectangle shifts around it: at width 100, going from pivot 0.5 to 0 moves the local left edge
// from -50 to 0.
void RectTransform::SetPivot(Vec2 v) {
    Sync();
    pivot_ = v;
    Apply();
}

void RectTransform::SetSizeDelta(Vec2 v) {
    Sync();
    sizeDelta_ = v;
    Apply();
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    const RectTransform* parent = ParentRect();
    Vec2 ps = parent ? parent->Size() : Vec2{};
    Vec2 d = sizeDelta_;
    if (axis == 0) d.x = size - ps.x * (anchorMax_.x - anchorMin_.x);
    else d.y = size - ps.y * (anchorMax_.y - anchorMin_.y);
    SetSizeDelta(d);
}

Affine RectTransform::CanvasMatrix() {
    Canvas* canvas = RootCanvas();
    if (!canvas) {
        Sync();
        return transform().World();
    }
    RectTransform* chain[64];
    int n = 0;
    for (GameObject* g = gameObject(); g && n < 64; g = g->parent()) {
        auto* r = g->GetComponent<RectTransform>();
        if (!r) break;
        chain[n++] = r;
        if (g == canvas->gameObject()) break;
    }
    Affine m = canvas->RootMatrix();
    // Runs from the top down, so each local matrix is applied inside its parent's. The canvas
    // root's own Transform is left out because RootMatrix() stands for it; for the canvas element
    // itself the loop does not run. Sync() comes before Local() since a resized parent may have
    // shifted the element.
    for (int k = n - 2; k >= 0; --k) {  // chain[n-1] is the canvas root
        chain[k]->Sync();
        m = Affine::Compose(m, chain[k]->transform().Local());
    }
    return m;
}

void RectTransform::CanvasCorners(Vec2 out[4]) {
    Affine m = CanvasMatrix();
    Rect r = LocalRect();
    const Vec2 local[4] = {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
    for (int i = 0; i < 4; ++i) out[i] = m.Apply(Vec3(local[i])).xy();
}

Rect RectTransform::CanvasBounds() {
    Vec2 c[4];
    CanvasCorners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    // After a rotation any corner can be the extreme one: a 100 by 100 square turned by 45 degrees
    // has bounds about 141 wide.
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, c[i].x);
        x1 = std::max(x1, c[i].x);
        y0 = std::min(y0, c[i].y);
        y1 = std::max(y1, c[i].y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool RectTransform::ContainsCanvasPoint(Vec2 p) {
    // Testing in the element's own space keeps the hit area exact for a rotated element, where
    // CanvasBounds() would be too large.
    Affine inv = CanvasMatrix().Inverse();
    Vec2 local = inv.Apply(Vec3(p)).xy();
    return LocalRect().Contains(local);
}

}  // namespace engine::ui
