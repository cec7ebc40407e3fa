/*
 * Checks where UI rectangles end up, from the canvas scale through anchors and pivots to layout
 * groups and size fitters. Most tests build a small tree under the fixture's canvas, run a frame
 * or call LayoutNow, then compare hand-computed positions. Two spaces are in play: anchored
 * positions and sizes are in canvas units, while CanvasBounds is in screen pixels with y up, so
 * the two differ by the canvas scale. They agree only where that scale is 1.
 */
#include <gtest/gtest.h>

#include "engine/ui/canvas_group.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "ui_test_support.h"

using namespace engine;
using namespace engine::ui;
using namespace engine::ui::testing;

namespace {

// Compares with a tolerance of 0.001, since scaled positions are float sums; the label tells which
// rectangle was off.
void ExpectRect(Rect r, float x, float y, float w, float h, const char* what) {
    EXPECT_NEAR(r.x, x, 1e-3) << what;
    EXPECT_NEAR(r.y, y, 1e-3) << what;
    EXPECT_NEAR(r.width, w, 1e-3) << what;
    EXPECT_NEAR(r.height, h, 1e-3) << what;
}

}  // namespace

// The scale blends the ratios of screen to reference: match 0 takes the width's, match 1 the
// height's. The blend is done on logarithms, so for ratios 1 and 2 halfway gives the square root
// of 2, about 1.414, where a plain average would give 1.5. A zero reference has no ratio, so the
// last argument is returned as it is.
TEST(CanvasScaler, FollowsTheScreen) {
    struct Case {
        Vec2 screen, reference;
        float match, expected;
    } cases[] = {
        {{1920, 1080}, {1920, 1080}, 0, 1},
        {{3840, 2160}, {1920, 1080}, 0.5f, 2},
        {{1280, 720}, {1920, 1080}, 1, 720.0f / 1080},
        {{1920, 2160}, {1920, 1080}, 0.5f, 1.41421356f},  // log blend of 1 and 2
        {{800, 600}, {0, 0}, 0, 1.5f},                    // no reference: the constant factor
    };
    for (const Case& c : cases)
        EXPECT_NEAR(CanvasScaleFactor(c.screen, c.reference, c.match, 1.5f), c.expected, 1e-4) << c.screen.x;
}

// Adds nothing to the fixture; it gives the tests below a suite name of their own.
struct RectLayout : UiFixture {};

TEST_F(RectLayout, AnchorsPivotAndSizeOnAScaledScreen) {
    UiSystem::SetScreenSize({960, 540});
    canvas->referenceResolution = {1920, 1080};  // scale 0.5
    GameObject* panel = Element("Panel", nullptr, {0, 0}, {400, 200});
    RectTransform& pr = EnsureRectTransform(*panel);
    // Top-right corner, 10 in from each edge.
    pr.SetAnchors({1, 1}, {1, 1});
    // With the pivot in the same corner as the anchors, the anchored position is the distance
    // between the two corners, whatever the panel's size.
    pr.SetPivot({1, 1});
    pr.SetAnchoredPosition({-10, -10});
    GameObject* fill = Element("Fill", panel);
    RectTransform& fr = EnsureRectTransform(*fill);
    fr.SetAnchors({0, 0}, {0.5f, 1});  // left half, full height, 4 in
    fr.SetSizeDelta({-8, -8});
    fr.SetAnchoredPosition({0, 0});
    Frame();
    // Every canvas unit is half a pixel here: the 10 unit gap becomes 5 and the 400 x 200 panel
    // becomes 200 x 100, so its left edge is at 755 and its bottom edge at 435.
    ExpectRect(pr.CanvasBounds(), 960 - 5 - 200, 540 - 5 - 100, 200, 100, "panel in pixels");
    // With stretched anchors the size delta is added to the anchored area. Half of 400 is 200,
    // less 8 is 192; the full height of 200 less 8 is 192 as well.
    EXPECT_EQ(fr.Size(), Vec2(192, 192));
    ExpectRect(fr.CanvasBounds(), 755 + 2, 435 + 2, 96, 96, "fill");

    // The parent grows: anchored children follow, keeping their offsets.
    pr.SetSizeDelta({600, 200});
    // No frame runs between the resize and this check, so the bounds have to be up to date on
    // reading. The panel is now 300 pixels wide and starts at 655; the fill is 600 / 2 - 8 = 292
    // units, or 146 pixels.
    ExpectRect(fr.CanvasBounds(), 960 - 5 - 300 + 2, 437, 146, 96, "after resize");
    // The screen size is static state, so it is put back for the tests that follow.
    UiSystem::SetScreenSize({1920, 1080});
}

TEST_F(RectLayout, TransformMovesAndReparentingKeepTheRectInStep) {
    GameObject* a = Element("A", nullptr, {-300, 0}, {200, 200});
    GameObject* b = Element("B", nullptr, {300, 0}, {200, 200});
    GameObject* child = Element("Child", a, {10, 20}, {50, 50});
    RectTransform& cr = EnsureRectTransform(*child);
    Frame();
    // A tween moving the Transform moves the anchored position with it.
    Vec3 p = child->transform().LocalPosition();
    // Only x is changed, by 5, so the anchored position should go from (10, 20) to (15, 20).
    child->transform().SetLocalPosition({p.x + 5, p.y, p.z});
    EXPECT_EQ(cr.AnchoredPosition(), Vec2(15, 20));
    // Re-parenting that keeps the world position keeps the place on screen.
    Vec2 before = Centre(child);
    child->SetParent(b, true);
    Frame();
    EXPECT_NEAR(Centre(child).x, before.x, 1e-3);
    // Under A the child sat at -300 + 15 = -285 on the canvas. Seen from B at 300, the same place
    // is -585, which is 15 - 600.
    EXPECT_NEAR(cr.AnchoredPosition().x, 15 - 600, 1e-3);
    // Re-parenting that keeps local values keeps the anchored position.
    child->SetParent(a, false);
    Frame();
    // The -585 is now measured from A instead of B, so this time the child moves on screen while
    // its local value stays.
    EXPECT_NEAR(cr.AnchoredPosition().x, 15 - 600, 1e-3);
}

TEST_F(RectLayout, LayoutGroupsPlaceChildrenInOrder) {
    // The group has 300 - 20 = 280 units inside its padding. The children and the gap use 100 + 5
    // + 50 = 155, which leaves 125 spare. Left aligned, the second child starts at 10 + 100 + 5 =
    // 115. Centred, both shift by half the spare room, 62.5. Expanding gives each child 62.5 more,
    // so the sizes are 162.5 and 112.5 and the second starts at 177.5. Without size control the
    // children keep their own 40, and the second starts at 55.
    struct Case {
        const char* name;
        bool vertical, control, expand;
        TextAnchor align;
        // expected x/y (from the group's left/top) and sizes of the two children
        float pos0, pos1, size0, size1;
    } cases[] = {
        // Preferred sizes 100 and 50 in a 300 wide group, padding 10, spacing 5.
        {"row, no expand, left", false, true, false, TextAnchor::UpperLeft, 10, 115, 100, 50},
        {"row, no expand, centred", false, true, false, TextAnchor::UpperCenter, 72.5f, 177.5f, 100, 50},
        {"row, expand", false, true, true, TextAnchor::UpperLeft, 10, 177.5f, 162.5f, 112.5f},
        {"row, own sizes", false, false, false, TextAnchor::UpperLeft, 10, 55, 40, 40},
        {"column, no expand", true, true, false, TextAnchor::UpperLeft, 10, 115, 100, 50},
    };
    for (const Case& c : cases) {
        GameObject* g = Element(c.name, nullptr, {0, 0}, {300, 300});
        // The casts give both branches one type; the conditional operator does not accept two
        // unrelated derived pointers.
        LayoutGroup* group = c.vertical ? static_cast<LayoutGroup*>(g->AddComponent<VerticalLayoutGroup>())
                                        : static_cast<LayoutGroup*>(g->AddComponent<HorizontalLayoutGroup>());
        group->padding = {10, 10, 10, 10};
        group->spacing = 5;
        group->childControlWidth = group->childControlHeight = c.control;
        group->childForceExpandWidth = group->childForceExpandHeight = c.expand;
        group->childAlignment = c.align;
        RectTransform* kids[2];
        for (int i = 0; i < 2; ++i) {
            // The size of 40 differs from both preferred sizes, so a result shows whether the
            // group or the child decided it.
            GameObject* k = Element("k" + std::to_string(i), g, {}, {40, 40});
            auto* e = k->AddComponent<LayoutElement>();
            (c.vertical ? e->preferredHeight : e->preferredWidth) = i == 0 ? 100 : 50;
            kids[i] = &EnsureRectTransform(*k);
        }
        GameObject* hidden = Element("hidden", g, {}, {40, 40});
        hidden->SetActive(false);  // inactive children take no room
        group->LayoutNow();
        const Rect gb = EnsureRectTransform(*g).CanvasBounds();
        for (int i = 0; i < 2; ++i) {
            const Rect kb = kids[i]->CanvasBounds();
            // Columns are measured down from the group's top edge. With y up, that edge is y +
            // height, for the group and the child alike.
            const float pos = c.vertical ? (gb.y + gb.height) - (kb.y + kb.height) : kb.x - gb.x;
            const float size = c.vertical ? kb.height : kb.width;
            EXPECT_NEAR(pos, i == 0 ? c.pos0 : c.pos1, 1e-3) << c.name << " child " << i;
            EXPECT_NEAR(size, i == 0 ? c.size0 : c.size1, 1e-3) << c.name << " child " << i;
        }
        GameObject::Destroy(g);
        Frame();
    }
}

TEST_F(RectLayout, LayoutOnceThenSwitchedOffKeepsPlaces) {
    GameObject* g = Element("Row", nullptr, {0, 0}, {300, 100});
    auto* row = g->AddComponent<HorizontalLayoutGroup>();
    // Two 80 wide children leave 140 of the 300 units spare. With expansion off that room stays
    // empty, which keeps the expected places simple sums of widths.
    row->childForceExpandWidth = false;
    GameObject* a = Element("A", g, {}, {80, 40});
    GameObject* b = Element("B", g, {}, {80, 40});
    a->AddComponent<LayoutElement>()->preferredWidth = 80;
    b->AddComponent<LayoutElement>()->preferredWidth = 80;
    row->LayoutNow();
    // Switching off stops further layout but does not undo the positions already written.
    row->SetEnabled(false);
    const Vec2 placeB = EnsureRectTransform(*b).AnchoredPosition();
    EXPECT_NEAR(placeB.x, 120, 1e-3);  // 80 + its own half
    // Switched off: a new sibling and moves are left alone.
    GameObject* c = Element("C", g, {}, {80, 40});
    c->AddComponent<LayoutElement>()->preferredWidth = 80;
    // C goes to the front while the row is off. The order counts only once the row is on again,
    // when C pushes A and B along.
    c->SetSiblingIndex(0);
    EnsureRectTransform(*b).SetAnchoredPosition({200, placeB.y});
    Frame(2);
    EXPECT_EQ(EnsureRectTransform(*b).AnchoredPosition(), Vec2(200, placeB.y));
    // Switched on again, it lays out every frame.
    row->SetEnabled(true);
    Frame();
    EXPECT_NEAR(EnsureRectTransform(*b).AnchoredPosition().x, 200, 1e-3);  // C, A, B: 80 + 80 + 40
}

TEST_F(RectLayout, SizeFitterFollowsTextAndGroup) {
    GameObject* plate = Element("NamePlate", nullptr, {0, 0}, {10, 10});
    auto* row = plate->AddComponent<HorizontalLayoutGroup>();
    row->padding = {12, 12, 4, 4};
    auto* fit = plate->AddComponent<ContentSizeFitter>();
    // The plate's size comes from its content: the fitter asks for the preferred size, which the
    // row forms from its label's preferred size plus the padding.
    fit->horizontalFit = fit->verticalFit = FitMode::PreferredSize;
    GameObject* label = Element("Label", plate);
    auto* text = label->AddComponent<Text>();
    text->fontSize = 20;
    // Overflow keeps the name on one line, so its preferred width does not depend on the plate,
    // which starts only 10 wide.
    text->horizontalOverflow = HorizontalWrapMode::Overflow;
    text->SetText("Gorbel");
    Frame();
    const float textWidth = text->PreferredWidth();
    EXPECT_GT(textWidth, 0);
    // The padding adds 12 + 12 = 24 across and 4 + 4 = 8 down. The text's own measure is used as
    // the base, because letter widths depend on the font.
    EXPECT_NEAR(EnsureRectTransform(*plate).Width(), textWidth + 24, 1e-3);
    EXPECT_NEAR(EnsureRectTransform(*plate).Height(), text->PreferredHeight() + 8, 1e-3);
    text->SetText("Gorbel the Great");
    Frame();
    EXPECT_NEAR(EnsureRectTransform(*plate).Width(), text->PreferredWidth() + 24, 1e-3);
    EXPECT_GT(text->PreferredWidth(), textWidth);
}
