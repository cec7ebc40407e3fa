// The managers' scene of the game data creates both input managers with the
// three gamepad styles and their prompt icons.
#include "engine/render/sprite.h"
#include "engine/scene/asset.h"
#include "engine/scene/template.h"
#include "expect_logged_errors.h"
#include "input/devices/device_manager2.h"
#include "input_fixture.h"

namespace input::devices::test {
namespace {

TEST_F(InputFixture, TheManagersSceneCreatesBothInputManagers) {
    test_support::ExpectLoggedErrors expectErrors;  // the game data names types this program does not link
    log = std::make_unique<engine::LogCapture>();
    rt = std::make_unique<engine::Runtime>();
    devices.runtime = rt.get();
    rt->AddSystem(&devices, engine::SystemOrder::Devices);
    ASSERT_NE(rt->LoadSceneNow("Managers"), nullptr);
    Frame(2);
    // (other parts' managers are not this test's business)
    for (const auto& e : log->Entries())
        if (e.level == engine::LogLevel::Error && (e.text.find("Device") != std::string::npos ||
                                                   e.text.find("input/") != std::string::npos))
            ADD_FAILURE() << e.text;
    DeviceManager* m = DeviceManager::Instance();
    ASSERT_NE(m, nullptr);
    ASSERT_NE(DeviceManager2::Instance(), nullptr);
    EXPECT_EQ(m->GetGamepadStyleNames(), (std::vector<std::string>{"Xbox", "PlayStation", "Nintendo"}));
    for (const GamepadStyle& s : m->styles) {
        SCOPED_TRACE(s.Name);
        for (const engine::render::Sprite* icon : {s.InteractIcon, s.UseIcon, s.SwapIcon, s.LeftSwapIcon, s.RightSwapIcon})
            EXPECT_NE(icon, nullptr);
    }
    EXPECT_EQ(m->switchStyle.Name, "Nintendo");
    EXPECT_EQ(m->touchStickCountEnable, -1);
    EXPECT_EQ(DeviceManager::GetBindingAsString(DeviceManager::GetGorbelActions()->Interact), "Z");
    rt.reset();
    engine::Assets::Clear();
    engine::Templates::Clear();
}

}  // namespace
}  // namespace input::devices::test
