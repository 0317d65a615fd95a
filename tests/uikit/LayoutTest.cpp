/*
 * Checks the layout helpers: a grid that sizes its cells to its width, a fader for canvas groups,
 * and the pair that applies and cancels safe area insets. Tests set sizes, alpha or insets,
 * trigger the helper by a direct call, by running frames or by moving an object to a new parent,
 * and compare the resulting numbers. Where no frame runs before a check, the helper is expected to
 * react immediately.
 */
#include <gtest/gtest.h>

#include "UikitFixture.h"
#include "engine/ui/GridLayoutGroup.h"
#include "uikit/layout/DynamicGridLayout.h"
#include "uikit/layout/GUIFader.h"
#include "uikit/layout/SafeAreaCanceller.h"
#include "uikit/layout/SafeAreaSetter.h"

namespace {

class LayoutTest : public uikittest::UikitFixture {
  protected:
    // Makes a three-column grid with equal spacing both ways. The layout group and the helper that
    // adjusts it sit on the same object.
    runmat::DynamicGridLayout* Grid(eng::Vec2 size, float spacing) {
        auto* o = Node("Grid", nullptr, {0, 0}, size);
        eng::World::BuildScope scope(world);
        auto* g = o->AddComponent<eng::GridLayoutGroup>();
        g->SetSpacing({spacing, spacing});
        auto* d = o->AddComponent<runmat::DynamicGridLayout>();
        d->fitMode = runmat::FitMode::FixedColumnCount;
        d->constraintCount = 3;
        return d;
    }
};

// Two gaps of 10 leave 280 of the 300 width, and 280 / 3 is 93.333. The height matches, so cells
// are square.
TEST_F(LayoutTest, ThreeColumnGridFillsItsWidth) {
    auto* d = Grid({300, 300}, 10);
    d->UpdateGrid();
    EXPECT_NEAR(d->gridLayout()->cellSize().x, 93.333f, 1e-3f);
    EXPECT_NEAR(d->gridLayout()->cellSize().y, 93.333f, 1e-3f);
}

// Nine cards make three rows, and cells of 100 would need 300 of the 200 available. Equal side
// padding narrows the cells instead: about 50 on each side gives cells near 66.7, whose three rows
// fit.
TEST_F(LayoutTest, FitToSizePadsTheSidesUntilTheRowsFit) {
    auto* d = Grid({300, 200}, 0);
    d->fitToSize = true;
    for (int i = 0; i < 9; ++i)
        Node("Card", &d->transform());
    d->UpdateGrid();
    auto pad = d->gridLayout()->padding();
    EXPECT_EQ(pad.left, pad.right);
    EXPECT_GT(pad.left, 0);
    eng::Vec2 cell = d->gridLayout()->cellSize();
    // Allows half a unit over the height of 200.
    EXPECT_LE(cell.y * 3, 200.5f);
    // A grid that fits gets no padding.
    auto* small = Grid({300, 1000}, 0);
    small->fitToSize = true;
    Node("Card", &small->transform());
    small->UpdateGrid();
    EXPECT_EQ(small->gridLayout()->padding().left, 0);
}

// One card fills the 100 height exactly, while six cards make two rows and need more padding. The
// test never calls UpdateGrid, so adding the children has to trigger the refresh.
TEST_F(LayoutTest, AddingACardRefreshesTheGridInTheSameFrame) {
    auto* d = Grid({300, 100}, 0);
    d->fitToSize = true;
    Node("Card", &d->transform());
    Frames(1);
    int before = d->gridLayout()->padding().left;
    for (int i = 0; i < 5; ++i)
        Node("Card", &d->transform());
    Frames(1);
    EXPECT_GT(d->gridLayout()->padding().left, before);
}

// Puts the fader on the same object as the canvas group whose alpha it changes.
class FaderTest : public uikittest::UikitFixture {
  protected:
    void SetUp() override {
        UikitFixture::SetUp();
        auto* o = Node("Panel");
        eng::World::BuildScope scope(world);
        group = o->AddComponent<eng::CanvasGroup>();
        fader = o->AddComponent<runmat::GUIFader>();
    }
    eng::CanvasGroup* group = nullptr;
    runmat::GUIFader* fader = nullptr;
};

// The given time is for a full fade, so from alpha 0.5 only half of 0.2 s is needed. Three frames
// at 60 per second are 0.05 s and add 0.25, giving 0.75.
TEST_F(FaderTest, FadeTimeScalesWithTheDistanceLeft) {
    group->SetAlpha(0.5f);
    int done = 0;
    fader->SetVisible(
        true, [&] { ++done; }, 0.2f);
    Frames(3);  // the start step only waits; each frame after it moves
    EXPECT_NEAR(group->alpha(), 0.75f, 0.02f);
    Frames(3);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);  // 0.1 s
    // The callback comes one frame after full alpha is reached, not together with it.
    EXPECT_EQ(done, 0);
    Frames(1);
    EXPECT_EQ(done, 1);
}

TEST_F(FaderTest, ZeroTimeHidesOnTheFirstStep) {
    fader->SetVisible(false, 0.0f);
    // Even with zero time nothing changes inside the call itself; the alpha drops once frames run.
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
    Frames(2);
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
    EXPECT_TRUE(group->blocksRaycasts);  // without affectRaycasts it keeps blocking
}

// Ten frames are about 0.17 s, so the one-second fade is still under way when the second replaces
// it. Its callback must not run, and the alpha must return to 1.
TEST_F(FaderTest, ANewFadeCancelsTheRunningOneAndItsCallback) {
    int first = 0;
    fader->SetVisible(
        false, [&] { ++first; }, 1.0f);
    Frames(10);
    fader->SetVisible(true, 0.2f);
    Frames(30);
    EXPECT_EQ(first, 0);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
}

TEST_F(FaderTest, AffectRaycastsStopsBlockingBelowTheFadeOutThreshold) {
    fader->affectRaycasts = true;
    fader->SetFadeOutRaycastThreshold(0.5f);
    fader->SetVisible(false, 0.2f);
    // The full fade takes 12 frames, so 20 take it well past the 0.5 threshold.
    Frames(20);
    EXPECT_FALSE(group->blocksRaycasts);
}

// The insets are given as left, top, right, bottom. On this wide screen 100 and 80 move the side
// anchors, while 50 and 40 are ignored and the height stays full.
TEST_F(LayoutTest, SafeAreaSetterInLandscapeAppliesOnlySideInsets) {
    eng::UISystem::Get(world).SetScreenSize({1920, 1080});
    eng::Screen::SetSafeAreaInsets(100, 50, 80, 40);
    auto* panel = Node("Safe");
    auto* s = Add<runmat::SafeAreaSetter>(panel);
    s->RefreshSafeArea();
    EXPECT_NEAR(RT(panel).anchorMin().x, 100.0f / 1920.0f, 1e-5f);
    EXPECT_NEAR(RT(panel).anchorMax().x, 1.0f - 80.0f / 1920.0f, 1e-5f);
    EXPECT_FLOAT_EQ(RT(panel).anchorMin().y, 0.0f);
    EXPECT_FLOAT_EQ(RT(panel).anchorMax().y, 1.0f);
}

TEST_F(LayoutTest, SafeAreaCancellerExtendsOnlyTheEdgeItTouches) {
    eng::Screen::SetSafeAreaInsets(0, 120, 0, 60);
    auto* safe = Node("Safe");
    Add<runmat::SafeAreaSetter>(safe)->RefreshSafeArea();
    RT(safe).SetSizeDelta({0, 0});
    auto* header = Node("Header", &RT(safe));
    // Spans 0.2 to 0.8 across and 0.9 to 1 up, so of the panel's edges it touches only the top
    // one.
    RT(header).SetAnchors({0.2f, 0.9f}, {0.8f, 1.0f});
    RT(header).SetSizeDelta({0, 0});
    RT(header).SetAnchoredPosition({0, 0});
    auto* c = Add<runmat::SafeAreaCanceller>(header);
    c->ApplySafeArea(runmat::SafeAreaSetter::GetScreenArea());
    EXPECT_TRUE(c->cancelTop);
    EXPECT_FALSE(c->cancelBottom);
    EXPECT_FALSE(c->cancelLeft);
    // The header's top grows by the whole top inset of 120, and its lower edge stays in place.
    EXPECT_FLOAT_EQ(RT(header).offsetMax().y, 120.0f);  // scale factor 1
    EXPECT_FLOAT_EQ(RT(header).offsetMin().y, 0.0f);
}

TEST_F(LayoutTest, SafeAreaSetterRefitsAtOnceWhenMovedUnderAnotherCanvas) {
    eng::Screen::SetSafeAreaInsets(0, 120, 0, 60);
    auto* panel = Node("Safe");
    auto* s = Add<runmat::SafeAreaSetter>(panel);
    Frames(2);
    EXPECT_EQ(s->canvas, &Root());
    EXPECT_NEAR(RT(panel).anchorMax().y, 1.0f - 120.0f / 1920.0f, 1e-5f);

    eng::SceneObject* other = nullptr;
    {
        eng::World::BuildScope scope(world);
        other = world.CreateObjectWith<eng::RectTransform>("Other canvas");
        other->AddComponent<eng::Canvas>();
    }
    // The notch changed without the screen changing size, and the old
    // parent's layout had moved the anchors.
    eng::Screen::SetSafeAreaInsets(0, 90, 0, 30);
    // With every anchor zeroed, the checks below pass only if the move recomputes the whole
    // rectangle, including the width.
    RT(panel).SetAnchors({0, 0}, {0, 0});
    RT(panel).SetParent(&other->transform(), false);
    // No frame has run since the move, so the new canvas and the new insets of 90 and 30 must be
    // picked up within SetParent.
    EXPECT_EQ(s->canvas, &RT(other));
    EXPECT_NEAR(RT(panel).anchorMin().y, 30.0f / 1920.0f, 1e-5f);
    EXPECT_NEAR(RT(panel).anchorMax().y, 1.0f - 90.0f / 1920.0f, 1e-5f);
    EXPECT_FLOAT_EQ(RT(panel).anchorMax().x, 1.0f);
}

// The canceller has to look its canvas up again when its parent changes; one remembered from the
// start would still be the fixture's canvas.
TEST_F(LayoutTest, SafeAreaCancellerUnderAnotherCanvasUsesThatCanvasScale) {
    eng::Screen::SetSafeAreaInsets(0, 120, 0, 60);
    auto* safe = Node("Safe");
    Add<runmat::SafeAreaSetter>(safe)->RefreshSafeArea();
    auto* header = Node("Header", &RT(safe));
    auto* c = Add<runmat::SafeAreaCanceller>(header);
    EXPECT_EQ(c->canvas(), canvasObject->GetComponent<eng::Canvas>());
    eng::SceneObject* other = nullptr;
    {
        eng::World::BuildScope scope(world);
        other = world.CreateObjectWith<eng::RectTransform>("Other canvas");
        other->AddComponent<eng::Canvas>();
    }
    RT(header).SetParent(&other->transform(), false);
    EXPECT_EQ(c->canvas(), other->GetComponent<eng::Canvas>());
}

}  // namespace
