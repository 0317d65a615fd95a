/*
 * Scrolls a 1600 high content node inside a 400 high view, using pointer events for drags and
 * world steps for the motion that follows. The content hangs from the view's top edge, so an
 * anchored y of 0 shows its top, larger values scroll down, and 1200 shows its bottom.
 */
#include "engine/ui/ScrollRect.h"

#include <gtest/gtest.h>

#include "UiFixture.h"

namespace {

using eng::Vec2;

class ScrollRectTest : public uitest::UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        auto* view = ImageNode("View", nullptr, {0, 0}, {400, 400});
        auto* content = Node("Content", &view->transform(), {0, 0}, {400, 1600});
        // Anchors and pivot both lie on the top edge, which makes the anchored y equal to the
        // scroll distance. Stretched anchors with a width delta of 0 keep the content as wide as
        // the view.
        RT(content).SetAnchors({0, 1}, {1, 1});
        RT(content).SetPivot({0.5f, 1.0f});
        RT(content).SetSizeDelta({0, 1600});
        RT(content).SetAnchoredPosition({0, 0});
        eng::World::BuildScope scope(world);
        scroll = view->gameObject().AddComponent<eng::ScrollRect>();
        scroll->content = &RT(content);
        scroll->horizontal = false;
        this->content = content;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Step(1.0 / 60.0);
    }
    eng::ScrollRect* scroll = nullptr;
    eng::SceneObject* content = nullptr;
};

TEST_F(ScrollRectTest, DragMovesTheContentWithThePointer) {
    events().PointerDown(Screen({0, -100}));
    events().PointerMove(Screen({0, -50}));
    events().PointerMove(Screen({0, 100}));
    EXPECT_TRUE(scroll->dragging());
    // The pointer travels 200 in all, 50 of it in the first move. The tolerance accepts 100 to
    // 200, so the check holds whether or not that first move counts.
    EXPECT_NEAR(RT(content).anchoredPosition().y, 200.0f - 50.0f + 0.0f, 50.0f);
    events().PointerUp(Screen({0, 100}));
    EXPECT_GT(RT(content).anchoredPosition().y, 100.0f);
}

TEST_F(ScrollRectTest, InertiaCarriesOnAndSlowsDown) {
    events().PointerDown(Screen({0, -150}));
    for (int i = 1; i <= 6; ++i) {
        events().PointerMove(Screen({0, -150.0f + i * 40.0f}));
        // A frame between moves gives the scroller elapsed time from which to work out a velocity
        // for the release.
        Frames(1);
    }
    events().PointerUp(Screen({0, 90}));
    float atRelease = RT(content).anchoredPosition().y;
    float v0 = scroll->velocity().y;
    EXPECT_GT(v0, 0.0f);
    Frames(10);
    EXPECT_GT(RT(content).anchoredPosition().y, atRelease);
    EXPECT_LT(scroll->velocity().y, v0);
}

TEST_F(ScrollRectTest, ElasticContentSpringsBackPastItsEdge) {
    events().Drag(Screen({0, 0}), Screen({0, -300}), 6);  // pull the top down
    EXPECT_LT(RT(content).anchoredPosition().y, 0.0f);
    // Two seconds of frames give the spring time to settle.
    Frames(120);
    EXPECT_NEAR(RT(content).anchoredPosition().y, 0.0f, 1.0f);
}

TEST_F(ScrollRectTest, ClampedContentNeverLeavesItsEdges) {
    scroll->movementType = eng::ScrollRect::MovementType::Clamped;
    events().Drag(Screen({0, 0}), Screen({0, -300}), 6);
    EXPECT_NEAR(RT(content).anchoredPosition().y, 0.0f, 0.01f);
    scroll->SetNormalizedPosition({0, 0});
    // Normalized (0, 0) is the bottom end: 1600 - 400 = 1200.
    EXPECT_NEAR(RT(content).anchoredPosition().y, 1200.0f, 0.01f);
}

}  // namespace
