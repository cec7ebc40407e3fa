#pragma once
// The orb's rim props: a layer of props with its parallax, draw order and
// spacing, and the props it picks from. A layer with no props spawns
// nothing; spacing of 0 or less is read as the smallest step, so filling
// the rim always ends.
#include <string>
#include <vector>

#include "engine/object/field_traits.h"
#include "engine/render/sprite.h"

namespace ui::title {

struct OrbProp {
    SPROUT_RECORD(OrbProp)
public:
    std::string Name;
    const engine::render::Sprite* Sprite = nullptr;
    float OffsetMin = 0, OffsetMax = 0;  // how far below the rim
    float ScaleMax = 1;
    static void Describe(engine::TypeBuilder<OrbProp>& t) {
        t.Field("Name", &OrbProp::Name)
            .Field("Sprite", &OrbProp::Sprite)
            .Field("OffsetMin", &OrbProp::OffsetMin)
            .Field("OffsetMax", &OrbProp::OffsetMax)
            .Field("ScaleMax", &OrbProp::ScaleMax);
    }
};

struct OrbPropLayer {
    SPROUT_RECORD(OrbPropLayer)
public:
    std::string Name;
    float ParallaxMultiplier = 1;
    int SortingLayer = 0;  // draw order of its props
    float DistanceMin = 10, DistanceMax = 20;  // degrees between props, before the parallax
    float ExtraSpeed = 0;
    std::vector<OrbProp> OrbProps;
    float distance = 0;  // run time: degrees left before the next prop

    // Runs the distance down by the parallax times `amount` (degrees per
    // second) times the frame time; true when a prop is due (a new distance is drawn).
    bool CheckForSpawn(float distanceAmount, float deltaTime);
    // A uniformly drawn prop; null when the layer has none.
    const OrbProp* GetRandomProp() const;
    // A distance drawn in [DistanceMin, DistanceMax].
    float RandomDistance() const;

    static void Describe(engine::TypeBuilder<OrbPropLayer>& t) {
        t.Field("Name", &OrbPropLayer::Name)
            .Field("ParallaxMultiplier", &OrbPropLayer::ParallaxMultiplier)
            .Field("SortingLayer", &OrbPropLayer::SortingLayer)
            .Field("DistanceMin", &OrbPropLayer::DistanceMin)
            .Field("DistanceMax", &OrbPropLayer::DistanceMax)
            .Field("ExtraSpeed", &OrbPropLayer::ExtraSpeed)
            .Field("OrbProps", &OrbPropLayer::OrbProps);
    }
};

}  // namespace ui::title
