// Scene objects' shares of the touch controls' visibility, balanced against
// the device manager's own hide at start and against popups.
#include "input/devices/set_view_touch_stick.h"

#include "input_fixture.h"

namespace input::devices::test {
namespace {

using SetViewTouchStickTest = InputFixture;

SetViewTouchStick* AddShower(bool deactivateOnDestroy = false, bool editorOnly = false) {
    auto* s = engine::GameObject::Create("TouchShower")->AddComponent<SetViewTouchStick>();
    s->isDeactivateOnDestroy = deactivateOnDestroy;
    s->isRunOnlyEditor = editorOnly;
    return s;
}

TEST_F(SetViewTouchStickTest, CountsBalanceWithTheManagersHideAndPopups) {
    Boot();
    EXPECT_EQ(dm->touchStickCountEnable, -1);  // the manager's own hide
    AddShower();
    AddShower();
    dm->SetViewTouchStick(false);  // a popup opens
    Frame();
    EXPECT_EQ(dm->touchStickCountEnable, 0);
}

TEST_F(SetViewTouchStickTest, DestroyTakesBackOnlyWhenAskedAndEditorOnlyOnesDoNothing) {
    Boot();
    SetViewTouchStick* kept = AddShower(false);
    SetViewTouchStick* taken = AddShower(true);
    AddShower(true, /*editorOnly=*/true);
    Frame();
    EXPECT_EQ(dm->touchStickCountEnable, 1);
    engine::GameObject::Destroy(kept->gameObject());
    engine::GameObject::Destroy(taken->gameObject());
    Frame();
    EXPECT_EQ(dm->touchStickCountEnable, 0);

    // A hider gives its hide back when it goes.
    SetViewTouchStick* hider = AddShower(true);
    hider->isEnable = false;
    Frame();
    EXPECT_EQ(dm->touchStickCountEnable, -1);
    engine::GameObject::Destroy(hider->gameObject());
    Frame();
    EXPECT_EQ(dm->touchStickCountEnable, 0);
}

}  // namespace
}  // namespace input::devices::test
