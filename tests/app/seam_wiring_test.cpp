// Every seam is wired: the real game boots into "Main", and then every slot
// seam has a live implementation connected and every object seam is
// implemented by some registered component type, except the seams whose
// providing module is not built yet (kNotBuiltYet). Building a provider means
// connecting its seams and taking them off that list; at the end it is empty.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/host/game_host.h"
#include "core/base/seam.h"
#include "core/seams/core_maps.h"
#include "core/seams/persistence_save.h"
#include "engine/base/log.h"
#include "engine/object/component.h"
#include "engine/object/type_info.h"
#include "temp_dir.h"

namespace {

// Seams whose provider is not built yet, with the module that will provide them.
const std::set<std::string_view> kNotBuiltYet = {
};

// True when some registered component type implements the object seam.
bool ImplementedBySomeComponent(const core::base::SeamInfo& seam) {
    for (const engine::TypeInfo* type : engine::TypeRegistry::All()) {
        if (type->kind != engine::TypeKind::Component || !type->createComponent) continue;
        std::unique_ptr<engine::Component> c(type->createComponent());
        if (c && seam.implementedBy(*c)) return true;
    }
    return false;
}

// The seams that are not wired, each with why.
std::vector<std::string> Unwired() {
    std::vector<std::string> out;
    for (const core::base::SeamInfo* seam : core::base::Seams::All()) {
        const bool wired = seam->kind == core::base::SeamKind::Slot ? seam->connected() : ImplementedBySomeComponent(*seam);
        if (!wired)
            out.push_back(std::string(seam->name) + " (" + std::string(seam->kind == core::base::SeamKind::Slot ? "slot" : "object") +
                          " seam; " + std::string(seam->implementer) + " of " + std::string(seam->provider) + ")");
    }
    return out;
}

std::string NameOf(const std::string& line) { return line.substr(0, line.find(' ')); }

class SeamWiring : public ::testing::Test {
protected:
    void SetUp() override {
        engine::log::SetStderrEnabled(false);
        app::HostOptions o;
        o.headless = true;
        o.gameData = "data";
        o.dataDir = dir.Path();
        o.scene = "Main";
        host = std::make_unique<app::GameHost>(o);
        ASSERT_TRUE(host->Boot());
        // Until the first map has loaded and the player stands in it.
        for (int i = 0; i < 600 && (core::seams::IsSceneLoading() || host->runtime().FindScene("Loading")); ++i)
            host->Step();
        host->Steps(10);
    }
    void TearDown() override {
        host.reset();
        engine::log::SetStderrEnabled(true);
    }

    test_support::TempDir dir;
    std::unique_ptr<app::GameHost> host;
};

TEST_F(SeamWiring, EverySeamIsConnectedExceptThoseWhoseProviderIsNotBuilt) {
    std::set<std::string> unwired;
    for (const std::string& line : Unwired()) {
        unwired.insert(NameOf(line));
        EXPECT_TRUE(kNotBuiltYet.count(NameOf(line))) << "not wired: " << line;
    }
    for (std::string_view pending : kNotBuiltYet) {
        EXPECT_NE(core::base::Seams::Find(pending), nullptr) << pending << " is not a seam any more: take it off kNotBuiltYet";
        EXPECT_TRUE(unwired.count(std::string(pending)))
            << pending << " is wired now: take it off kNotBuiltYet";
    }
}

TEST_F(SeamWiring, EverySeamNamesItsProviderAndImplementerOnce) {
    std::set<std::string_view> names;
    for (const core::base::SeamInfo* seam : core::base::Seams::All()) {
        EXPECT_TRUE(names.insert(seam->name).second) << seam->name << " is registered twice";
        EXPECT_NE(seam->provider.find('/'), std::string_view::npos) << seam->name << ": provider is a module folder";
        EXPECT_FALSE(seam->implementer.empty()) << seam->name;
    }
}

TEST_F(SeamWiring, ASeamWhoseConnectionIsRemovedIsReported) {
    ASSERT_NE(core::base::Seam<core::seams::SaveStore>::Get(), nullptr);
    core::seams::SaveStore* store = core::base::Seam<core::seams::SaveStore>::Get();
    core::base::Seam<core::seams::SaveStore>::Reset();
    std::vector<std::string> unwired = Unwired();
    core::base::Seam<core::seams::SaveStore>::Connect(store);
    const bool reported = std::any_of(unwired.begin(), unwired.end(), [](const std::string& l) { return NameOf(l) == "SaveStore"; });
    EXPECT_TRUE(reported);
    const core::base::SeamInfo* info = core::base::Seams::Find("SaveStore");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->provider, "persistence/save");
    EXPECT_EQ(info->implementer, "ReadWriteSaveManager");
}

}  // namespace
