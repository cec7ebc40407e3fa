#pragma once
// MapObject: the data asset of one map. Its content is built by the map
// loader in the gameplay scene; the rest says how the map sounds, looks and
// where the player respawns.
//   data/assets/Database/Maps/NAME.json: {"type": "MapObject", "Index": "farm", ...}
#include <string>

#include "audio/fmod/fmod_audio.h"
#include "engine/object/field_traits.h"
#include "engine/scene/asset.h"

namespace core::hub {

class MapObject : public engine::Asset {
    SPROUT_ASSET(MapObject)
public:
    std::string Index;      // key; the display name is the term "map_" + Index + "_name"
    std::string MapPrefab;  // name of the map's content (the map file the loader builds)
    bool StationSpawn = false;
    std::string RespawnSpawnerIndex;
    const MapObject* RespawnMapObject = nullptr;
    std::string hostileIdentifier;  // save flag that makes the map peaceful once set
    bool Music = true;
    bool PlayOnStart = true;
    audio::fmod::FMODAudio MusicAudio;
    audio::fmod::FMODAudio AmbienceAudio;
    // Dressing switches.
    bool TreeCanvas = false, SpecialTreeCanvas = false, FireFlies = false, Clouds = false, Wind = false,
         Darkness = false, FarmhouseDarkness = false, FarmhouseSnow = false, Dust = false, Fog = false,
         Siren = false, Space = false, Sunset = false;
    std::string DefaultSpawnerIndex;  // used by the debug map cheat
    // The map's fixed name in save keys that name a map (a filled hole's):
    // set in the asset so the keys never change with a renamed file.
    std::string AssetName;

    // The translated display name.
    std::string GetName() const;
    // True unless the save flag hostileIdentifier is set (always true without one).
    bool GetHostile() const;
    // "map_" + Index + "_name".
    std::string NameTerm() const { return "map_" + Index + "_name"; }
    // AssetName, or the asset file's name when the asset leaves it empty.
    const std::string& GetKeyName() const { return AssetName.empty() ? Name() : AssetName; }

    static void Describe(engine::TypeBuilder<MapObject>& t) {
        t.Field("Index", &MapObject::Index)
            .Field("MapPrefab", &MapObject::MapPrefab)
            .Field("StationSpawn", &MapObject::StationSpawn)
            .Field("RespawnSpawnerIndex", &MapObject::RespawnSpawnerIndex)
            .Field("RespawnMapObject", &MapObject::RespawnMapObject)
            .Field("hostileIdentifier", &MapObject::hostileIdentifier)
            .Field("Music", &MapObject::Music)
            .Field("PlayOnStart", &MapObject::PlayOnStart)
            .Field("MusicAudio", &MapObject::MusicAudio)
            .Field("AmbienceAudio", &MapObject::AmbienceAudio)
            .Field("TreeCanvas", &MapObject::TreeCanvas)
            .Field("SpecialTreeCanvas", &MapObject::SpecialTreeCanvas)
            .Field("FireFlies", &MapObject::FireFlies)
            .Field("Clouds", &MapObject::Clouds)
            .Field("Wind", &MapObject::Wind)
            .Field("Darkness", &MapObject::Darkness)
            .Field("FarmhouseDarkness", &MapObject::FarmhouseDarkness)
            .Field("FarmhouseSnow", &MapObject::FarmhouseSnow)
            .Field("Dust", &MapObject::Dust)
            .Field("Fog", &MapObject::Fog)
            .Field("Siren", &MapObject::Siren)
            .Field("Space", &MapObject::Space)
            .Field("Sunset", &MapObject::Sunset)
            .Field("DefaultSpawnerIndex", &MapObject::DefaultSpawnerIndex)
            .Field("AssetName", &MapObject::AssetName);
    }
};

}  // namespace core::hub
