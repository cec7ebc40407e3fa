#pragma once
// Renderer: the base of everything drawn in the world (sprites, particles,
// trails, world text). An enabled renderer on an active object is listed in a
// registry the render system walks each frame; it sorts by sorting layer, then
// sorting order, then depth (farther first), then creation order.
//
// Beside the registry the render system keeps each renderer's world box from
// the last frame drawn. By default a box is asked for again every frame; a
// type whose box follows only its transform and a few fields of its own opts
// into reusing it until the transform (or an ancestor) moves or those change.
#include <cstdint>
#include <span>
#include <string_view>

#include "engine/object/field_traits.h"
#include "engine/render/affine2d.h"
#include "engine/render/sorting_layers.h"

namespace engine::render {

class Painter;

class Renderer : public Component {
    SPROUT_COMPONENT(Renderer)
public:
    SortingLayer sortingLayer;
    int sortingOrder = 0;  // clamped to -32768..32767 when sorting

    static void Describe(TypeBuilder<Renderer>& t) {
        t.Field("sortingLayer", &Renderer::sortingLayer).Field("sortingOrder", &Renderer::sortingOrder);
    }

    ~Renderer() override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void SetSortingLayer(std::string_view name) { sortingLayer = SortingLayer(name); }
    const std::string& sortingLayerName() const { return sortingLayer.Name(); }

    // Draws into the painter, whose WorldToScreen() is the camera's.
    virtual void Draw(Painter& painter) = 0;
    // World-space box of what would be drawn; false when there is nothing.
    virtual bool WorldBounds(Rect& out) const = 0;
    // On screen for the main camera now (false without a camera or when nothing is drawn).
    bool IsVisible() const;

    std::uint64_t CreationSequence() const { return sequence_; }

    // Every enabled renderer on an active object, in no particular order.
    static std::span<Renderer* const> Registered();

    // Something the box depends on changed in a way the cache does not watch:
    // WorldBounds is asked again at the next frame drawn.
    void MarkBoundsChanged();

    // The cached world box of each registered renderer, parallel to Registered().
    static constexpr size_t kMaxWatchedBytes = 24;
    struct CachedBounds {
        Rect box;
        std::uint32_t transformSlot = 0;  // Transform::VersionSlot of the renderer's object
        unsigned version = 0;             // the transform's version when `box` was taken
        std::uint8_t flags = 0;
        std::uint8_t watchedBytes = 0;
        const unsigned char* watched = nullptr;  // fields of the renderer the box depends on
        unsigned char seen[kMaxWatchedBytes]{};  // their bytes when `box` was taken
    };
    enum : std::uint8_t {
        kBoundsEveryFrame = 1,  // asked every frame (the default)
        kBoundsStale = 2,       // asked at the next frame (new, or marked changed)
        kBoundsNone = 4,        // the last WorldBounds returned false
    };
    static std::span<CachedBounds> RegisteredBounds();

protected:
    enum class BoundsCaching : std::uint8_t {
        EveryFrame,     // the box may change by itself (particles, trails, text)
        WithTransform,  // only a move, MarkBoundsChanged or a watched field changes the box
    };
    // Called from a type's constructor.
    void SetBoundsCaching(BoundsCaching c) { caching_ = c; }
    // With WithTransform: the box also depends on the fields in these bytes of
    // the renderer itself (adjacent members, set directly or by animation),
    // compared every frame drawn with their bytes when the box was taken. More
    // than kMaxWatchedBytes falls back to EveryFrame.
    void WatchBoundsFields(const void* first, const void* pastLast);

private:
    void Unregister();
    std::uint64_t sequence_ = 0;
    size_t registryIndex_ = static_cast<size_t>(-1);
    BoundsCaching caching_ = BoundsCaching::EveryFrame;
    std::uint8_t watchedBytes_ = 0;
    const unsigned char* watched_ = nullptr;
};

// Sorts its whole subtree as one unit at its own layer and order; inside,
// members sort by their own layer and order.
class SortingGroup : public Component {
    SPROUT_COMPONENT(SortingGroup)
public:
    SortingLayer sortingLayer;
    int sortingOrder = 0;

    static void Describe(TypeBuilder<SortingGroup>& t) {
        t.Field("sortingLayer", &SortingGroup::sortingLayer).Field("sortingOrder", &SortingGroup::sortingOrder);
    }

    void SetSortingLayer(std::string_view name) { sortingLayer = SortingLayer(name); }
    const std::string& sortingLayerName() const { return sortingLayer.Name(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    ~SortingGroup() override;

    std::uint64_t CreationSequence() const { return sequence_; }
    // Enabled groups on active objects (renderers skip the parent walk when 0).
    static int ActiveCount();
    // The nearest enabled group on `go` or above it.
    static const SortingGroup* Find(const GameObject* go);

private:
    std::uint64_t sequence_ = 0;
    bool counted_ = false;
};

// Bounding box of points mapped by a transform.
Rect BoundsOf(const Vec2* points, int count);

}  // namespace engine::render
