// An idle frame allocates nothing: behaviours updating and routines waiting
// frame after frame must not touch the heap once the scene has settled.
// This binary counts every operator new, so it stands alone.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/World.h"

namespace {
std::atomic<long> allocations{0};
}

// The replacement pairs malloc with free by design; g++ sees only the
// inlined default operator new on some paths and warns.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace eng {
namespace {

class Ticker : public Behaviour {
  public:
    int ticks = 0;
    void Update() override { ++ticks; }
    void FixedUpdate() override { ++ticks; }
    Routine Loop() {
        for (;;) {
            co_await NextFrame();
            co_await Wait(0.05);
            co_await EndOfFrame();
        }
    }
};

TEST(FrameAllocation, SettledFramesAllocateNothing) {
    World world;
    for (int i = 0; i < 200; ++i) {
        auto* t = world.CreateObject("t")->AddComponent<Ticker>();
        (void)t->StartRoutine(t->Loop());
    }
    const long beforeCreate = allocations.load();
    world.CreateObject("counted");
    ASSERT_GT(allocations.load(), beforeCreate) << "the counting operator new is not in use";
    world.RunFrames(30);
    const long before = allocations.load();
    world.RunFrames(120);
    EXPECT_EQ(allocations.load() - before, 0);
}

}  // namespace
}  // namespace eng
