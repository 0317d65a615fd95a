/*
 * Checks the layout arithmetic of RectTransform: how anchors, offsets and size turn into a rect, a
 * local position and world corners. The tests build small trees with the fixture's Node, change a
 * parent or a child through its setters, then read the derived values back. Nodes made with a null
 * parent are laid out against the canvas, whose centre is at (540, 960) here. Exact comparison
 * works because the expected numbers are whole and fit a float without rounding.
 */
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include "UiFixture.h"

namespace {

using eng::Vec2;
using eng::Vec3;

class RectTransformTest : public uitest::UiFixture {};

TEST_F(RectTransformTest, StretchedNodeFillsItsParentMinusOffsets) {
    auto* panel = Node("Panel", nullptr, {0, 0}, {400, 300});
    auto* child = Node("Child", &panel->transform(), {0, 0}, {0, 0});
    RT(child).SetAnchors({0, 0}, {1, 1});
    RT(child).SetOffsetMin({10, 20});
    RT(child).SetOffsetMax({-30, -40});
    // Offsets count from the anchors, so the insets come off the parent's size: 400 - 10 - 30 =
    // 360 and 300 - 20 - 40 = 240.
    EXPECT_EQ(RT(child).rect().size(), Vec2(360, 240));
    EXPECT_EQ(RT(child).offsetMin(), Vec2(10, 20));
    EXPECT_EQ(RT(child).offsetMax(), Vec2(-30, -40));
}

TEST_F(RectTransformTest, TellsRectTransformsFromPlainOnes) {
    auto* panel = Node("Panel", nullptr, {0, 0}, {400, 300});
    eng::SceneObject* plain = world.CreateObject("Plain");
    EXPECT_EQ(eng::RectTransform::Of(&panel->transform()), &RT(panel));
    EXPECT_EQ(eng::RectTransform::Of(&plain->transform()), nullptr);
    // Null in gives null out, the same answer as for a plain Transform.
    EXPECT_EQ(eng::RectTransform::Of(static_cast<eng::Transform*>(nullptr)), nullptr);
}

TEST_F(RectTransformTest, WorldCornersRunBottomLeftTopLeftTopRightBottomRight) {
    auto* panel = Node("Panel", nullptr, {100, 50}, {200, 100});
    auto c = RT(panel).GetWorldCorners();
    // The centre is 100 right of the canvas centre and half the width is 100, so the left edge
    // lands on 540; likewise 50 - 50 leaves the bottom on 960.
    EXPECT_EQ(c[0], Vec3(540 + 0, 960 + 0, 0));
    EXPECT_EQ(c[1], Vec3(540 + 0, 960 + 100, 0));
    EXPECT_EQ(c[2], Vec3(540 + 200, 960 + 100, 0));
    EXPECT_EQ(c[3], Vec3(540 + 200, 960 + 0, 0));
}

TEST_F(RectTransformTest, ParentResizeMovesAnchoredChildren) {
    auto* panel = Node("Panel", nullptr, {0, 0}, {400, 400});
    auto* corner = Node("Corner", &panel->transform(), {0, 0}, {10, 10});
    RT(corner).SetAnchors({1, 1}, {1, 1});
    EXPECT_EQ(RT(corner).localPosition(), Vec3(200, 200, 0));
    RT(panel).SetSizeDelta({600, 400});
    // The anchor sits at the parent's right edge, half its width from the centre: 400 / 2 = 200
    // becomes 600 / 2 = 300, while the anchored position stays zero.
    EXPECT_EQ(RT(corner).localPosition(), Vec3(300, 200, 0));
    EXPECT_EQ(RT(corner).anchoredPosition(), Vec2(0, 0));
}

// The corner's world pose follows both a move and a resize of its parent
// that nobody read in between.
TEST_F(RectTransformTest, WorldCornersFollowUnreadParentChanges) {
    auto* panel = Node("Panel", nullptr, {0, 0}, {400, 400});
    auto* corner = Node("Corner", &panel->transform(), {0, 0}, {10, 10});
    RT(corner).SetAnchors({1, 1}, {1, 1});
    const Vec3 before = RT(corner).GetWorldCorners()[0];
    RT(panel).SetAnchoredPosition({30, 0});
    RT(panel).SetSizeDelta({600, 400});
    const Vec3 after = RT(corner).GetWorldCorners()[0];
    // The panel's move gives 30, and growing 200 wider about its centre pushes the right edge out
    // by another 100.
    EXPECT_EQ(after - before, Vec3(30 + 100, 0, 0));
}

TEST_F(RectTransformTest, MovingTheLocalPositionMovesTheAnchoredPosition) {
    auto* panel = Node("Panel", nullptr, {0, 0}, {100, 100});
    RT(panel).SetAnchors({1, 0}, {1, 0});
    // With the anchor in the canvas's bottom right corner the local position is not zero, so the
    // step is added to it; only the step shows up in the anchored position.
    Vec3 lp = RT(panel).localPosition();
    RT(panel).SetLocalPosition(lp + Vec3(5, 7, 0));
    EXPECT_EQ(RT(panel).anchoredPosition(), Vec2(5, 7));
}

TEST_F(RectTransformTest, ReparentingWithoutWorldPositionKeepsTheLayout) {
    auto* a = Node("A", nullptr, {-200, 0}, {300, 300});
    auto* b = Node("B", nullptr, {200, 0}, {100, 100});
    auto* child = Node("Child", &a->transform(), {0, 0}, {0, 0});
    RT(child).Stretch();
    child->transform().SetParent(&b->transform(), false);
    EXPECT_EQ(RT(child).anchoredPosition(), Vec2(0, 0));
    // The stretched child keeps its zero offsets, so its size drops from A's 300 to B's 100.
    EXPECT_EQ(RT(child).rect().size(), Vec2(100, 100));
}

TEST_F(RectTransformTest, CanvasScalesWithTheScreenFromItsReferenceResolution) {
    eng::UISystem::Get(world).SetScreenSize({540, 960});
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
    // The size stays in canvas units, 540 / 0.5 = 1080, while the world corners below come out in
    // screen pixels.
    EXPECT_EQ(canvas->size(), Vec2(1080, 1920));
    auto* full = Node("Full", nullptr, {0, 0}, {0, 0});
    RT(full).Stretch();
    auto c = RT(full).GetWorldCorners();
    EXPECT_EQ(Vec2(c[0]), Vec2(0, 0));
    EXPECT_EQ(Vec2(c[2]), Vec2(540, 960));
}

}  // namespace
