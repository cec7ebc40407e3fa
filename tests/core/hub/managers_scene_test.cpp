// The managers' scene of the game's data starts every manager of this part.
#include <gtest/gtest.h>

#include "core_fixture.h"
#include "diagnostics/logging/debug_plus.h"
#include "diagnostics/logging/debug_plus_manager.h"
#include "engine/base/files.h"
#include "expect_logged_errors.h"

using namespace core::hub;
using namespace core::hub::test;

TEST_F(ManagersFixture, TheGamesManagersSceneCreatesTheManagers) {
    test_support::ExpectLoggedErrors expectErrors;  // the game data names types this program does not link
    engine::Assets::Clear();
    engine::Assets::LoadAll("data/assets");
    engine::RuntimeOptions o;
    o.userDir = dir.string();
    rt = std::make_unique<engine::Runtime>(o);
    engine::Scene* scene = rt->LoadSceneNow("Managers");
    ASSERT_NE(scene, nullptr);
    rt->Frame(1.0 / 60);
    ASSERT_NE(diagnostics::logging::DebugPlusManager::Instance(), nullptr);
    ASSERT_NE(persistence::save::ReadWriteSaveManager::Instance(), nullptr);
    ASSERT_NE(GameManager::Instance(), nullptr);
    EXPECT_TRUE(fs::exists(dir / "data.dat"));
    const MapObject* start = GameManager::Instance()->GetCurrentMapObject();
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->Index, "demo_meadow");
    EXPECT_EQ(start->RespawnMapObject, start);

    // A stray second copy of the scene does no work.
    auto* store = persistence::save::ReadWriteSaveManager::Instance();
    const auto before = engine::files::ReadBytes((dir / "data.dat").string());
    ASSERT_NE(rt->LoadSceneNow("Managers"), nullptr);
    rt->Frames(3);
    EXPECT_EQ(persistence::save::ReadWriteSaveManager::Instance(), store);
    EXPECT_EQ(engine::files::ReadBytes((dir / "data.dat").string()), before);
    diagnostics::logging::DebugPlus::SetLogType(diagnostics::logging::LogTypeGame::Gameplay);
}
