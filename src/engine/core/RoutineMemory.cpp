#include "engine/core/RoutineMemory.h"

#include <array>
#include <bit>

namespace eng {

namespace {

struct FreeBlock {
    FreeBlock* next;
};

constexpr std::size_t kSmallest = 64;
// Size classes are powers of two from kSmallest to kLargest, so that a frame
// given back by one routine serves the next routine of a similar size.
constexpr std::size_t kClasses =
    std::countr_zero(RoutineMemory::kLargest) - std::countr_zero(kSmallest) + 1;
// A class grows by a chunk of about this many bytes at once, so the routines
// a race starts together come from one allocation made well before.
constexpr std::size_t kChunkBytes = 16 * 1024;

thread_local std::array<FreeBlock*, kClasses> freeLists{};

std::size_t ClassOf(std::size_t size) {
    const std::size_t rounded = std::bit_ceil(size < kSmallest ? kSmallest : size);
    return static_cast<std::size_t>(std::countr_zero(rounded) - std::countr_zero(kSmallest));
}

std::size_t BlockSize(std::size_t c) {
    return kSmallest << c;
}

void Grow(std::size_t c) {
    const std::size_t size = BlockSize(c);
    const std::size_t count = kChunkBytes / size < 4 ? 4 : kChunkBytes / size;
    auto* chunk = static_cast<unsigned char*>(::operator new(size * count));
    for (std::size_t i = count; i > 0; --i) {
        auto* block = reinterpret_cast<FreeBlock*>(chunk + (i - 1) * size);
        block->next = freeLists[c];
        freeLists[c] = block;
    }
}

}  // namespace

void* RoutineMemory::Allocate(std::size_t size) {
    if (size > kLargest) return ::operator new(size);
    const std::size_t c = ClassOf(size);
    if (!freeLists[c]) Grow(c);
    FreeBlock* block = freeLists[c];
    freeLists[c] = block->next;
    return block;
}

void RoutineMemory::Release(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (size > kLargest) {
        ::operator delete(block);
        return;
    }
    const std::size_t c = ClassOf(size);
    auto* free = static_cast<FreeBlock*>(block);
    free->next = freeLists[c];
    freeLists[c] = free;
}

}  // namespace eng
