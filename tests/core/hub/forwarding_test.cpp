#include <gtest/gtest.h>

#include "core/seams/core_camera.h"
#include "core/seams/core_maps.h"
#include "core/seams/core_popups.h"
#include "core_fixture.h"
#include "engine/object/field_traits.h"

using namespace core::hub;
using namespace core::hub::test;

namespace {

// A scene component that registers like the gameplay camera does.
class TestCamera : public engine::Component, public core::seams::GameCamera {
    SPROUT_COMPONENT(TestCamera)
public:
    float shake = 0, rotShake = 0;
    engine::GameObject* focus = nullptr;
    // Connecting happens in Start, so the manager knows the camera only after a frame has run.
    void Start() override { GameManager::Instance()->ConnectCamera(this); }
    // Keeps the larger amount, so shakes of 0.3 and then 0.2 leave 0.3, and a test sees the
    // strongest one that was forwarded.
    void Shake(float amount) override { shake = std::max(shake, amount); }
    void RotShake(float amount) override { rotShake = std::max(rotShake, amount); }
    void SetSecondaryFocus(engine::GameObject* f) override { focus = f; }
    engine::GameObject* GetSecondaryFocus() const override { return focus; }
};
SPROUT_REGISTER_COMPONENT(TestCamera, engine::Component)

struct TestSpawner : core::seams::PopupSpawner {
    bool accept = true;
    int spawned = 0, lost = 0;
    // Presses the first button at once if there is one, which proves that the callback arrived.
    // The result is the test's choice, so a refusal can be played too.
    bool SpawnPopup(const engine::Template*, std::function<void()> b1, std::function<void()>) override {
        ++spawned;
        if (b1) b1();
        return accept;
    }
    void LosePopup() override { ++lost; }
    core::popups::PopupBase* GetCurrentPopup() const override { return nullptr; }
};

struct TestLoaderTarget : core::seams::MapLoader {
    int music = 0;
    engine::GameObject* ghost = nullptr;
    void PlayMusic() override { ++music; }
    void SetGhost(engine::GameObject* g) override { ghost = g; }
};

}  // namespace

TEST_F(ManagersFixture, PopupsWithoutASpawnerAreRefusedAndLeaveThePromptsAlone) {
    Boot();
    EXPECT_FALSE(gm->CheckIfPopupSpawnerExists());
    EXPECT_FALSE(gm->CreatePopup(nullptr, {}, {}, false));
    EXPECT_FALSE(gm->CreatePopup(nullptr, {}, {}, true));
    // A refused popup must not wipe the prompts, since nothing would then be covering them.
    EXPECT_EQ(prompts.clears, 0);
    EXPECT_EQ(gm->GetCurrentPopup(), nullptr);
    gm->LosePopup();  // nothing to forward to

    TestSpawner spawner;
    gm->ConnectPopupSpawner(&spawner);
    bool pressed = false;
    EXPECT_TRUE(gm->CreatePopup(nullptr, [&] { pressed = true; }, {}, false));
    EXPECT_TRUE(pressed);
    EXPECT_EQ(prompts.clears, 1);
    EXPECT_EQ(spawner.lost, 0);
    spawner.accept = false;
    EXPECT_FALSE(gm->CreatePopup(nullptr, {}, {}, true));  // forced: the old one goes first
    // The old popup was closed even though the spawner then refused the new one: closing comes
    // before spawning and is not undone.
    EXPECT_EQ(spawner.lost, 1);
    // Ends in the same LosePopup() call on the spawner, which raises the count from 1 to 2.
    gm->DestoyPopup();
    EXPECT_EQ(spawner.lost, 2);
    gm->ConnectPopupSpawner(nullptr);
}

TEST_F(ManagersFixture, CameraForwardingEndsWithTheCamerasScene) {
    Boot();
    gm->CameraShake(0.3f);  // no camera: ignored
    EXPECT_EQ(gm->CameraGetSecondaryFocus(), nullptr);

    engine::Scene* main = rt->CreateScene("Main");
    // Objects are created in the active scene, so the camera and its focus belong to Main and
    // vanish with it, while the manager stays in its own scene.
    rt->SetActiveScene(main);
    auto* camera = engine::GameObject::Create("Camera")->AddComponent<TestCamera>();
    auto* bud = engine::GameObject::Create("Bud");
    Frame();
    ASSERT_TRUE(gm->CheckIfCameraExists());
    EXPECT_EQ(gm->GetCameraController(), camera);
    gm->CameraShake(0.3f);
    gm->CameraShake(0.2f);
    gm->CameraRotShake(5);
    gm->CameraSetSecondaryFocus(bud);
    EXPECT_EQ(camera->shake, 0.3f);
    EXPECT_EQ(camera->rotShake, 5.0f);
    EXPECT_EQ(gm->CameraGetSecondaryFocus(), bud);

    rt->UnloadSceneAsync(main);
    // The unload is asynchronous, so it is given two frames to finish.
    Frame();
    Frame();
    EXPECT_FALSE(gm->CheckIfCameraExists());
    EXPECT_EQ(gm->GetCameraController(), nullptr);
    gm->CameraShake(1);  // absent: nothing happens
    EXPECT_EQ(gm->CameraGetSecondaryFocus(), nullptr);
}

TEST_F(ManagersFixture, MapLoaderBossBarOverlayAndCat) {
    Boot();
    // Nothing is connected yet. These calls only have to return without failing.
    gm->MapLoaderPlayMusic();
    gm->DisplayDeath(nullptr, "death_missile");
    gm->ConnectBoss(nullptr);
    EXPECT_EQ(gm->GetBoss(), nullptr);
    EXPECT_FALSE(gm->CheckIfBossHealthBarExists());

    TestLoaderTarget loaderTarget;
    gm->ConnectMapLoader(&loaderTarget);
    auto* ghost = engine::GameObject::Create("Ghost");
    gm->MapLoaderPlayMusic();
    gm->MapLoaderSetGhost(ghost);
    EXPECT_EQ(loaderTarget.music, 1);
    EXPECT_EQ(loaderTarget.ghost, ghost);

    auto* cat = engine::GameObject::Create("iii");
    gm->ConnectIIICatObject(cat);
    EXPECT_EQ(gm->GetIIICatObject(), cat);
    engine::GameObject::Destroy(cat);
    // The cat is not disconnected by hand. Once the frame has carried out the destruction, the
    // getter must answer null and not a stale pointer.
    Frame();
    EXPECT_EQ(gm->GetIIICatObject(), nullptr);
    gm->ConnectMapLoader(nullptr);
}

TEST_F(ManagersFixture, ASecondGameManagerIsRemovedAndChangesNothing) {
    Boot();
    Frame();
    // Station differs from the default farm, so a second manager that set up the shared state
    // again would be noticed.
    gm->SetCurrentMapObject(station);
    auto* go = engine::GameObject::Create("GameManager");
    auto* stray = go->AddComponent<GameManager>();
    (void)stray;
    Frame();
    EXPECT_EQ(GameManager::Instance(), gm);
    // Only the surplus component is removed; its game object is still there to be asked.
    EXPECT_EQ(go->GetComponent<GameManager>(), nullptr);
    EXPECT_EQ(gm->GetCurrentMapObject(), station);
}
