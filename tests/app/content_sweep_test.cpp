// Every piece of content under data/ runs headless for 60 frames through the
// real host without an error in the log (warnings are allowed):
//  - every scene, booted as the game boots it (the managers' scene first);
//  - every template, instantiated into a running "Main";
//  - every map, entered the way a passage enters it (each MapObject whose
//    MapPrefab names it becomes the current map and "Main" is loaded again);
//    a map that no MapObject names is instantiated from the map library.
// One test per piece of content, named after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/host/game_host.h"
#include "core/hub/map_object.h"
#include "core/maps/change_map.h"
#include "core/maps/map_loader_controller.h"
#include "core/seams/core_maps.h"
#include "engine/base/log.h"
#include "engine/maps/maps.h"
#include "engine/object/game_object.h"
#include "engine/scene/asset.h"
#include "engine/scene/template.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFrames = 60;

struct Content {
    enum class Kind { Scene, Template, Map } kind;
    std::string name;  // scene or template name; a map's path below data/maps without ".tmj"
};

// Names the piece in gtest's messages instead of dumping its bytes.
void PrintTo(const Content& c, std::ostream* os) { *os << c.name; }

std::vector<Content> Discover() {
    std::vector<Content> out;
    std::error_code ec;
    auto stems = [&](const fs::path& folder, const char* ext, bool recurse, Content::Kind kind) {
        std::vector<std::string> names;
        auto add = [&](const fs::directory_entry& e) {
            if (e.is_regular_file() && e.path().extension() == ext)
                names.push_back(fs::relative(e.path(), folder).replace_extension().generic_string());
        };
        if (recurse)
            for (const auto& e : fs::recursive_directory_iterator(folder, ec)) add(e);
        else
            for (const auto& e : fs::directory_iterator(folder, ec)) add(e);
        std::sort(names.begin(), names.end());
        for (auto& n : names) out.push_back({kind, n});
    };
    stems("data/scenes", ".json", false, Content::Kind::Scene);
    stems("data/templates", ".json", false, Content::Kind::Template);
    stems("data/maps", ".tmj", true, Content::Kind::Map);
    return out;
}

std::string TestName(const ::testing::TestParamInfo<Content>& info) {
    static const char* kinds[] = {"scene", "template", "map"};
    std::string name = std::string(kinds[static_cast<int>(info.param.kind)]) + "_" + info.param.name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

class ContentSweep : public ::testing::TestWithParam<Content> {
protected:
    void SetUp() override { engine::log::SetStderrEnabled(false); }
    void TearDown() override { engine::log::SetStderrEnabled(true); }

    app::HostOptions Options(const std::string& scene) const {
        app::HostOptions o;
        o.headless = true;
        o.gameData = "data";
        o.dataDir = dir.Path();
        o.scene = scene;
        o.seed = 1;
        return o;
    }
    // Steps until no map change is under way; false when it never ends.
    static bool StepUntilLoaded(app::GameHost& host) {
        for (int i = 0; i < 600; ++i) {
            if (!core::seams::IsSceneLoading() && !host.runtime().FindScene("Loading")) return true;
            host.Step();
        }
        return false;
    }
    // Each MapObject naming the map is entered as a passage enters it.
    void EnterMapsOf(const std::string& mapName) {
        std::vector<std::string> entries;  // the MapObjects' indices
        {
            app::GameHost probe(Options("Managers"));
            ASSERT_TRUE(probe.Boot());
            for (const core::hub::MapObject* m : engine::Assets::All<core::hub::MapObject>())
                if (m->MapPrefab == mapName) entries.push_back(m->Index);
        }
        if (entries.empty()) {
            // Not a game map (a demo room): its template, in a running "Main".
            app::GameHost host(Options("Main"));
            ASSERT_TRUE(host.Boot());
            host.Steps(5);
            const engine::Template* t = engine::maps::Maps::Get(mapName);
            ASSERT_NE(t, nullptr) << "map " << mapName << " did not load";
            ASSERT_NE(engine::Instantiate(t), nullptr);
            host.Steps(kFrames);
            return;
        }
        for (const std::string& index : entries) {
            SCOPED_TRACE("MapObject " + index);
            // The managers alone first, so the game manager's start does not overrule the map.
            app::GameHost host(Options("Managers"));
            ASSERT_TRUE(host.Boot());
            host.Step();
            const core::hub::MapObject* map = nullptr;
            for (const core::hub::MapObject* m : engine::Assets::All<core::hub::MapObject>())
                if (m->Index == index) map = m;
            ASSERT_NE(map, nullptr);
            ASSERT_TRUE(core::maps::ChangeMap(map, map->DefaultSpawnerIndex, core::base::LoadingScreenType::Fade, nullptr));
            ASSERT_TRUE(StepUntilLoaded(host)) << "the change to " << index << " never ended";
            engine::Scene* main = host.runtime().FindScene("Main");
            ASSERT_NE(main, nullptr);
            core::maps::MapLoaderController* loader = nullptr;
            for (engine::GameObject* root : main->roots())
                if ((loader = root->GetComponent<core::maps::MapLoaderController>())) break;
            ASSERT_NE(loader, nullptr);
            EXPECT_EQ(loader->currentMapObject, map);
            EXPECT_NE(loader->GetMapRoot(), nullptr) << "map " << index << " built nothing";
            host.Steps(kFrames);
        }
    }

    test_support::TempDir dir;
};

TEST_P(ContentSweep, RunsWithoutErrors) {
    const Content& c = GetParam();
    engine::LogCapture log;
    switch (c.kind) {
    case Content::Kind::Scene: {
        app::GameHost host(Options(c.name));
        ASSERT_TRUE(host.Boot()) << "scene " << c.name << " did not boot";
        host.Steps(kFrames);
        break;
    }
    case Content::Kind::Template: {
        app::GameHost host(Options("Main"));
        ASSERT_TRUE(host.Boot());
        host.Steps(5);  // the map is built and the player stands in it
        const engine::Template* t = engine::Templates::Get(c.name);
        ASSERT_NE(t, nullptr) << "template " << c.name << " did not load";
        ASSERT_NE(engine::Instantiate(t, engine::Vec3{12, -7, 0}), nullptr);
        host.Steps(kFrames);
        break;
    }
    case Content::Kind::Map:
        EnterMapsOf(c.name);
        break;
    }
    std::string errors;
    for (const engine::LogEntry& e : log.Entries())
        if (e.level == engine::LogLevel::Error) errors += "  " + e.text + "\n";
    EXPECT_TRUE(errors.empty()) << "errors while running " << TestName({c, 0}) << ":\n" << errors;
}

INSTANTIATE_TEST_SUITE_P(Data, ContentSweep, ::testing::ValuesIn(Discover()), TestName);

}  // namespace
