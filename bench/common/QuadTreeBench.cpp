// Quad tree costs: building a tree of N items, and one query of each shape
// kind against a built tree of 10,000 items spread over a 100,000-unit square.

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "common/quadtree/Circle.h"
#include "common/quadtree/Line.h"
#include "common/quadtree/QuadTree.h"

namespace runmat {
namespace {

constexpr std::int64_t kWorld = 100000;

class Item : public QuadTreeItem<Item> {
  public:
    using QuadTreeItem::QuadTreeItem;
    void DestroyFromCollision() override {}
};

std::vector<std::unique_ptr<Item>> MakeItems(int count) {
    std::mt19937 random(7);
    // The furthest start is 99,900 and the largest side 100, so an item ends at 100,000 at the
    // latest and stays inside the world.
    std::uniform_int_distribution<std::int64_t> position(0, kWorld - 100);
    std::uniform_int_distribution<std::int64_t> size(1, 100);
    std::vector<std::unique_ptr<Item>> items;
    items.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        items.push_back(std::make_unique<Item>(
            Rectangle(position(random), position(random), size(random), size(random))));
    }
    return items;
}

void BM_QuadTreeInsert(benchmark::State& state) {
    // The tree is given raw pointers, so the items are built first and outlive it.
    const auto items = MakeItems(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // The tree is built and cleared inside the timed loop; the figure covers its whole life,
        // not the insertions alone.
        QuadTree<Item> tree(0, Rectangle(0, 0, kWorld, kWorld), 8, 10, 64);
        for (const auto& item : items)
            tree.Insert(item.get());
        benchmark::DoNotOptimize(tree.TotalItemCount());
        tree.Clear();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_QuadTreeInsert)->Arg(1000)->Arg(10000);

// The tree and the shapes are built before the loop, so only the retrieval and the clearing of the
// result list are timed.
template <typename MakeShape>
void RunQueries(benchmark::State& state, MakeShape makeShape) {
    const auto items = MakeItems(10000);
    QuadTree<Item> tree(0, Rectangle(0, 0, kWorld, kWorld), 8, 10, 64);
    for (const auto& item : items)
        tree.Insert(item.get());
    std::mt19937 random(11);
    // Stops 2,000 units short of the edge, the widest extent of a shape: 98,000 + 2,000 is just
    // the world's border.
    std::uniform_int_distribution<std::int64_t> position(0, kWorld - 2000);
    std::vector<std::unique_ptr<Shape>> shapes;
    for (int i = 0; i < 256; ++i)
        shapes.push_back(makeShape(position(random), position(random)));
    std::vector<Item*> found;
    std::size_t next = 0;
    for (auto _ : state) {
        // Clearing keeps the vector's capacity, so its growth costs something only until it has
        // held the largest result.
        found.clear();
        // The index wraps, so query 257 takes the first shape again.
        tree.Retrieve(*shapes[next++ % shapes.size()], found);
        benchmark::DoNotOptimize(found.data());
    }
}

void BM_QuadTreeQueryRectangle(benchmark::State& state) {
    RunQueries(state, [](std::int64_t x, std::int64_t y) {
        return std::make_unique<Rectangle>(x, y, 2000, 2000);
    });
}
BENCHMARK(BM_QuadTreeQueryRectangle);

void BM_QuadTreeQueryCircle(benchmark::State& state) {
    RunQueries(state, [](std::int64_t x, std::int64_t y) {
        // The centre is moved by the radius, which puts the circle inside the same 2,000-unit
        // square that the rectangle query covers.
        return std::make_unique<Circle>(x + 1000, y + 1000, 1000);
    });
}
BENCHMARK(BM_QuadTreeQueryCircle);

void BM_QuadTreeQueryLine(benchmark::State& state) {
    RunQueries(state, [](std::int64_t x, std::int64_t y) {
        // Runs 2,000 across and 1,500 up, a length of 2,500.
        return std::make_unique<Line>(x, y, x + 2000, y + 1500);
    });
}
BENCHMARK(BM_QuadTreeQueryLine);

}  // namespace
}  // namespace runmat

BENCHMARK_MAIN();
