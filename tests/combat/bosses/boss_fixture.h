#pragma once
// The combat test world for bosses: the hazard world (tweens, a counting
// camera) with a few small templates, and object counting by name.
#include <algorithm>
#include <string>
#include <vector>

#include "../hazards/hazard_fixture.h"
#include "core/seams/ui_dialogue.h"

namespace combat::bosses::test {

// Stands in for the dialogue popups and records every line a boss says.
struct SaidLines : core::seams::DialoguePopups {
    std::vector<std::string> said;
    bool OpenDialogue(const engine::Template*, const std::string& dialogue, const std::string&,
                      const engine::render::Sprite*, const engine::render::Sprite*, bool) override {
        said.push_back(dialogue);
        return true;
    }
    bool Said(const std::string& line) const { return std::find(said.begin(), said.end(), line) != said.end(); }
};

class BossFixture : public hazards::test::HazardFixture {
protected:
    void SetUp() override {
        HazardFixture::SetUp();
        Add(R"({"name": "TestBoss", "tag": "Enemy", "layer": "Enemy",
            "components": [{"type": "Rigidbody2D", "bodyType": "Dynamic", "constraints": "FreezeRotation"},
                           {"type": "CircleCollider2D", "radius": 0.4},
                           {"type": "EnemyBase", "boss": true, "health": 4, "bossExplosionPrefab": "BossExplosion",
                            "damageAudio": {"Event": "event:/Combat/Hit"},
                            "lootTableObject": "loot_boss", "forcedDrop": "TestLoot"}],
            "children": [{"name": "Sprite", "components": [{"type": "SpriteRenderer"}, {"type": "DynamicSpriteController"}]}]})");
        Add(R"({"name": "TestLoot"})");
        Add(R"({"name": "TestReward"})");
        Add(R"({"name": "TestLitFlame", "components": [{"type": "TestFlame"}]})");
    }
    static void Add(const char* json) {
        nlohmann::json data = nlohmann::json::parse(json);
        const std::string name = data["name"];
        engine::Templates::Add(name, std::move(data));
    }
    // Objects of that name anywhere in the main scene.
    int Count(const std::string& name) const {
        int n = 0;
        for (engine::GameObject* g : main->roots()) n += CountIn(g, name);
        return n;
    }
    static int CountIn(engine::GameObject* g, const std::string& name) {
        int n = !g->IsDestroying() && g->name() == name;
        for (engine::GameObject* c : g->children()) n += CountIn(c, name);
        return n;
    }
    bool SaveFlag(const std::string& key) const { return store->GetData(key, false, false); }
    // Clears the main scene, as leaving the map does.
    void Leave() {
        for (engine::GameObject* g : main->roots()) engine::GameObject::Destroy(g);
        Step();
    }
};

}  // namespace combat::bosses::test
