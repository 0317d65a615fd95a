#pragma once
// A float array that a generator fills on demand, front to back: in slices
// from any thread (Generate, as a worker does), or all at once by the first
// reader that needs it (values). Readers only ever see the finished array, and
// the values are the same whoever made which slice: the generator runs once,
// in order. Owned by one object; not copyable.

#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <span>
#include <vector>

namespace eng {

class GeneratedBuffer {
  public:
    // Writes the values from index `first` on into `out`; called with
    // consecutive ranges, each index once.
    using Generator = std::function<void(std::span<float> out, std::size_t first)>;

    // Without a generator the buffer holds `size` zeros from the start.
    explicit GeneratedBuffer(std::size_t size = 0, Generator generator = {});
    GeneratedBuffer(const GeneratedBuffer&) = delete;
    GeneratedBuffer& operator=(const GeneratedBuffer&) = delete;

    std::size_t size() const { return size_; }
    bool complete() const { return complete_.load(std::memory_order_acquire); }
    // Any thread: makes up to `count` more values; true once all are made.
    bool Generate(std::size_t count);
    // Any thread: the finished values, making what is missing first (after a
    // slice that another thread is making at that moment).
    std::vector<float>& values();

  private:
    const std::size_t size_;
    std::mutex mutex_;
    std::atomic<bool> complete_{false};
    std::size_t made_ = 0;
    Generator generator_;
    std::vector<float> values_;
};

}  // namespace eng
