#pragma once
// A region quad tree over items with integer bounding rectangles. A node keeps
// items until it holds more than MAX_OBJECTS, then (below MAX_LEVELS) splits
// into four quadrants and pushes down every item that fits one; straddlers
// stay. Queries by rectangle, circle or line collect, visit (stoppably) or find
// the first match; children are searched before a node's own items.
// The tree does not own its items; it must not be changed from inside a query.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/quadtree/QuadTreeCallbacks.h"
#include "common/quadtree/QuadTreeItem.h"
#include "common/quadtree/Rectangle.h"
#include "common/quadtree/Shape.h"

namespace runmat {

template <typename T>
class QuadTree {
  public:
    using ItemList = typename QuadTreeItem<T>::ItemList;
    static constexpr std::size_t kChildCapacity = 100;

    // pBounds is the root's area; capacity reserves the root's item list.
    QuadTree(int pLevel, const Shape& pBounds, int maxObjectsBeforeSpliting, int maxLevelsOfDepth,
             int capacity)
        : level_(pLevel),
          bounds_(pBounds.minX(), pBounds.minY(), pBounds.width(), pBounds.height()),
          maxObjects_(maxObjectsBeforeSpliting),
          maxLevels_(maxLevelsOfDepth) {
        if (capacity < 0) {
            throw std::invalid_argument("quad tree capacity must not be negative, got " +
                                        std::to_string(capacity));
        }
        objects_.reserve(static_cast<std::size_t>(capacity));
    }
    QuadTree(const QuadTree&) = delete;
    QuadTree& operator=(const QuadTree&) = delete;
    // Leaves every item it still holds out of any tree.
    ~QuadTree() { Release(); }

    int level() const { return level_; }
    const Rectangle& bounds() const { return bounds_; }
    const ItemList& objects() const { return objects_; }
    // Child i (0 upper left, 1 upper right, 2 lower right, 3 lower left), or none.
    const QuadTree* node(int i) const { return nodes_.at(static_cast<std::size_t>(i)).get(); }
    int MAX_OBJECTS() const { return maxObjects_; }
    int MAX_LEVELS() const { return maxLevels_; }

    bool Splitted() const { return nodes_[0] != nullptr; }

    void Clear() {
        RefuseDuringQuery("Clear");
        Release();
    }

    // Creates the four children. The right and upper ones take the odd unit of
    // an odd width or height, so together they cover the whole area.
    void SplitToQuads() {
        const std::int64_t hw = bounds_.width() / 2;
        const std::int64_t hh = bounds_.height() / 2;
        const std::int64_t x = bounds_.minX();
        const std::int64_t y = bounds_.minY();
        const std::int64_t restW = bounds_.width() - hw;
        const std::int64_t restH = bounds_.height() - hh;
        nodes_[0] = MakeChild(Rectangle(x, y + hh, hw, restH));
        nodes_[1] = MakeChild(Rectangle(x + hw, y + hh, restW, restH));
        nodes_[2] = MakeChild(Rectangle(x + hw, y, restW, hh));
        nodes_[3] = MakeChild(Rectangle(x, y, hw, hh));
    }

    // The quadrant that rect lies in by this node's centre lines, or -1 when
    // it straddles one.
    int GetIndex(const Shape& rect) const {
        const std::int64_t midX = bounds_.minX() + bounds_.width() / 2;
        const std::int64_t midY = bounds_.minY() + bounds_.height() / 2;
        const bool left = rect.minX() + rect.width() <= midX;
        const bool right = rect.minX() >= midX;
        const bool upper = rect.minY() >= midY;
        const bool lower = rect.minY() + rect.height() <= midY;
        if (upper && left) return 0;
        if (upper && right) return 1;
        if (lower && right) return 2;
        if (lower && left) return 3;
        return -1;
    }

    // The item must stay alive, or leave the tree, before it is destroyed
    // (its destructor does that). Inserting an item that is already in a tree
    // moves it.
    void Insert(T* objectToInsert) {
        RefuseDuringQuery("Insert");
        if (objectToInsert == nullptr) throw std::invalid_argument("cannot insert a null item");
        objectToInsert->RemoveFromQuadTree();
        Place(objectToInsert);
    }

    void ReshuffleCurrentLevelObjects() {
        ItemList staying;
        staying.reserve(objects_.size());
        ItemList moving;
        for (T* item : objects_) {
            (ChildFor(item->bound) < 0 ? staying : moving).push_back(item);
        }
        objects_.swap(staying);
        for (T* item : moving) {
            item->ResetParentQuadTreeNodes();
            nodes_[static_cast<std::size_t>(ChildFor(item->bound))]->Place(item);
        }
    }

    void Retrieve(const Shape& pShape, ItemList& returnObjects) const {
        QueryGuard guard(*this);
        Walk(pShape, [&returnObjects](T* item) {
            returnObjects.push_back(item);
            return true;
        });
    }

    // False when the handler stopped the search.
    bool Retrieve(const Shape& pShape, QuadTreeItemHandler<T>& handler,
                  QuadTreeHandlerContext<T>& context) const {
        QueryGuard guard(*this);
        return Walk(pShape, [&handler, &context](T* item) {
            context.SetItem(item);
            return handler.ApplyFoundItem(context);
        });
    }

    void Process(const Shape& pShape, QuadTreeItemHandler<T>& handler,
                 QuadTreeHandlerContext<T>& context) const {
        Retrieve(pShape, handler, context);
    }

    T* RetrieveFirst(const Shape& pShape, QuadTreePredicate<T>& predicate) const {
        QueryGuard guard(*this);
        T* found = nullptr;
        Walk(pShape, [&predicate, &found](T* item) {
            if (!predicate.IsElementValid(*item)) return true;
            found = item;
            return false;
        });
        return found;
    }

    std::size_t TotalItemCount() const {
        std::size_t count = objects_.size();
        if (!Splitted()) return count;
        for (const auto& child : nodes_)
            count += child->TotalItemCount();
        return count;
    }

  private:
    // Counts running queries so a handler that changes the tree is caught.
    class QueryGuard {
      public:
        explicit QueryGuard(const QuadTree& tree) : tree_(tree) { ++tree_.queries_; }
        ~QueryGuard() { --tree_.queries_; }
        QueryGuard(const QueryGuard&) = delete;
        QueryGuard& operator=(const QueryGuard&) = delete;

      private:
        const QuadTree& tree_;
    };

    std::unique_ptr<QuadTree> MakeChild(const Rectangle& area) const {
        return std::make_unique<QuadTree>(level_ + 1, area, maxObjects_, maxLevels_,
                                          static_cast<int>(kChildCapacity));
    }

    void RefuseDuringQuery(const char* operation) const {
        if (queries_ > 0) {
            throw std::logic_error(std::string("QuadTree::") + operation +
                                   " called from inside a query of the same tree");
        }
    }

    // The child an item moves down to: its quadrant, provided the item lies
    // wholly inside that child's area (an item reaching outside the tree's
    // area stays up here, where every query that can touch it looks).
    int ChildFor(const Rectangle& bound) const {
        if (!Splitted()) return -1;
        const int index = GetIndex(bound);
        if (index < 0) return -1;
        return nodes_[static_cast<std::size_t>(index)]->bounds_.Contains(bound) ? index : -1;
    }

    // Areas under 2 x 2 cannot be divided further, so they never split.
    bool CanSplit() const {
        return level_ < maxLevels_ && (bounds_.width() >= 2 || bounds_.height() >= 2);
    }

    void Place(T* item) {
        const int child = ChildFor(item->bound);
        if (child >= 0) {
            nodes_[static_cast<std::size_t>(child)]->Place(item);
            return;
        }
        item->SetParentQuadTreeNodes(&objects_);
        objects_.push_back(item);
        if (static_cast<long long>(objects_.size()) > maxObjects_ && CanSplit()) {
            if (!Splitted()) SplitToQuads();
            ReshuffleCurrentLevelObjects();
        }
    }

    // Visits every item whose bound intersects shape; stops when visit
    // returns false. An item that leaves the tree from inside visit (for
    // example by RemoveFromQuadTree) does not disturb the walk.
    template <typename Visit>
    bool Walk(const Shape& shape, Visit&& visit) const {
        if (Splitted()) {
            const int index = GetIndex(shape);
            if (index >= 0) {
                if (!nodes_[static_cast<std::size_t>(index)]->Walk(shape, visit)) return false;
            } else {
                for (const auto& child : nodes_) {
                    if (child->bounds_.Intersects(shape) && !child->Walk(shape, visit))
                        return false;
                }
            }
        }
        for (std::size_t i = 0; i < objects_.size();) {
            T* item = objects_[i];
            if (item->bound.Intersects(shape) && !visit(item)) return false;
            // Step on only if the item is still where it was.
            if (i < objects_.size() && objects_[i] == item) ++i;
        }
        return true;
    }

    void Release() {
        for (T* item : objects_)
            item->ResetParentQuadTreeNodes();
        objects_.clear();
        for (auto& child : nodes_) {
            if (child) child->Release();
            child.reset();
        }
    }

    int level_;
    Rectangle bounds_;
    int maxObjects_;
    int maxLevels_;
    ItemList objects_;
    std::array<std::unique_ptr<QuadTree>, 4> nodes_;
    mutable int queries_ = 0;
};

}  // namespace runmat
