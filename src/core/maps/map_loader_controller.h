#pragma once
// MapLoaderController: lives in "Main" and, when the scene starts, builds the
// game manager's current map under itself, then plays its music and
// ambience, dresses the scene (trees, clouds, darkness, particles, siren,
// space, train backdrop), records the station flag and the respawn point,
// stores the speedrun time and saves automatically.
#include <string>

#include "core/hub/map_object.h"
#include "core/seams/core_maps.h"
#include "engine/base/math.h"
#include "engine/object/field_traits.h"

namespace engine::render {
class ParticleSystem;
class SpriteRenderer;
}  // namespace engine::render

namespace core::maps {

class MapLoaderController : public engine::Component, public seams::MapLoader {
    SPROUT_COMPONENT(MapLoaderController)
public:
    // --- settings ---
    std::string farmhouseDarknessIdentifier;  // save flag: the farmhouse lights are on
    engine::Color sirenColor = engine::Color::White();
    float sirenFreq = 8;
    engine::Ref<engine::GameObject> treeCanvas, specialTreeCanvas, farmhouseDarkness, darkness, clouds;
    engine::Ref<engine::render::SpriteRenderer> sirenSpriteRenderer;
    engine::Ref<engine::render::ParticleSystem> firefliesParticleSystem, dustParticleSystem, snowParticleSystem,
        fogParticleSystem, windParticleSystem;
    engine::Ref<engine::GameObject> spaceGameObject, trainBackgroundObject, trainTracksObject;

    // --- state ---
    const hub::MapObject* currentMapObject = nullptr;
    bool farmhouseLightsOn = false;
    bool checkedForTrainDialogue = false;
    engine::Ref<engine::GameObject> ghostObject;
    engine::Color darkColor = engine::Color::White();

    void Start() override;
    void Update() override;

    void PlayMusic() override;
    void SetGhost(engine::GameObject* ghost) override;

    // The built map's root, or null (no map, or its content did not load).
    engine::GameObject* GetMapRoot() const { return mapRoot_.Get(); }

    void HashState(engine::StateHasher& hasher) const override;
    static void Describe(engine::TypeBuilder<MapLoaderController>& t);

private:
    void BuildMap();
    void Dress();
    bool IsTrainCar() const;

    engine::Ref<engine::GameObject> mapRoot_;
    bool trainCar_ = false;
};

}  // namespace core::maps
