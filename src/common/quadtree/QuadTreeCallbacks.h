#pragma once
// The callback interfaces of QuadTree queries: a context that carries the
// item being handled, a handler that may stop the search by returning false,
// and a predicate for RetrieveFirst. BasicQuadTreeHandlerContext is the plain
// context most callers need.

namespace runmat {

template <typename T>
class QuadTreeHandlerContext {
  public:
    virtual ~QuadTreeHandlerContext() = default;
    virtual void SetItem(T* itemToHandle) = 0;
    virtual T* GetItem() const = 0;
};

template <typename T>
class QuadTreeItemHandler {
  public:
    virtual ~QuadTreeItemHandler() = default;
    // False stops the whole search.
    virtual bool ApplyFoundItem(QuadTreeHandlerContext<T>& context) = 0;
};

template <typename T>
class QuadTreePredicate {
  public:
    virtual ~QuadTreePredicate() = default;
    virtual bool IsElementValid(const T& itemToHandle) = 0;
};

template <typename T>
class BasicQuadTreeHandlerContext : public QuadTreeHandlerContext<T> {
  public:
    void SetItem(T* itemToHandle) override { item_ = itemToHandle; }
    T* GetItem() const override { return item_; }

  private:
    T* item_ = nullptr;
};

}  // namespace runmat
