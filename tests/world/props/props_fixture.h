#pragma once
// A gameplay scene with the real player and the prop templates, a stand-in
// for the popup modules that records what would be shown, and a reload that
// keeps the save store (a map change) or reads it back from its file (a restart).
#include "../../player/character/character_fixture.h"

#include <vector>

#include "temp_dir.h"

#include "core/seams/ui_cutscenes.h"
#include "core/seams/ui_documents.h"
#include "player/character/interaction_controller.h"

namespace world::props::test {

using engine::json;

struct PopupRecorder : core::seams::CutscenePopups, core::seams::DocumentPopups {
    std::vector<const player::progress::ItemObject*> items;
    std::vector<const player::progress::DocumentObject*> documents;
    bool OpenGetItem(const engine::Template*, const player::progress::ItemObject* item) override {
        items.push_back(item);
        return true;
    }
    bool OpenGetTrinket(const engine::Template*, const player::progress::TrinketObject*) override { return true; }
    bool OpenCutscene(const engine::Template*, const std::string&) override { return true; }
    bool OpenBoss(const engine::Template*, combat::life::EnemyBase*, const std::string&, const std::string&,
                  const engine::render::Sprite*) override {
        return true;
    }
    bool OpenDocument(const engine::Template*, const player::progress::DocumentObject* document, bool backdrop) override {
        EXPECT_TRUE(backdrop);
        documents.push_back(document);
        return true;
    }
};

class PropsFixture : public player::character::test::CharacterFixture {
public:
    // One object of `templ` named `name` at (x, 0), its component `type` set from `settings`.
    static json Prop(const char* templ, const char* name, float x, const char* type, const json& settings = json::object()) {
        json c = {{"type", type}};
        c.update(settings);
        return {{"template", templ}, {"name", name}, {"position", {x, 0, 0}}, {"components", {c}}};
    }

protected:
    void SetUp() override {
        persistence::save::ReadWriteSaveManager::SetDataFolderOverride(dir.Path());
        Boot();
    }
    void TearDown() override {
        Quit();
        persistence::save::ReadWriteSaveManager::SetDataFolderOverride(std::nullopt);
    }
    void Boot() {
        CharacterFixture::SetUp();
        core::base::Seam<core::seams::CutscenePopups>::Connect(&popups);
        core::base::Seam<core::seams::DocumentPopups>::Connect(&popups);
    }
    void Quit() {
        core::base::Seam<core::seams::CutscenePopups>::Reset();
        core::base::Seam<core::seams::DocumentPopups>::Reset();
        CharacterFixture::TearDown();
    }
    template <class T>
    T* Get(const char* name) {
        engine::GameObject* go = Find(name);
        return go ? go->GetComponent<T>() : nullptr;
    }
    // The same scene again: after a map change (the store stays in memory),
    // or after quitting and starting the game again (it comes back from its file).
    void Reload(const json& objects, bool restart) {
        if (restart) {
            store->Write(false);
            ASSERT_TRUE(store->Flush());
            Quit();
            Boot();
        } else {
            UnloadMain();
        }
        ASSERT_NE(LoadMain(objects), nullptr);
    }
    bool Flag(const char* key) { return store->GetData(key, false, false); }
    test_support::TempDir dir;
    PopupRecorder popups;
};

}  // namespace world::props::test
