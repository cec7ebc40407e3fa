#pragma once
// The character fixture with a save folder (so a test can quit and start
// again) and helpers to place planting spots, crops, holes and water.
#include <string>

#include "../character/character_fixture.h"
#include "engine/scene/template.h"
#include "temp_dir.h"

namespace player::crops::test {

using engine::json;

class CropFixture : public player::character::test::CharacterFixture {
protected:
    void SetUp() override {
        persistence::save::ReadWriteSaveManager::SetDataFolderOverride(dir.Path());
        CharacterFixture::SetUp();
    }
    void TearDown() override {
        CharacterFixture::TearDown();
        persistence::save::ReadWriteSaveManager::SetDataFolderOverride(std::nullopt);
    }
    // Quits and starts the game again: the store comes back from its file.
    void Restart() {
        store->Write(false);
        store->Flush();
        CharacterFixture::TearDown();
        CharacterFixture::SetUp();
    }
    static json Object(const std::string& templateName, const std::string& name, engine::Vec2 at,
                       const json& components = json::array()) {
        return {{"template", templateName}, {"name", name}, {"position", {at.x, at.y, 0}}, {"components", components}};
    }
    static json Spot(const std::string& name, const std::string& crop, engine::Vec2 at, const json& settings = {}) {
        json c = {{"type", "PlantController"}, {"crop", crop}};
        if (settings.is_object()) c.update(settings);
        return Object("PlantSpot", name, at, json::array({c}));
    }
    engine::GameObject* Spawn(const char* templateName, engine::Vec2 at) {
        return engine::Instantiate(engine::Templates::Get(templateName), engine::Vec3{at.x, at.y, 0});
    }
    void Water(engine::Vec2 at) { Spawn("WaterSplash", at); }
    void Give(const char* item) { progress->InventoryAddItem(Asset<progress::ItemObject>(item)); }
    bool SaveFlag(const std::string& key) { return store->GetData(key, false, false); }

    test_support::TempDir dir;
};

}  // namespace player::crops::test
