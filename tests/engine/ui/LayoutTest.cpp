/*
 * Checks layout groups and fitters by building small node trees, running a rebuild and comparing
 * the resulting rectangles. Most tests force the rebuild at once on the group's own RectTransform;
 * one steps the world instead, to show that a change is picked up by the frame update. Expected
 * positions are measured from the parent's centre with y upwards, so a parent 300 wide and high
 * has its top left corner at (-150, 150).
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Text.h"

namespace {

using eng::Vec2;

class LayoutTest : public uitest::UiFixture {};

TEST_F(LayoutTest, GridPlacesCellsRowByRowFromTheTopLeft) {
    auto* grid = Node("Grid", nullptr, {0, 0}, {300, 300});
    eng::GridLayoutGroup* g = nullptr;
    {
        eng::World::BuildScope scope(world);
        g = grid->AddComponent<eng::GridLayoutGroup>();
    }
    g->SetCellSize({90, 50});
    g->SetSpacing({10, 5});
    g->constraint = eng::GridLayoutGroup::Constraint::FixedColumnCount;
    g->constraintCount = 3;
    g->SetPadding({5, 5, 7, 0});
    std::vector<eng::SceneObject*> cells;
    for (int i = 0; i < 5; ++i)
        cells.push_back(Node("Cell" + std::to_string(i), &grid->transform(), {0, 0}, {1, 1}));
    eng::LayoutRebuilder::ForceRebuildLayoutImmediate(RT(grid));
    // localPosition is where the cell's pivot lies in the grid, and rect() is relative to that
    // pivot, so adding xMin and yMax gives the top left corner whatever the pivot is.
    auto topLeft = [&](int i) {
        auto r = RT(cells[i]).rect();
        return Vec2(RT(cells[i]).localPosition()) + Vec2(r.xMin(), r.yMax());
    };
    EXPECT_EQ(RT(cells[0]).rect().size(), Vec2(90, 50));
    // The padding moves the first cell 5 in from the left edge and 7 down from the top.
    EXPECT_EQ(topLeft(0), Vec2(-150 + 5, 150 - 7));
    // Two columns further on, each 90 wide plus 10 spacing, makes 200.
    EXPECT_EQ(topLeft(2), Vec2(-150 + 5 + 200, 150 - 7));
    // With three columns the fourth cell wraps to the second row, one cell height plus spacing
    // lower: 50 + 5 = 55.
    EXPECT_EQ(topLeft(3), Vec2(-150 + 5, 150 - 7 - 55));
}

TEST_F(LayoutTest, GridRefreshesInTheCanvasUpdateWhenAChildIsAdded) {
    auto* grid = Node("Grid", nullptr, {0, 0}, {300, 300});
    {
        eng::World::BuildScope scope(world);
        grid->AddComponent<eng::GridLayoutGroup>()->SetCellSize({100, 100});
    }
    // This step settles the empty grid first, so the resize below can only come from adding the
    // child.
    world.Step(1.0 / 60.0);
    auto* cell = Node("Cell", &grid->transform(), {77, 77}, {1, 1});
    world.Step(1.0 / 60.0);
    EXPECT_EQ(RT(cell).rect().size(), Vec2(100, 100));
}

TEST_F(LayoutTest, VerticalGroupStacksChildrenWithSpacing) {
    auto* col = Node("Column", nullptr, {0, 0}, {200, 400});
    eng::VerticalLayoutGroup* v = nullptr;
    {
        eng::World::BuildScope scope(world);
        v = col->AddComponent<eng::VerticalLayoutGroup>();
    }
    v->spacing = 10;
    // The children need 110 of the 400 units; the other 290 stay below them instead of being
    // shared out.
    v->childForceExpandHeight = false;
    v->childControlWidth = true;
    auto* a = Node("A", &col->transform(), {0, 0}, {50, 40});
    auto* b = Node("B", &col->transform(), {0, 0}, {50, 60});
    eng::LayoutRebuilder::ForceRebuildLayoutImmediate(RT(col));
    // The top edge is at 200 and the position is the child's centre, so A, 40 high, sits 20 below
    // it.
    EXPECT_FLOAT_EQ(RT(a).localPosition().y, 200 - 20);
    // Below A's 40 and the spacing of 10, B's centre is another 30 down, at 120.
    EXPECT_FLOAT_EQ(RT(b).localPosition().y, 200 - 40 - 10 - 30);
    EXPECT_FLOAT_EQ(RT(a).rect().width, 200);  // controlled and expanded across
    // Axis 1 is vertical: 40 + 10 + 60 = 110.
    EXPECT_FLOAT_EQ(v->PreferredSize(1), 110);
}

TEST_F(LayoutTest, ContentSizeFitterFollowsTheTextsPreferredSize) {
    auto* o = Node("Label", nullptr, {0, 0}, {10, 10});
    eng::Text* t = nullptr;
    {
        eng::World::BuildScope scope(world);
        t = o->AddComponent<eng::Text>();
        auto* f = o->AddComponent<eng::ContentSizeFitter>();
        f->horizontalFit = eng::ContentSizeFitter::FitMode::PreferredSize;
        f->verticalFit = eng::ContentSizeFitter::FitMode::PreferredSize;
    }
    t->SetFontSize(40);
    t->SetText("Hello");
    eng::LayoutRebuilder::ForceRebuildLayoutImmediate(RT(o));
    EXPECT_FLOAT_EQ(RT(o).rect().width, t->preferredWidth());
    // The node started 10 high, so a height above the font size shows that the vertical fit ran
    // too.
    EXPECT_GT(RT(o).rect().height, 40.0f);
}

TEST_F(LayoutTest, AspectRatioFitterFitsInsideItsParent) {
    auto* frame = Node("Frame", nullptr, {0, 0}, {400, 400});
    auto* pic = Node("Picture", &frame->transform(), {0, 0}, {10, 10});
    eng::AspectRatioFitter* f = nullptr;
    {
        eng::World::BuildScope scope(world);
        f = pic->AddComponent<eng::AspectRatioFitter>();
    }
    f->SetAspectMode(eng::AspectRatioFitter::AspectMode::FitInParent);
    f->SetAspectRatio(2.0f);
    // At a ratio of 2 the parent's width is the tighter limit: 400 wide gives 200 high.
    EXPECT_EQ(RT(pic).rect().size(), Vec2(400, 200));
    f->SetAspectMode(eng::AspectRatioFitter::AspectMode::EnvelopeParent);
    // Enveloping has to cover the parent, so the height fills its 400 and the width grows to 800,
    // past the parent's sides.
    EXPECT_EQ(RT(pic).rect().size(), Vec2(800, 400));
}

TEST_F(LayoutTest, IgnoredChildrenStayOutOfTheLayout) {
    auto* row = Node("Row", nullptr, {0, 0}, {300, 100});
    eng::HorizontalLayoutGroup* h = nullptr;
    {
        eng::World::BuildScope scope(world);
        h = row->AddComponent<eng::HorizontalLayoutGroup>();
    }
    h->childForceExpandWidth = false;
    auto* a = Node("A", &row->transform(), {0, 0}, {100, 100});
    auto* skip = Node("Skip", &row->transform(), {33, 0}, {100, 100});
    {
        eng::World::BuildScope scope(world);
        skip->AddComponent<eng::LayoutElement>()->ignoreLayout = true;
    }
    auto* b = Node("B", &row->transform(), {0, 0}, {100, 100});
    eng::LayoutRebuilder::ForceRebuildLayoutImmediate(RT(row));
    // The row starts at -150 and A is 100 wide, so its centre is at -100.
    EXPECT_FLOAT_EQ(RT(a).localPosition().x, -100);
    // B follows A directly. Had Skip taken a place between them, B would be at 100.
    EXPECT_FLOAT_EQ(RT(b).localPosition().x, 0);
    EXPECT_FLOAT_EQ(RT(skip).anchoredPosition().x, 33);
}

}  // namespace
