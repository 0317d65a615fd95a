#pragma once
// Storage for routine frames and their tasks. Routines start and end all
// through a race (boosts, steering, sounds), so their memory is kept for the
// next one instead of going back to the heap: blocks come in power-of-two
// sizes up to kLargest, are made a chunk at a time and reused per thread;
// larger ones come straight from the heap. Memory kept here is never
// returned (it stays reachable, so leak checkers do not report it).

#include <cstddef>
#include <new>

namespace eng {

class RoutineMemory {
  public:
    static constexpr std::size_t kLargest = 4096;

    static void* Allocate(std::size_t size);
    // `size` must be the size the block was allocated with.
    static void Release(void* block, std::size_t size) noexcept;
};

// An allocator over RoutineMemory, for std::allocate_shared.
template <class T>
struct RoutineAllocator {
    using value_type = T;
    RoutineAllocator() = default;
    template <class U>
    RoutineAllocator(const RoutineAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(RoutineMemory::Allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { RoutineMemory::Release(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const RoutineAllocator<U>&) const {
        return true;
    }
};

}  // namespace eng
