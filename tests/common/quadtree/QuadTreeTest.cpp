/*
 * Checks how the quadtree splits and sinks items into quadrants, what rectangle, circle and line
 * queries find and in which order, and how items leave. The tree stores plain pointers to boxes
 * owned by the tests, and each box points back to the list that holds it, so either side can be
 * destroyed first. The y axis grows upward, and children 0 to 3 are upper left, upper right, lower
 * right and lower left. An item that crosses a centre line stays at the parent node.
 */
#include "common/quadtree/QuadTree.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "common/quadtree/Circle.h"
#include "common/quadtree/Line.h"

namespace runmat {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAreArray;

class Box : public QuadTreeItem<Box> {
  public:
    Box(std::string name_, std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h)
        : QuadTreeItem(Rectangle(x, y, w, h)), name(std::move(name_)) {}
    // Only sets a flag; the box stays in its tree until it is removed or destroyed.
    void DestroyFromCollision() override { destroyed = true; }

    std::string name;
    bool destroyed = false;
};

using Tree = QuadTree<Box>;

std::vector<std::string> Names(const std::vector<Box*>& boxes) {
    std::vector<std::string> names;
    for (const Box* box : boxes)
        names.push_back(box->name);
    return names;
}

// Names come back in the tree's search order. Tests that do not care about that order compare them
// unordered.
std::vector<std::string> Query(const Tree& tree, const Shape& shape) {
    std::vector<Box*> found;
    tree.Retrieve(shape, found);
    return Names(found);
}

class RecordingHandler : public QuadTreeItemHandler<Box> {
  public:
    // The default of -1 never equals a count of seen items, so such a handler never stops the
    // search.
    explicit RecordingHandler(int stopAfter_ = -1) : stopAfter(stopAfter_) {}
    bool ApplyFoundItem(QuadTreeHandlerContext<Box>& context) override {
        seen.push_back(context.GetItem()->name);
        // Returning false ends the search. With stopAfter 2 the first item returns true and the
        // second false.
        return static_cast<int>(seen.size()) != stopAfter;
    }
    int stopAfter;
    std::vector<std::string> seen;
};

TEST(QuadTree, SplitsAndPushesItemsDownIntoTheirQuadrants) {
    // The third argument lets a node hold one item before it splits, so the second Insert pushes
    // both down. The centre lines are at 50: low spans 10 to 15 and goes to child 3, high spans 60
    // to 65 and goes to child 1.
    Tree tree(0, Rectangle(0, 0, 100, 100), 1, 2, 10);
    Box low("low", 10, 10, 5, 5);
    Box high("high", 60, 60, 5, 5);
    tree.Insert(&low);
    EXPECT_FALSE(tree.Splitted());
    tree.Insert(&high);
    ASSERT_TRUE(tree.Splitted());
    EXPECT_TRUE(tree.objects().empty());
    EXPECT_THAT(tree.node(3)->objects(), ElementsAre(&low));
    EXPECT_THAT(tree.node(1)->objects(), ElementsAre(&high));
    // The back pointer must follow the item when it sinks, or a later removal would look in the
    // wrong list.
    EXPECT_EQ(low.parentQuadTreeNodes(), &tree.node(3)->objects());
    EXPECT_EQ(tree.node(1)->level(), 1);
    EXPECT_EQ(tree.TotalItemCount(), 2u);
}

TEST(QuadTree, LaysOutChildrenClockwiseFromTheUpperLeft) {
    Tree tree(0, Rectangle(0, 0, 100, 60), 1, 2, 0);
    tree.SplitToQuads();
    // The area of 100 by 60 halves to 50 by 30, and the upper children are those that start at y =
    // 30.
    const struct {
        std::int64_t x, y, w, h;
    } expected[] = {{0, 30, 50, 30}, {50, 30, 50, 30}, {50, 0, 50, 30}, {0, 0, 50, 30}};
    for (int i = 0; i < 4; ++i) {
        const Rectangle& area = tree.node(i)->bounds();
        EXPECT_EQ(area.minX(), expected[i].x) << i;
        EXPECT_EQ(area.minY(), expected[i].y) << i;
        EXPECT_EQ(area.width(), expected[i].w) << i;
        EXPECT_EQ(area.height(), expected[i].h) << i;
    }
    EXPECT_EQ(tree.GetIndex(Rectangle(10, 40, 5, 5)), 0);
    EXPECT_EQ(tree.GetIndex(Rectangle(50, 30, 5, 5)), 1);  // on both centre lines
    // Ends exactly on the horizontal centre line at y = 30 and still counts as lower. An item that
    // starts on a line belongs to the upper or right side.
    EXPECT_EQ(tree.GetIndex(Rectangle(60, 0, 5, 30)), 2);
    EXPECT_EQ(tree.GetIndex(Rectangle(0, 0, 50, 30)), 3);
    // Spans x 45 to 55 across the line at 50, so no single child can hold it; the next case does
    // the same in y, from 25 to 35.
    EXPECT_EQ(tree.GetIndex(Rectangle(45, 10, 10, 5)), -1);
    EXPECT_EQ(tree.GetIndex(Rectangle(10, 25, 5, 10)), -1);
}

TEST(QuadTree, KeepsItemsThatStraddleACentreLineAtTheNode) {
    Tree tree(0, Rectangle(0, 0, 100, 100), 1, 3, 0);
    Box across("across", 45, 45, 10, 10);
    Box corner("corner", 5, 5, 1, 1);
    Box other("other", 80, 80, 1, 1);
    tree.Insert(&across);
    tree.Insert(&corner);
    tree.Insert(&other);
    ASSERT_TRUE(tree.Splitted());
    EXPECT_THAT(tree.objects(), ElementsAre(&across));
    // The total covers the whole subtree: one item at the root and two in the children.
    EXPECT_EQ(tree.TotalItemCount(), 3u);
}

TEST(QuadTree, NeverSplitsANodeAtTheDeepestLevel) {
    // The node starts at level 2, which is also the deepest level allowed, so it keeps all 20
    // items despite its limit of one.
    Tree tree(2, Rectangle(0, 0, 100, 100), 1, 2, 0);
    // Boxes are held by pointer because a growing vector would otherwise move them and leave the
    // tree with stale addresses.
    std::vector<std::unique_ptr<Box>> boxes;
    for (int i = 0; i < 20; ++i) {
        boxes.push_back(std::make_unique<Box>(std::to_string(i), i * 4, i * 4, 2, 2));
        tree.Insert(boxes.back().get());
    }
    EXPECT_FALSE(tree.Splitted());
    EXPECT_EQ(tree.objects().size(), 20u);
}

TEST(QuadTree, DoesNotFindAnItemThatAQueryOnlyTouches) {
    Tree tree(0, Rectangle(0, 0, 100, 100), 4, 3, 0);
    Box box("box", 10, 10, 10, 10);
    tree.Insert(&box);
    // The box spans 10 to 20 on both axes. This query shares only the edge at x = 20, the next
    // only the corner at (10, 20), and the last overlaps by one unit.
    EXPECT_TRUE(Query(tree, Rectangle(20, 10, 5, 5)).empty());
    EXPECT_TRUE(Query(tree, Rectangle(0, 20, 10, 10)).empty());
    EXPECT_THAT(Query(tree, Rectangle(19, 19, 5, 5)), ElementsAre("box"));
}

TEST(QuadTree, StopsTheWholeSearchWhenTheHandlerSaysSo) {
    Tree tree(0, Rectangle(0, 0, 100, 100), 1, 3, 0);
    Box a("a", 10, 10, 5, 5);
    Box b("b", 60, 60, 5, 5);
    Box c("c", 40, 40, 20, 20);
    for (Box* box : {&a, &b, &c})
        tree.Insert(box);
    BasicQuadTreeHandlerContext<Box> context;
    RecordingHandler stopAtOnce(1);
    // The result is false because the handler cut the search short. The stop has to pass up
    // through all levels, or the root would still offer its own item c.
    EXPECT_FALSE(tree.Retrieve(Rectangle(0, 0, 100, 100), stopAtOnce, context));
    EXPECT_EQ(stopAtOnce.seen.size(), 1u);
    RecordingHandler all;
    EXPECT_TRUE(tree.Retrieve(Rectangle(0, 0, 100, 100), all, context));
    // Children before the node's own items, children in order 0..3.
    EXPECT_THAT(all.seen, ElementsAre("b", "a", "c"));
    RecordingHandler processed(2);
    tree.Process(Rectangle(0, 0, 100, 100), processed, context);
    // Counting the items seen shows that Process obeys the handler's stop as well.
    EXPECT_EQ(processed.seen.size(), 2u);
}

TEST(QuadTree, RetrieveFirstReturnsTheFirstValidItemInSearchOrder) {
    struct NameStartsWith : QuadTreePredicate<Box> {
        char letter = 'x';
        bool IsElementValid(const Box& box) override { return box.name[0] == letter; }
    } predicate;
    Tree tree(0, Rectangle(0, 0, 100, 100), 1, 3, 0);
    Box a1("a1", 10, 10, 5, 5);
    Box b1("b1", 60, 60, 5, 5);
    Box a2("a2", 40, 40, 20, 20);
    for (Box* box : {&a1, &b1, &a2})
        tree.Insert(box);
    predicate.letter = 'a';
    // b1 in child 1 is visited first but rejected. a1 in child 3 then comes before a2, which
    // straddles the centre and is held by the root.
    EXPECT_EQ(tree.RetrieveFirst(Rectangle(0, 0, 100, 100), predicate), &a1);
    predicate.letter = 'z';
    EXPECT_EQ(tree.RetrieveFirst(Rectangle(0, 0, 100, 100), predicate), nullptr);
    predicate.letter = 'b';
    // b1 has the right letter but lies at 60 to 65, outside the query, so the predicate alone is
    // not enough.
    EXPECT_EQ(tree.RetrieveFirst(Rectangle(0, 0, 30, 30), predicate), nullptr);
}

TEST(QuadTree, FindsItemsInTheLastColumnOfAnOddSizedNode) {
    // Half of 5 rounds down to 2, so the left children span x 0 to 2 and the right ones take the
    // remaining 3. If both were 2 wide, the column from 4 to 5 would belong to no child and a
    // search by area would miss it.
    Tree tree(0, Rectangle(0, 0, 5, 5), 1, 3, 0);
    Box lastColumn("last", 4, 0, 1, 1);
    Box upperLeft("upper", 0, 3, 1, 1);
    tree.Insert(&lastColumn);
    tree.Insert(&upperLeft);
    ASSERT_TRUE(tree.Splitted());
    EXPECT_EQ(tree.GetIndex(lastColumn.bound), 2);
    EXPECT_THAT(tree.node(2)->objects(), ElementsAre(&lastColumn));
    EXPECT_EQ(tree.node(0)->bounds().width(), 2);
    EXPECT_EQ(tree.node(1)->bounds().width(), 3);
    // This query straddles the horizontal centre line, so it picks children by area.
    EXPECT_THAT(Query(tree, Rectangle(4, 0, 1, 5)), ElementsAre("last"));
}

TEST(QuadTree, FindsItemsOutsideTheRootArea) {
    Tree tree(0, Rectangle(0, 0, 100, 100), 1, 3, 0);
    Box inside("inside", 10, 10, 5, 5);
    Box outside("outside", 150, 150, 5, 5);
    tree.Insert(&inside);
    tree.Insert(&outside);
    ASSERT_TRUE(tree.Splitted());
    // The query starts at x = 140, beyond the root's edge at 100. A search that gave up when the
    // query misses the root's own area would find nothing.
    EXPECT_THAT(Query(tree, Rectangle(140, 0, 20, 200)), ElementsAre("outside"));
    EXPECT_THAT(Query(tree, Circle(152, 152, 1)), ElementsAre("outside"));
}

TEST(QuadTree, AnswersCircleAndLineQueries) {
    Tree tree(0, Rectangle(0, 0, 100, 100), 1, 4, 0);
    Box a("a", 10, 10, 10, 10);
    Box b("b", 70, 70, 10, 10);
    Box c("c", 70, 10, 10, 10);
    for (Box* box : {&a, &b, &c})
        tree.Insert(box);
    // The right edge of a is at x = 20, five units from the circle's centre. Radius 6 reaches
    // inside, while radius 5 only touches.
    EXPECT_THAT(Query(tree, Circle(25, 15, 6)), ElementsAre("a"));
    EXPECT_TRUE(Query(tree, Circle(25, 15, 5)).empty());
    EXPECT_THAT(Query(tree, Line(0, 0, 100, 100)), UnorderedElementsAreArray({"a", "b"}));
    EXPECT_THAT(Query(tree, Line(0, 15, 100, 15)), UnorderedElementsAreArray({"a", "c"}));
    EXPECT_TRUE(Query(tree, Line(0, 20, 100, 20)).empty());  // along the top edges
}

TEST(QuadTree, AgreesWithABruteForceSearch) {
    // The fixed seed lets a failing query be repeated with the same toolchain. Other standard
    // libraries may draw other numbers, and the order in which the arguments below are drawn is
    // not fixed by the language.
    std::mt19937 random(99);
    auto draw = [&random](int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi)(random);
    };
    // The negative origin and odd sizes make the splits uneven. Boxes are drawn from a wider
    // range, so some can lie partly or wholly outside, and some can have no width or height.
    Tree tree(0, Rectangle(-37, 11, 999, 777), 3, 6, 16);
    std::vector<std::unique_ptr<Box>> boxes;
    for (int i = 0; i < 400; ++i) {
        boxes.push_back(std::make_unique<Box>(std::to_string(i), draw(-100, 1000), draw(-50, 850),
                                              draw(0, 60), draw(0, 60)));
        tree.Insert(boxes.back().get());
    }
    ASSERT_EQ(tree.TotalItemCount(), boxes.size());
    for (int q = 0; q < 300; ++q) {
        std::unique_ptr<Shape> shape;
        switch (q % 3) {
            case 0:
                shape = std::make_unique<Rectangle>(draw(-100, 1000), draw(-50, 850), draw(0, 200),
                                                    draw(0, 200));
                break;
            case 1:
                shape = std::make_unique<Circle>(draw(-100, 1000), draw(-50, 850), draw(0, 120));
                break;
            default:
                shape = std::make_unique<Line>(draw(-100, 1000), draw(-50, 850), draw(-100, 1000),
                                               draw(-50, 850));
        }
        std::vector<std::string> expected;
        for (const auto& box : boxes) {
            // The expected list uses the same intersection test on every box, so a mismatch points
            // to items the tree skipped or added, not to the geometry.
            if (box->bound.Intersects(*shape)) expected.push_back(box->name);
        }
        ASSERT_THAT(Query(tree, *shape), UnorderedElementsAreArray(expected)) << "query " << q;
    }
}

TEST(QuadTree, ClearEmptiesTheTreeAndFreesItsItems) {
    Tree tree(0, Rectangle(0, 0, 100, 100), 1, 3, 0);
    Box a("a", 10, 10, 5, 5);
    Box b("b", 60, 60, 5, 5);
    tree.Insert(&a);
    tree.Insert(&b);
    tree.Clear();
    EXPECT_FALSE(tree.Splitted());
    EXPECT_EQ(tree.TotalItemCount(), 0u);
    // Clear must also reset the back pointers, or the items would refer to lists that no longer
    // hold them. That is why removing b afterwards reports false.
    EXPECT_EQ(a.parentQuadTreeNodes(), nullptr);
    EXPECT_FALSE(b.RemoveFromQuadTree());
}

TEST(QuadTree, ItemsLeaveTheTreeWhenRemovedOrDestroyed) {
    Tree tree(0, Rectangle(0, 0, 100, 100), 1, 3, 0);
    Box a("a", 10, 10, 5, 5);
    auto b = std::make_unique<Box>("b", 60, 60, 5, 5);
    tree.Insert(&a);
    tree.Insert(b.get());
    EXPECT_TRUE(a.RemoveFromQuadTree());
    EXPECT_EQ(tree.TotalItemCount(), 1u);
    // Destroying a box takes it out of its tree; otherwise the tree would keep a dangling pointer.
    b.reset();
    EXPECT_EQ(tree.TotalItemCount(), 0u);
    tree.Insert(&a);
    tree.Insert(&a);  // a second insert moves, never duplicates
    EXPECT_EQ(tree.TotalItemCount(), 1u);
}

TEST(QuadTree, ItemsOutliveTheirTreeSafely) {
    Box a("a", 10, 10, 5, 5);
    {
        // The tree dies before its item here. It has to clear the item's back pointer, or the
        // box's own destructor would later reach into a freed list.
        Tree tree(0, Rectangle(0, 0, 100, 100), 1, 3, 0);
        tree.Insert(&a);
    }
    EXPECT_EQ(a.parentQuadTreeNodes(), nullptr);
}

TEST(QuadTree, AHandlerMayRemoveTheItemsItFinds) {
    struct Remover : QuadTreeItemHandler<Box> {
        bool ApplyFoundItem(QuadTreeHandlerContext<Box>& context) override {
            Box* box = context.GetItem();
            seen.push_back(box->name);
            box->DestroyFromCollision();
            box->RemoveFromQuadTree();
            return true;
        }
        std::vector<std::string> seen;
    } remover;
    // With a limit of 10 all six boxes stay in the root's list, so each removal changes the very
    // list being searched. A plain index walk would skip the neighbour of every removed item.
    Tree tree(0, Rectangle(0, 0, 100, 100), 10, 3, 0);
    std::vector<std::unique_ptr<Box>> boxes;
    for (int i = 0; i < 6; ++i) {
        boxes.push_back(std::make_unique<Box>(std::to_string(i), 10 * i, 10 * i, 5, 5));
        tree.Insert(boxes.back().get());
    }
    BasicQuadTreeHandlerContext<Box> context;
    EXPECT_TRUE(tree.Retrieve(Rectangle(0, 0, 100, 100), remover, context));
    EXPECT_THAT(remover.seen, ElementsAre("0", "1", "2", "3", "4", "5"));
    EXPECT_EQ(tree.TotalItemCount(), 0u);
    EXPECT_TRUE(
        std::all_of(boxes.begin(), boxes.end(), [](const auto& b) { return b->destroyed; }));
}

TEST(QuadTree, RefusesToChangeFromInsideItsOwnQuery) {
    Tree tree(0, Rectangle(0, 0, 100, 100), 4, 3, 0);
    Box a("a", 10, 10, 5, 5);
    Box late("late", 20, 20, 5, 5);
    tree.Insert(&a);
    struct Inserter : QuadTreeItemHandler<Box> {
        Tree* tree;
        Box* extra;
        bool ApplyFoundItem(QuadTreeHandlerContext<Box>&) override {
            tree->Insert(extra);
            return true;
        }
    } inserter;
    inserter.tree = &tree;
    inserter.extra = &late;
    BasicQuadTreeHandlerContext<Box> context;
    // The exception from Insert passes through the handler and out of Retrieve, and the item is
    // not added. The block on changes must be lifted on this path too, or the later Insert would
    // also throw.
    EXPECT_THROW(tree.Retrieve(Rectangle(0, 0, 100, 100), inserter, context), std::logic_error);
    EXPECT_EQ(tree.TotalItemCount(), 1u);
    tree.Insert(&late);  // fine again once the query is over
    EXPECT_EQ(tree.TotalItemCount(), 2u);
}

TEST(QuadTree, StopsSplittingWhenAreasCannotBeDividedFurther) {
    // The level limit is far too high to matter, and identical points can never be separated.
    // Halving 64 reaches a width of 1 after six splits, so the area itself has to end the
    // splitting.
    Tree tree(0, Rectangle(0, 0, 64, 64), 1, 1000000, 0);
    std::vector<std::unique_ptr<Box>> same;
    for (int i = 0; i < 50; ++i) {
        same.push_back(std::make_unique<Box>(std::to_string(i), 5, 5, 0, 0));
        tree.Insert(same.back().get());
    }
    EXPECT_EQ(tree.TotalItemCount(), 50u);
    EXPECT_EQ(Query(tree, Rectangle(4, 4, 2, 2)).size(), 50u);
}

TEST(QuadTree, RejectsANegativeCapacityAndANullItem) {
    EXPECT_THROW(Tree(0, Rectangle(0, 0, 10, 10), 1, 1, -1), std::invalid_argument);
    Tree tree(0, Rectangle(0, 0, 10, 10), 1, 1, 0);
    EXPECT_THROW(tree.Insert(nullptr), std::invalid_argument);
}

}  // namespace
}  // namespace runmat
