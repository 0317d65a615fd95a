#pragma once
// Base of anything stored in a QuadTree<T> (T derives from QuadTreeItem<T>):
// its integer bounding rectangle and the item list of the node holding it.
// An item leaves its node by RemoveFromQuadTree(), and does so by itself when
// destroyed, so the tree never keeps a dangling item. Change `bound` only
// while the item is out of the tree.

#include <algorithm>
#include <vector>

#include "common/quadtree/Rectangle.h"

namespace runmat {

template <typename T>
class QuadTreeItem {
  public:
    using ItemList = std::vector<T*>;

    explicit QuadTreeItem(Rectangle bound_) : bound(bound_) {}
    // A copy has the same bound but is in no tree.
    QuadTreeItem(const QuadTreeItem& other) : bound(other.bound) {}
    QuadTreeItem& operator=(const QuadTreeItem& other) {
        bound = other.bound;
        return *this;
    }
    virtual ~QuadTreeItem() { RemoveFromQuadTree(); }

    // For the owner's use when a query finds that the item must go.
    virtual void DestroyFromCollision() = 0;

    // Called on a fully built item; remembers which list entry is this item.
    void SetParentQuadTreeNodes(ItemList* list) {
        parentQuadTreeNodes_ = list;
        self_ = static_cast<const void*>(static_cast<T*>(this));
    }
    void ResetParentQuadTreeNodes() { parentQuadTreeNodes_ = nullptr; }
    ItemList* parentQuadTreeNodes() const { return parentQuadTreeNodes_; }

    // Takes the item out of the node that holds it; false when it is in none.
    bool RemoveFromQuadTree() {
        if (parentQuadTreeNodes_ == nullptr) return false;
        ItemList& list = *parentQuadTreeNodes_;
        // Compared as addresses: from the destructor, T is already gone.
        const auto at = std::find_if(list.begin(), list.end(), [this](const T* entry) {
            return static_cast<const void*>(entry) == self_;
        });
        if (at != list.end()) list.erase(at);
        parentQuadTreeNodes_ = nullptr;
        return true;
    }

    Rectangle bound;

  private:
    ItemList* parentQuadTreeNodes_ = nullptr;
    const void* self_ = nullptr;
};

}  // namespace runmat
