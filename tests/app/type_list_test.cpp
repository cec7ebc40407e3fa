/*
 * Checks the text of the type listing against the type registry, and checks separately how a
 * source path is cut. The first test parses the option, then calls the listing function directly
 * and reads each line back as name, kind and file. The parsed rows serve both the checks on the
 * whole list and the lookups of a few known types.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/host/options.h"
#include "app/host/type_list.h"
#include "engine/object/type_info.h"

namespace {
struct Listed {
    std::string kind, file;
};
}  // namespace

// `sprout --list-types`: every registered type once, sorted, with its kind and
// the file that registers it below src/.
TEST(ListTypes, EveryRegisteredTypeOnceSortedWithItsSourceFile) {
    app::HostOptions o;
    std::string err;
    ASSERT_TRUE(app::ParseOptions({"--list-types"}, o, err)) << err;
    EXPECT_TRUE(o.listTypes);
    EXPECT_NE(std::string(app::UsageText()).find("--list-types"), std::string::npos);

    std::istringstream lines(app::TypeList());
    // Keeps the order and repeats of the output, which the map below loses: both the sort check
    // and the duplicate check need it.
    std::vector<std::string> names;
    std::map<std::string, Listed> byName;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string name;
        Listed l;
        // Extraction fails on a line with fewer than three fields, a blank one included, and ends
        // the test there.
        ASSERT_TRUE(fields >> name >> l.kind >> l.file) << line;
        names.push_back(name);
        byName[name] = l;
    }
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    EXPECT_EQ(names.size(), byName.size()) << "a type listed twice";
    EXPECT_EQ(names.size(), engine::TypeRegistry::All().size());
    for (const auto& [name, l] : byName) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(l.kind == "component" || l.kind == "asset");
        EXPECT_TRUE(l.file.ends_with(".cpp")) << l.file;
        EXPECT_EQ(l.file.find("src/"), std::string::npos) << l.file;
    }
    struct Case {
        const char* name;
        const char* kind;
        const char* file;
        bool whole;  // the game's folders move: only their file names are checked
    };
    // The leading slash makes the suffix match a whole file name: "/map_object.cpp" rejects
    // "core/old_map_object.cpp".
    for (const Case& c : {Case{"GameManager", "component", "/game_manager.cpp", false},
                          Case{"MapObject", "asset", "/map_object.cpp", false},
                          Case{"SpriteRenderer", "component", "engine/render/sprite_renderer.cpp", true}}) {
        SCOPED_TRACE(c.name);
        auto it = byName.find(c.name);
        ASSERT_NE(it, byName.end());
        EXPECT_EQ(it->second.kind, c.kind);
        if (c.whole) EXPECT_EQ(it->second.file, c.file);
        else EXPECT_TRUE(it->second.file.ends_with(c.file)) << it->second.file;
    }
}

TEST(ListTypes, SourcePathsAreCutBelowTheLastSourceFolder) {
    using engine::detail::PathBelowSources;
    // With two "src/" folders the last one counts; cutting at the first would leave
    // "sprout/src/core/game_manager.cpp".
    EXPECT_EQ(PathBelowSources("/home/me/src/sprout/src/core/game_manager.cpp"), "core/game_manager.cpp");
    EXPECT_EQ(PathBelowSources("../../src/engine/render/sprite_renderer.cpp"), "engine/render/sprite_renderer.cpp");
    EXPECT_EQ(PathBelowSources("src/app/demo/world_demo.cpp"), "app/demo/world_demo.cpp");
    // Without a "src/" folder the path comes back unchanged.
    EXPECT_EQ(PathBelowSources("/work/tests/app/probe.cpp"), "/work/tests/app/probe.cpp");
}
