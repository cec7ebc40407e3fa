/*
 * Turns the game manager's current map into a running scene. Start fetches the map, BuildMap
 * instantiates its template under this object, and Dress then switches the scene's own props,
 * particles and audio to match the map's flags before it saves. Update carries on from what Dress
 * left: it counts speedrun time, turns the farmhouse lights on, pulses the siren and asks once for
 * the train's radio dialogue. The manager, audio, train mode and save store are each checked
 * before use, so a scene without one of them skips that part.
 */
#include "core/maps/map_loader_controller.h"

#include <algorithm>
#include <cmath>

#include "audio/fmod/fmod_manager.h"
#include "core/hub/game_manager.h"
#include "core/maps/save_flag.h"
#include "core/seams/core_maps.h"
#include "core/seams/persistence_save.h"
#include "core/seams/train_run.h"
#include "engine/anim/animator.h"
#include "engine/base/log.h"
#include "engine/maps/maps.h"
#include "engine/object/game_object.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/runtime/state_hash.h"
#include "engine/scene/template.h"
#include "engine/time/time.h"

namespace core::maps {

SPROUT_REGISTER_COMPONENT(MapLoaderController, engine::Component)

void MapLoaderController::Describe(engine::TypeBuilder<MapLoaderController>& t) {
    t.Field("farmhouseDarknessIdentifier", &MapLoaderController::farmhouseDarknessIdentifier)
        .Field("sirenColor", &MapLoaderController::sirenColor)
        .Field("sirenFreq", &MapLoaderController::sirenFreq)
        .Field("treeCanvas", &MapLoaderController::treeCanvas)
        .Field("specialTreeCanvas", &MapLoaderController::specialTreeCanvas)
        .Field("farmhouseDarkness", &MapLoaderController::farmhouseDarkness)
        .Field("darkness", &MapLoaderController::darkness)
        .Field("clouds", &MapLoaderController::clouds)
        .Field("sirenSpriteRenderer", &MapLoaderController::sirenSpriteRenderer)
        .Field("firefliesParticleSystem", &MapLoaderController::firefliesParticleSystem)
        .Field("dustParticleSystem", &MapLoaderController::dustParticleSystem)
        .Field("snowParticleSystem", &MapLoaderController::snowParticleSystem)
        .Field("fogParticleSystem", &MapLoaderController::fogParticleSystem)
        .Field("windParticleSystem", &MapLoaderController::windParticleSystem)
        .Field("spaceGameObject", &MapLoaderController::spaceGameObject)
        .Field("trainBackgroundObject", &MapLoaderController::trainBackgroundObject)
        .Field("trainTracksObject", &MapLoaderController::trainTracksObject)
        .Method("PlayMusic", &MapLoaderController::PlayMusic);
}

namespace {

// An unset reference is skipped, so a scene may leave out a prop.
void Show(engine::Ref<engine::GameObject>& ref, bool on) {
    if (auto* go = ref.Get()) go->SetActive(on);
}

// This only stops: a wanted system is left exactly as the scene set it up and is not started here.
void KeepParticles(engine::Ref<engine::render::ParticleSystem>& ref, bool wanted) {
    if (wanted) return;
    if (auto* ps = ref.Get()) ps->StopAndClear();
}

}  // namespace

// The order matters: BuildMap and Dress both read currentMapObject, and the manager is given this
// loader before any map content is instantiated. Without a map the build returns early, but Dress
// still runs.
void MapLoaderController::Start() {
    hub::GameManager* gm = hub::GameManager::Instance();
    currentMapObject = gm ? gm->GetCurrentMapObject() : nullptr;
    if (gm) gm->ConnectMapLoader(this);
    if (!currentMapObject) engine::log::Warning("map loader: no current map; the scene stays empty");
    BuildMap();
    Dress();
}

void MapLoaderController::BuildMap() {
    if (!currentMapObject) return;
    if (currentMapObject->MapPrefab.empty()) {
        engine::log::Warning("map \"" + currentMapObject->Index + "\" names no MapPrefab; nothing to build");
        return;
    }
    const engine::Template* content = engine::maps::Maps::Get(currentMapObject->MapPrefab);
    if (!content) {
        engine::log::Error("map \"" + currentMapObject->Index + "\": its MapPrefab \"" +
                           currentMapObject->MapPrefab + "\" did not load");
        return;
    }
    mapRoot_ = engine::Instantiate(content, gameObject());
}

// Dress asks this once and keeps the answer in trainCar_, which Update reads later.
bool MapLoaderController::IsTrainCar() const {
    seams::TrainMode* train = core::base::Seam<core::seams::TrainMode>::Get();
    return train && currentMapObject && train->IsTrainCar(currentMapObject);
}

void MapLoaderController::Dress() {
    hub::GameManager* gm = hub::GameManager::Instance();
    // Two views of the same map: map may be null and goes where absence matters (SetCurrentMap,
    // SetRespawn), while m can always be read for flags.
    const hub::MapObject* map = currentMapObject;
    static const hub::MapObject kNoMap;  // an absent map dresses as a plain one
    const hub::MapObject& m = map ? *map : kNoMap;

    // Train mode.
    trainCar_ = IsTrainCar();
    seams::TrainMode* train = core::base::Seam<core::seams::TrainMode>::Get();
    if (train) {
        train->SetCurrentMap(map, trainCar_);
        train->ClearDisplayedTrinket();
    }
    Show(trainBackgroundObject, trainCar_);
    if (train && !train->IsDailyRunActive() && !m.StationSpawn) train->FetchDailyChallenge();
    // The tracks are destroyed rather than hidden, so unlike the backdrop they cannot be shown
    // again in this scene.
    if (!trainCar_) {
        if (auto* tracks = trainTracksObject.Get()) engine::GameObject::Destroy(tracks);
    }

    // Music and ambience.
    if (auto* fmod = audio::fmod::FMODManager::Instance()) {
        // A map with Music set but PlayOnStart clear starts with its music stopped; PlayMusic can
        // start it later.
        if (m.Music && m.PlayOnStart)
            fmod->PlayMusic(m.MusicAudio.Event);
        else
            fmod->StopMusic(true);
        if (m.AmbienceAudio.Event.empty())
            fmod->StopAmbience(true);
        else
            fmod->PlayAmbience(m.AmbienceAudio.Event);
    }

    Show(treeCanvas, m.TreeCanvas);
    Show(specialTreeCanvas, m.SpecialTreeCanvas);
    Show(clouds, m.Clouds);

    // One flag drives two opposite effects. On a map with both FarmhouseSnow and
    // FarmhouseDarkness, a set flag keeps the snow and hides the darkness, and a clear flag does
    // the reverse.
    const bool lightsFlag = SaveFlag(farmhouseDarknessIdentifier);
    KeepParticles(firefliesParticleSystem, m.FireFlies);
    KeepParticles(dustParticleSystem, m.Dust);
    KeepParticles(snowParticleSystem, m.FarmhouseSnow && lightsFlag);
    KeepParticles(fogParticleSystem, m.Fog);
    KeepParticles(windParticleSystem, m.Wind);

    Show(farmhouseDarkness, false);
    if (m.FarmhouseDarkness && !lightsFlag) Show(farmhouseDarkness, true);
    Show(darkness, m.Darkness);

    if (auto* siren = sirenSpriteRenderer.Get()) {
        // The resting colour must be taken before the first Update, which overwrites the sprite's
        // colour with a blend.
        darkColor = siren->color;
        siren->gameObject()->SetActive(m.Siren);
    }
    if (gm) {
        if (m.Siren) gm->StartSiren();
        else gm->StopSiren();
    }
    Show(spaceGameObject, m.Space);

    // The station flag, respawn point and speedrun time are all set before Save is called. Without
    // a map the previous respawn point stays.
    if (seams::SaveStore* store = core::base::Seam<core::seams::SaveStore>::Get()) store->SetData("station_spawn", m.StationSpawn, false);
    if (gm) {
        if (map) gm->SetRespawn(map->RespawnSpawnerIndex, map->RespawnMapObject);
        gm->SaveSpeedrunTime();
        gm->Save(true);
    }
}

void MapLoaderController::Update() {
    hub::GameManager* gm = hub::GameManager::Instance();
    if (gm && !core::seams::IsSceneLoading()) gm->CountSpeedrunTime();

    // Fires at most once, and waits while a ghost is present. The darkness must be showing: if the
    // flag was already set at Start, Dress left it hidden, so nothing triggers unless SetGhost
    // shows it.
    if (!farmhouseLightsOn && currentMapObject && currentMapObject->FarmhouseDarkness && !ghostObject.Get()) {
        engine::GameObject* dark = farmhouseDarkness.Get();
        if (dark && dark->activeSelf() && SaveFlag(farmhouseDarknessIdentifier)) {
            farmhouseLightsOn = true;
            if (auto* animator = dark->GetComponent<engine::anim::Animator>()) animator->SetTrigger("Lights");
        }
    }

    if (auto* siren = sirenSpriteRenderer.Get()) {
        // The clamp cuts off the negative half of the sine, so the siren rests at darkColor for
        // half of each cycle. With sirenFreq 8 a cycle lasts 2π/8, about 0.79 seconds: roughly
        // 0.39 pulsing, then 0.39 dark.
        float t = std::clamp(static_cast<float>(std::sin(engine::Time::time() * sirenFreq)), 0.0f, 1.0f);
        siren->color = engine::Color::Lerp(darkColor, sirenColor, t);
    }

    // The flag is set before the car is checked, so there is a single attempt, on the first
    // Update.
    if (!checkedForTrainDialogue) {
        checkedForTrainDialogue = true;
        if (trainCar_)
            if (seams::TrainMode* train = core::base::Seam<core::seams::TrainMode>::Get()) train->ShowRadioDialogue(currentMapObject);
    }
}

// Ignores the Music and PlayOnStart flags that Dress obeys. Describe also registers it by name.
void MapLoaderController::PlayMusic() {
    if (!currentMapObject) return;
    if (auto* fmod = audio::fmod::FMODManager::Instance()) fmod->PlayMusic(currentMapObject->MusicAudio.Event);
}

// Shows the darkness whatever the map or save flag says; while the ghost exists, Update holds back
// the lights.
void MapLoaderController::SetGhost(engine::GameObject* ghost) {
    ghostObject = ghost;
    Show(farmhouseDarkness, true);
}

// The map is hashed by its Index, since a pointer value can differ between runs; no map hashes as
// an empty string.
void MapLoaderController::HashState(engine::StateHasher& hasher) const {
    hasher.Add(currentMapObject ? currentMapObject->Index : std::string());
    hasher.AddBool(farmhouseLightsOn);
    hasher.AddBool(checkedForTrainDialogue);
}

}  // namespace core::maps
