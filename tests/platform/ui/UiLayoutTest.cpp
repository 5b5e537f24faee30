/*
 * Checks where interface rectangles land on the screen, by comparing hand-worked numbers with what
 * RectTransform, CanvasScaler and UiLayout report. Most tests build a canvas, set anchors, pivot,
 * size and position on rectangles below it, and read back the screen rectangle; no frame has to
 * pass for that. The placement values and the object's Transform are two views of one position, so
 * a change made through either must show in the other. Unless a test changes the screen, it is
 * 1080 x 1920 and the canvas scale is 1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/backends/headless/EngineHarness.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLayout.h"

namespace {

void ExpectRect(const Rect& actual, const Rect& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.width, expected.width, tolerance);
    EXPECT_NEAR(actual.height, expected.height, tolerance);
}

void ExpectVec(Vector2 actual, Vector2 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// Rectangles are made under a parent's Transform because RectTransform is a component beside it,
// not a kind of Transform; the tests go through `transform()` for parents, scale and rotation.
class UiLayoutTest : public ::testing::Test {
protected:
    Canvas* MakeCanvas(const std::string& name = "Canvas") {
        GameObject* go = GameObject::Create(name);
        go->AddComponent<RectTransform>();
        go->AddComponent<CanvasScaler>();
        return go->AddComponent<Canvas>();
    }
    // The parent is set before the RectTransform is added. Anchors and pivot keep their defaults,
    // which puts the pivot in the middle, so callers that need other values must set them.
    RectTransform* MakeRect(Transform* parent, const std::string& name) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(parent, false);
        return go->AddComponent<RectTransform>();
    }
    // Bottom-left anchored and pivoted, so that the numbers are the rectangle's in the parent.
    RectTransform* MakeBox(Transform* parent, const std::string& name, Rect r) {
        RectTransform* rt = MakeRect(parent, name);
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({0, 0});
        rt->SetSizeDelta({r.width, r.height});
        rt->SetAnchoredPosition({r.x, r.y});
        return rt;
    }

    EngineHarness h;
};

// The dim backdrop behind a popup: stretched over the canvas and two units beyond each edge,
// placed as the canvas's first child so that it is drawn under the popup's own content.
TEST_F(UiLayoutTest, ShieldBackdropStretchesTwoUnitsBeyondTheCanvas) {
    Canvas* canvas = MakeCanvas();
    MakeBox(canvas->transform(), "Content", {100, 100, 200, 200})
        ->gameObject()
        ->AddComponent<Image>();
    RectTransform* shield = MakeRect(canvas->transform(), "Shield");
    shield->gameObject()->AddComponent<Image>()->SetColor({0, 0, 0, 0.45f});
    // Shield was made after Content and would be drawn over it; moving it to the front of the
    // child list puts it first in the draw list, which runs from back to front.
    shield->transform()->SetAsFirstSibling();
    shield->transform()->SetLocalScale({1, 1, 1});
    shield->SetAnchors({0, 0}, {1, 1});
    shield->SetPivot({0.5f, 0.5f});
    shield->SetOffsetMax({2, 2});
    shield->SetOffsetMin({-2, -2});

    // The offsets are measured from the anchored edges, so -2 and 2 add 4 to each side length:
    // 1084 x 1924. `rect()` is the same area measured from the pivot, here the centre, so it
    // starts at -1084 / 2 = -542 and -1924 / 2 = -962. The size delta is 2 - (-2) = 4.
    ExpectRect(shield->screenRect(), {-2, -2, 1084, 1924});
    ExpectRect(shield->rect(), {-542, -962, 1084, 1924});
    ExpectVec(shield->sizeDelta(), {4, 4});
    ExpectVec(shield->anchoredPosition(), {0, 0});
    ExpectVec(shield->offsetMin(), {-2, -2});
    ExpectVec(shield->offsetMax(), {2, 2});
    EXPECT_FLOAT_EQ(shield->transform()->localPosition().z, 0.0f);

    std::vector<UiLayout::DrawItem> drawn;
    UiLayout::CollectDrawList(drawn);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].graphic->name(), "Shield");
    EXPECT_EQ(drawn[1].graphic->name(), "Content");
}

// The cases are filled in by position, so the order of these fields must match the tables.
struct PlacementCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect screen;  // expected, on the 1080 x 1920 reference screen
    Vector2 offsetMin, offsetMax;
};

// Each placement read back through the screen rectangle and the offsets, and rebuilt from the
// offsets alone, which must land on the same rectangle.
TEST_F(UiLayoutTest, AnchorsPivotAndAnchoredPositionPlaceTheRectangle) {
    // The lower offset is the anchored position minus pivot x size delta, and the upper one is the
    // lower plus size delta. For the bar along the top, x gives 0 - 0.5 x -40 = 20 and 20 - 40 =
    // -20, and y gives -100 - 150 = -250 and -100. Its anchors span 0 to 1080 at height 1920, so
    // it lies at x 20, y 1670 and is 1040 wide.
    const PlacementCase cases[] = {
        {"centred default",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 100},
         {490, 910, 100, 100},
         {-50, -50},
         {50, 50}},
        {"bottom-left corner",
         {0, 0},
         {0, 0},
         {0, 0},
         {10, 20},
         {200, 100},
         {10, 20, 200, 100},
         {10, 20},
         {210, 120}},
        {"top-right, pivot in the corner",
         {1, 1},
         {1, 1},
         {1, 1},
         {-30, -40},
         {300, 100},
         {750, 1780, 300, 100},
         {-330, -140},
         {-30, -40}},
        {"bar along the top",
         {0, 1},
         {1, 1},
         {0.5f, 1},
         {0, -100},
         {-40, 150},
         {20, 1670, 1040, 150},
         {20, -250},
         {-20, -100}},
        {"stretched, moved by its pivot",
         {0, 0},
         {1, 1},
         {0, 0},
         {5, 5},
         {-10, -10},
         {5, 5, 1070, 1910},
         {5, 5},
         {-5, -5}},
        {"right half, off-centre pivot",
         {0.5f, 0},
         {1, 1},
         {0.25f, 0.5f},
         {0, 0},
         {0, -200},
         {540, 100, 540, 1720},
         {0, 100},
         {0, -100}},
    };
    Canvas* canvas = MakeCanvas();
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform* rt = MakeRect(canvas->transform(), c.name);
        rt->SetAnchors(c.anchorMin, c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetSizeDelta(c.sizeDelta);
        rt->SetAnchoredPosition(c.anchoredPosition);
        ExpectRect(rt->screenRect(), c.screen);
        ExpectVec(rt->offsetMin(), c.offsetMin);
        ExpectVec(rt->offsetMax(), c.offsetMax);

        // Goes the other way: only the offsets are given, and the anchored position and size delta
        // must be worked back from them. A second rectangle is used so that no value set above can
        // help.
        RectTransform* rebuilt = MakeRect(canvas->transform(), std::string(c.name) + " again");
        rebuilt->SetAnchors(c.anchorMin, c.anchorMax);
        rebuilt->SetPivot(c.pivot);
        rebuilt->SetOffsetMin(c.offsetMin);
        rebuilt->SetOffsetMax(c.offsetMax);
        ExpectRect(rebuilt->screenRect(), c.screen);
        ExpectVec(rebuilt->anchoredPosition(), c.anchoredPosition);
        ExpectVec(rebuilt->sizeDelta(), c.sizeDelta);
    }

    // Nested: a child stretched over the upper-right quarter of a panel.
    RectTransform* panel = MakeBox(canvas->transform(), "Panel", {100, 200, 400, 300});
    RectTransform* quarter = MakeRect(panel->transform(), "Quarter");
    // The panel's middle is at (300, 350) and its upper-right corner at (500, 500), so a size
    // delta of zero gives exactly 200 x 150.
    quarter->SetAnchors({0.5f, 0.5f}, {1, 1});
    quarter->SetSizeDelta({0, 0});
    quarter->SetAnchoredPosition({0, 0});
    ExpectRect(quarter->screenRect(), {300, 350, 200, 150});
    // The width asked for is the final one, not an addition to the anchored 200. It grows about
    // the pivot at x 400, by 30 on each side, so the left edge goes from 300 to 270.
    quarter->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 260);
    ExpectRect(quarter->screenRect(), {270, 350, 260, 150});
}

struct ScalerCase {
    int width, height;
    CanvasScaler::ScreenMatchMode mode;
    float match;
    float factor;
};

TEST_F(UiLayoutTest, ScalerFitsTheReferenceLayoutToOtherScreens) {
    using Mode = CanvasScaler::ScreenMatchMode;
    // The two ratios are width / 1080 and height / 1920. At 1080 x 2400 they are 1 and 1.25: a
    // match of 0 takes the first, 1 the second, and 0.5 their geometric mean, the root of 1.25.
    // Expand takes the smaller and Shrink the larger; for 1920 x 1080 the smaller is 1080 / 1920 =
    // 0.5625.
    const ScalerCase cases[] = {
        {1080, 1920, Mode::MatchWidthOrHeight, 0.0f, 1.0f},
        {720, 1280, Mode::MatchWidthOrHeight, 0.0f, 2.0f / 3.0f},
        {1080, 2400, Mode::MatchWidthOrHeight, 0.0f, 1.0f},
        {1080, 2400, Mode::MatchWidthOrHeight, 1.0f, 1.25f},
        {1080, 2400, Mode::MatchWidthOrHeight, 0.5f, std::sqrt(1.25f)},
        {1080, 2400, Mode::Expand, 0.0f, 1.0f},
        {1080, 2400, Mode::Shrink, 0.0f, 1.25f},
        {1920, 1080, Mode::Expand, 0.0f, 0.5625f},
    };
    // Stands alone without an object or a canvas, as the screen size is passed in as an argument.
    CanvasScaler scaler;
    for (const ScalerCase& c : cases) {
        scaler.SetScreenMatchMode(c.mode);
        scaler.SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(
            scaler.ComputeScaleFactor({static_cast<float>(c.width), static_cast<float>(c.height)}),
            c.factor, 1e-5f)
            << c.width << " x " << c.height << " match " << c.match;
    }

    // A button anchored to the bottom centre, on a smaller phone, and after the screen changes
    // under a running game.
    Screen::SetSize(720, 1280);
    Canvas* canvas = MakeCanvas();
    RectTransform* button = MakeRect(canvas->transform(), "Play");
    button->SetAnchors({0.5f, 0}, {0.5f, 0});
    button->SetPivot({0.5f, 0});
    button->SetSizeDelta({540, 200});
    button->SetAnchoredPosition({0, 100});
    // The canvas keeps the reference size and scales by 720 / 1080 = 2/3. The button covers 270 to
    // 810 across in canvas units, which becomes 180 to 540 on the screen.
    ExpectVec(canvas->canvasSize(), {1080, 1920});
    ExpectRect(button->screenRect(), {180, 100.0f * 2 / 3, 360, 200.0f * 2 / 3});

    RectTransform* corner = MakeBox(canvas->transform(), "Corner", {0, 0, 10, 10});
    corner->SetAnchors({1, 1}, {1, 1});
    corner->SetPivot({1, 1});
    corner->SetAnchoredPosition({0, 0});
    // The width is back to 1080, so the scale is 1 and the extra height makes the canvas taller.
    // The corner's pivot follows its anchor to the new top right, while the button stays at the
    // bottom.
    Screen::SetSize(1080, 2400);
    h.Step();
    // The world position is current after the frame; nobody had to ask for a rectangle first.
    EXPECT_NEAR(corner->transform()->position().x, 1080.0f, 1e-3f);
    EXPECT_NEAR(corner->transform()->position().y, 2400.0f, 1e-3f);
    ExpectRect(button->screenRect(), {270, 100, 540, 200});
}

TEST_F(UiLayoutTest, LocalScaleAndRotationActAroundThePivot) {
    Canvas* canvas = MakeCanvas();
    RectTransform* box = MakeBox(canvas->transform(), "Box", {500, 500, 200, 100});
    box->gameObject()->AddComponent<Image>();

    // Halving about the bottom-left pivot leaves that corner at (500, 500) and pulls the far one
    // in to (600, 550). (650, 540) was inside at full size and no longer is.
    box->transform()->SetLocalScale({0.5f, 0.5f, 1});
    ExpectRect(box->screenRect(), {500, 500, 100, 50});
    EXPECT_TRUE(box->ContainsScreenPoint({590, 540}));
    EXPECT_FALSE(box->ContainsScreenPoint({650, 540}));

    // Scaled to nothing (the first frame of a scale-up tween): nothing can be hit.
    box->transform()->SetLocalScale({0, 0, 0});
    EXPECT_FALSE(box->ContainsScreenPoint({500, 500}));
    EXPECT_EQ(UiLayout::RaycastTop({500, 500}), nullptr);

    // Flat in depth but not in the screen's plane: still there.
    box->transform()->SetLocalScale({1, 1, 0});
    // A depth scale of 0 leaves the 3D matrix without an inverse, so a hit test that relied on one
    // would miss this rectangle, although it is at full size on the screen.
    EXPECT_TRUE(box->ContainsScreenPoint({600, 550}));

    // A quarter turn counter-clockwise about the bottom-left pivot.
    box->transform()->SetLocalScale({1, 1, 1});
    box->transform()->SetLocalEulerAngles({0, 0, 90});
    // The turn sends (x, y) from the pivot to (-y, x), so the 200 x 100 box now reaches 100 to the
    // left and 200 up.
    ExpectRect(box->screenRect(), {400, 500, 100, 200});
    EXPECT_TRUE(box->ContainsScreenPoint({450, 650}));
    EXPECT_FALSE(box->ContainsScreenPoint({550, 550}));
    Vector2 local;
    // The point lies (-50, 150) from the pivot; turned back by 90 degrees, that is (150, 50) in
    // the box's own axes.
    ASSERT_TRUE(box->ScreenPointToLocalPoint({450, 650}, local));
    ExpectVec(local, {150, 50});

    // Edge-on to the view: no point of the screen lands on it.
    box->transform()->SetLocalEulerAngles({0, 90, 0});
    EXPECT_FALSE(box->ScreenPointToLocalPoint({500, 550}, local));
}

// Whoever moves the Transform (a tween, a re-parent, a local position of zero) moves the
// rectangle; a parent that changes size carries its children along by their anchors.
TEST_F(UiLayoutTest, TransformMovesFromOutsideAreTakenUp) {
    Canvas* canvas = MakeCanvas();
    RectTransform* panel = MakeRect(canvas->transform(), "Panel");
    panel->SetAnchors({0, 0}, {0, 0});
    panel->SetSizeDelta({400, 300});
    panel->SetAnchoredPosition({300, 250});  // (100, 100) to (500, 400), the pivot in the middle
    RectTransform* marker = MakeRect(panel->transform(), "Marker");
    marker->SetAnchors({0, 0}, {0, 0});
    marker->SetSizeDelta({20, 20});

    marker->transform()->SetLocalPosition({0, 0, 0});  // onto the panel's pivot
    // The anchored position is counted from the panel's bottom-left corner, and the pivot lies
    // half of 400 x 300 away from it: (200, 150).
    ExpectVec(marker->anchoredPosition(), {200, 150});
    ExpectRect(marker->screenRect(), {290, 240, 20, 20});

    RectTransform* other = MakeBox(canvas->transform(), "Other", {600, 600, 100, 100});
    // With `true` the marker stays where it is on the screen, so its anchored position is worked
    // out anew against the other parent: 300 - 600 = -300 and 250 - 600 = -350.
    marker->transform()->SetParent(other->transform(), true);
    ExpectRect(marker->screenRect(), {290, 240, 20, 20});
    ExpectVec(marker->anchoredPosition(), {-300, -350});

    RectTransform* badge = MakeRect(panel->transform(), "Badge");
    badge->SetAnchors({1, 1}, {1, 1});
    badge->SetPivot({1, 1});
    badge->SetSizeDelta({50, 50});
    badge->SetAnchoredPosition({0, 0});
    // The panel widens about its centre at x 300 and now spans 0 to 600. The badge hangs from the
    // top-right corner, so it moves to 550 to 600 without being touched itself.
    panel->SetSizeDelta({600, 300});
    EXPECT_NEAR(badge->transform()->position().x, panel->screenRect().x + 600, 1e-3f);
    ExpectRect(badge->screenRect(), {550, 350, 50, 50});
}

TEST_F(UiLayoutTest, ClonedInterfaceLandsWhereTheOriginalIs) {
    Canvas* canvas = MakeCanvas();
    RectTransform* panel = MakeBox(canvas->transform(), "Panel", {100, 100, 400, 300});
    RectTransform* bar = MakeRect(panel->transform(), "Bar");
    bar->SetAnchors({0, 1}, {1, 1});
    bar->SetPivot({0.5f, 1});
    bar->SetSizeDelta({-20, 40});
    bar->SetAnchoredPosition({0, -10});

    RectTransform* copy = Object::Instantiate(panel, canvas->transform());
    ExpectRect(copy->screenRect(), panel->screenRect());
    RectTransform* copiedBar =
        copy->transform()->Find("Bar")->gameObject()->GetComponent<RectTransform>();
    // The bar is 400 - 20 = 380 wide and starts 10 in from the panel's left edge. Its top is 10
    // below the panel's top at 400, so it spans 350 to 390.
    ExpectRect(copiedBar->screenRect(), {110, 350, 380, 40});
    // Moving the copy by 400 must carry its own bar from 110 to 510 and leave the original's bar
    // in place.
    copy->SetAnchoredPosition({500, 100});
    ExpectRect(copiedBar->screenRect(), {510, 350, 380, 40});
    ExpectRect(bar->screenRect(), {110, 350, 380, 40});
}

}  // namespace
