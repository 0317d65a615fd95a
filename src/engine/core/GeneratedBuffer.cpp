#include "engine/core/GeneratedBuffer.h"

#include <algorithm>

namespace eng {

GeneratedBuffer::GeneratedBuffer(std::size_t size, Generator generator)
    : size_(size), generator_(std::move(generator)) {
    if (generator_ && size_ > 0) return;
    // Nothing to make: the array is final at once.
    generator_ = nullptr;
    values_.assign(size_, 0.0f);
    complete_.store(true, std::memory_order_release);
}

bool GeneratedBuffer::Generate(std::size_t count) {
    if (complete()) return true;
    std::lock_guard lock(mutex_);
    if (complete()) return true;
    // The array is sized at the first slice, so a buffer nobody asks for
    // costs no memory.
    if (values_.size() != size_) values_.resize(size_);
    const std::size_t n = std::min(count, size_ - made_);
    generator_(std::span<float>(values_.data() + made_, n), made_);
    made_ += n;
    if (made_ < size_) return false;
    generator_ = nullptr;  // whatever it captured goes with it
    complete_.store(true, std::memory_order_release);
    return true;
}

std::vector<float>& GeneratedBuffer::values() {
    Generate(size_);
    return values_;
}

}  // namespace eng
