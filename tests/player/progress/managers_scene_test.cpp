// The managers' scene of the game data boots with the audio, options and
// player progress managers configured as the demo world wants them.
#include "expect_logged_errors.h"
#include "player_fixture.h"

namespace player::progress::test {
namespace {

TEST(ManagersScene, BootsWithTheProgressAudioAndOptionsManagers) {
    engine::log::SetStderrEnabled(false);
    test_support::ExpectLoggedErrors expectErrors("unknown component type");  // later modules this program does not link
    PlayerFixture::LoadGameAssets();  // (other parts' assets are not this test's business)
    engine::LogCapture log;
    engine::audio::AudioSystem mixer;
    mixer.LoadEvents("data/audio/events.json");
    engine::i18n::Localization::Main().Load("data/i18n/terms.csv");
    {
        engine::Runtime rt;
        ASSERT_NE(rt.LoadSceneNow("Managers"), nullptr);
        rt.Frames(2);
        for (const auto& e : log.Entries())
            if (e.level == engine::LogLevel::Error && e.text.find("unknown component type") == std::string::npos)
                ADD_FAILURE() << e.text;
        PlayerManager* progress = PlayerManager::Instance();
        ASSERT_NE(progress, nullptr);
        EXPECT_EQ(progress->heartsMax, 2);
        EXPECT_EQ(progress->defaultHearts, 3);
        EXPECT_EQ(progress->heartbeatAudio.Event, "event:/Player/Heartbeat");
        ASSERT_EQ(progress->GetInventories().size(), 3u);
        EXPECT_TRUE(progress->GetInventory("Active")->Equippable);
        EXPECT_FALSE(progress->GetInventory("Key")->Equippable);
        EXPECT_TRUE(progress->GetInventory("Hat")->Equippable);
        EXPECT_EQ(progress->GetCurrentHealth(), 12);
        EXPECT_NE(audio::fmod::FMODManager::Instance(), nullptr);
        ASSERT_NE(ui::options::OptionsManager::Instance(), nullptr);
        EXPECT_TRUE(engine::Prefs::HasKey("options_volume_master"));
    }
    engine::Prefs::DeleteAll();
    engine::Assets::Clear();
    engine::Templates::Clear();
    engine::log::SetStderrEnabled(true);
}

}  // namespace
}  // namespace player::progress::test
