// The orb's rim props: a layer without props spawns nothing, spacing of 0
// or less still fills the rim and ends, and props are removed after a turn.
#include <gtest/gtest.h>

#include "engine/object/game_object.h"
#include "scene_search.h"
#include "title_game.h"
#include "ui/title/orb_controller.h"
#include "ui/title/orb_prop_layer.h"

namespace ui::title::test {
namespace {

size_t PropCount(OrbController& orb) { return orb.propRoot.Get() ? orb.propRoot.Get()->children().size() : 0; }

TEST(OrbPropLayer, AnEmptyLayerPicksNothingAndSpawnsNothing) {
    OrbPropLayer layer;
    EXPECT_EQ(layer.GetRandomProp(), nullptr);
    test_support::TitleGame game("Menu", {});
    ASSERT_TRUE(game.Booted());
    game.Step();
    auto* orb = test_support::FindNamed(game.runtime(), "Orb")->GetComponent<OrbController>();
    ASSERT_NE(orb, nullptr);
    const size_t before = PropCount(*orb);
    orb->SpawnProp(layer, 10);
    game.Step();
    EXPECT_EQ(PropCount(*orb), before);
}

TEST(OrbPropLayer, SpacingOfZeroOrLessStillFillsTheRimOnce) {
    test_support::TitleGame game("Menu", {});
    ASSERT_TRUE(game.Booted());
    game.Step();
    auto* orb = test_support::FindNamed(game.runtime(), "Orb")->GetComponent<OrbController>();
    ASSERT_NE(orb, nullptr);
    for (float spacing : {0.0f, -5.0f}) {
        SCOPED_TRACE(spacing);
        OrbPropLayer layer;
        layer.DistanceMin = layer.DistanceMax = spacing;
        layer.OrbProps.push_back(orb->orbPropLayers.front().OrbProps.front());
        orb->orbPropLayers = {layer};
        const size_t before = PropCount(*orb);
        orb->FillRim();  // returns: the fill moves on by at least a degree
        EXPECT_GT(PropCount(*orb), before);
        EXPECT_LE(PropCount(*orb), before + 361);
    }
}

TEST(OrbController, PropsNeverPileUp) {
    test_support::TitleGame game("Menu", {});
    ASSERT_TRUE(game.Booted());
    auto* orb = test_support::FindNamed(game.runtime(), "Orb")->GetComponent<OrbController>();
    ASSERT_NE(orb, nullptr);
    orb->maxSpeed = 90;  // a turn in 4 s
    orb->WakeUp(true, false);
    game.Step(2);
    const size_t start = PropCount(*orb);
    ASSERT_GT(start, 0u);
    game.Step(static_cast<int>(2 * 360 / orb->maxSpeed * 60));
    EXPECT_LT(PropCount(*orb), start * 2) << "each prop goes after one turn";
}

}  // namespace
}  // namespace ui::title::test
