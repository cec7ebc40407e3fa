#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/canvas_group.h"
#include "engine/ui/image_geometry.h"
#include "engine/ui/mask.h"
#include "ui_test_support.h"

using namespace engine;
using namespace engine::ui;
using namespace engine::ui::testing;

namespace {

float Area(const std::vector<UiVertex>& v) {
    float a = 0;
    for (size_t i = 0; i + 2 < v.size(); i += 3) {
        Vec2 p = v[i].position, q = v[i + 1].position, r = v[i + 2].position;
        a += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
    }
    return a;
}

struct Drawing : UiFixture {
    const UiDrawList& Draw() { return UiSystem::Get().BuildDrawList(); }
};

}  // namespace

TEST(ImageGeometry, FillsCoverTheirShare) {
    struct Case {
        FillMethod method;
        int origin;
        float amount;
    } cases[] = {
        {FillMethod::Horizontal, 0, 0.5f}, {FillMethod::Horizontal, 1, 0.25f}, {FillMethod::Vertical, 0, 0.75f},
        {FillMethod::Radial360, 0, 0.25f}, {FillMethod::Radial360, 2, 0.6f},  {FillMethod::Radial360, 3, 1.0f},
        {FillMethod::Radial360, 1, 0.0f},
    };
    for (const Case& c : cases) {
        ImageGeometryInput in;
        in.rect = {-50, -20, 100, 40};
        in.type = ImageType::Filled;
        in.fillMethod = c.method;
        in.fillOrigin = c.origin;
        in.fillAmount = c.amount;
        std::vector<UiVertex> v;
        BuildImageGeometry(in, v);
        // Radial fills sweep angles in the unit square, so their share is
        // exact only at the square's quarter points: check the easy cases.
        if (c.method != FillMethod::Radial360 || c.amount == 0.25f || c.amount == 1 || c.amount == 0)
            EXPECT_NEAR(Area(v), 4000 * c.amount, 1e-2) << static_cast<int>(c.method) << " " << c.amount;
        else
            EXPECT_GT(Area(v), 0);
    }
    // Horizontal from the right keeps the right part of the sprite.
    ImageGeometryInput in;
    in.rect = {0, 0, 100, 10};
    in.type = ImageType::Filled;
    in.fillOrigin = 1;
    in.fillAmount = 0.25f;
    std::vector<UiVertex> v;
    BuildImageGeometry(in, v);
    float minU = 1;
    for (const UiVertex& x : v) minU = std::min(minU, x.uv.x);
    EXPECT_FLOAT_EQ(minU, 0.75f);
}

TEST(ImageGeometry, TextureOffsetWrapsAround) {
    ImageGeometryInput in;
    in.rect = {0, 0, 100, 100};
    in.uvOffset = {0.25f, 0};
    std::vector<UiVertex> v;
    BuildImageGeometry(in, v);
    ASSERT_EQ(v.size(), 12u);  // split in two where the texture wraps
    EXPECT_NEAR(Area(v), 10000, 1e-2);
    // At x = 0 the texture starts a quarter in; where it wraps (x = 75) it starts again.
    for (const UiVertex& x : v) {
        if (x.position.x == 0 || x.position.x == 100) {
            EXPECT_FLOAT_EQ(x.uv.x, 0.25f);
        }
    }
    in.uvOffset = {1.0f, 2.0f};  // whole turns change nothing
    v.clear();
    BuildImageGeometry(in, v);
    EXPECT_EQ(v.size(), 6u);
}

TEST_F(Drawing, ChildrenDrawInOrderWithAlphaAndClips) {
    GameObject* back = Element("Back", nullptr, {0, 0}, {400, 400});
    back->AddComponent<Image>()->color = {0, 0, 1, 1};
    back->AddComponent<Mask>();
    auto* group = back->AddComponent<CanvasGroup>();
    group->alpha = 0.5f;
    GameObject* front = Element("Front", back, {300, 0}, {400, 100});  // sticks out to the right
    front->AddComponent<Image>()->sprite = "ui/front";
    GameObject* top = Element("Top", nullptr, {0, 0}, {10, 10});
    top->AddComponent<Image>();

    const UiDrawList& list = Draw();
    ASSERT_EQ(list.items.size(), 3u);
    EXPECT_EQ(list.items[0].color, Color(0, 0, 1, 0.5f));
    EXPECT_EQ(list.items[1].sprite, "ui/front");
    EXPECT_FALSE(list.items[0].clipped);
    ASSERT_TRUE(list.items[1].clipped);  // inside the mask
    EXPECT_FALSE(list.items[2].clipped);
    // The clip is the mask's rectangle in window pixels (y down).
    const Rect clip = list.items[1].clip;
    EXPECT_FLOAT_EQ(clip.x, 760);
    EXPECT_FLOAT_EQ(clip.y, 340);
    EXPECT_FLOAT_EQ(clip.width, 400);
    // Window coordinates: the front image's top edge is 540 - 50 = 490 pixels down.
    float minY = 1e9f;
    for (std::uint32_t i = list.items[1].firstVertex; i < list.items[1].firstVertex + list.items[1].vertexCount; ++i)
        minY = std::min(minY, list.vertices[i].position.y);
    EXPECT_FLOAT_EQ(minY, 490);

    // Re-parenting to the last root child draws it on top.
    back->SetSiblingIndex(static_cast<int>(canvasObject->children().size()) - 1);
    const UiDrawList& again = Draw();
    EXPECT_EQ(again.items.back().sprite, "ui/front");

    // A hidden mask graphic still clips; a transparent group draws nothing.
    back->GetComponent<Mask>()->showMaskGraphic = false;
    EXPECT_EQ(Draw().items.size(), 2u);
    group->alpha = 0;
    EXPECT_EQ(Draw().items.size(), 1u);
}

TEST_F(Drawing, TextHidesTransparentLettersButNotTheirRoom) {
    GameObject* box = Element("Box", nullptr, {0, 0}, {600, 200});
    auto* text = box->AddComponent<Text>();
    text->fontSize = 20;
    text->color = {1, 1, 1, 1};
    const std::string line = "The <b>quick</b> fox jumps";
    text->SetText(line);
    std::vector<UiTextRunDraw> full(Draw().runs);
    ASSERT_EQ(full.size(), 3u);  // "The ", "quick", " fox jumps"
    EXPECT_TRUE(full[1].bold);
    EXPECT_EQ(full[2].text, " fox jumps");

    // Reveal up to inside "quick": the hidden tail is not drawn, the shown part is where it was.
    text->SetText("The <b>qu<color=#00000000>ick</b> fox jumps</color>");
    const UiDrawList& partial = Draw();
    ASSERT_EQ(partial.runs.size(), 2u);
    EXPECT_EQ(partial.runs[0].text, "The ");
    EXPECT_EQ(partial.runs[1].text, "qu");
    EXPECT_EQ(partial.runs[1].position, full[1].position);

    // A coloured part takes its own colour, multiplied by the group alpha.
    text->SetText("a<color=#FF0000>b</color>");
    box->AddComponent<CanvasGroup>()->alpha = 0.5f;
    const UiDrawList& coloured = Draw();
    ASSERT_EQ(coloured.runs.size(), 2u);
    EXPECT_EQ(coloured.runs[1].color, Color(1, 0, 0, 0.5f));
}

TEST_F(Drawing, ScreenCanvasesDrawBySortingOrder) {
    GameObject* second = GameObject::Create("Overlay");
    second->AddComponent<Canvas>()->sortingOrder = 10;
    GameObject* high = Element("High", second);
    high->AddComponent<Image>()->sprite = "high";
    GameObject* low = Element("Low", nullptr);
    low->AddComponent<Image>()->sprite = "low";
    const UiDrawList& list = Draw();
    ASSERT_EQ(list.items.size(), 2u);
    EXPECT_EQ(list.items[0].sprite, "low");
    EXPECT_EQ(list.items[1].sprite, "high");
    // The one on top takes the pointer.
    GameObject* hit = UiSystem::Get().RaycastTop({960, 540});
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->name(), "High");
}

TEST_F(Drawing, MaterialPropertiesBelongToOneImage) {
    GameObject* a = Element("A", nullptr, {0, 0}, {100, 100});
    GameObject* b = Element("B", nullptr, {0, 0}, {100, 100});
    auto* ia = a->AddComponent<Image>();
    b->AddComponent<Image>();
    ia->Material().SetVector("_OffsetAmount", {0.5f, 0, 0, 0});
    ia->SetMaterialDirty();
    const UiDrawList& list = Draw();
    ASSERT_EQ(list.items.size(), 2u);
    EXPECT_EQ(list.items[0].vertexCount, 12u);  // scrolled: split where the texture wraps
    EXPECT_EQ(list.items[1].vertexCount, 6u);
}
