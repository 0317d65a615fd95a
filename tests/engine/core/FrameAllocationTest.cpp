// An idle frame allocates nothing: behaviours updating and routines waiting
// frame after frame must not touch the heap once the scene has settled.
// The binary counts every operator new (counting_new), so it stands alone.

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "support/alloc/CountingNew.h"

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
    const long beforeCreate = support::AllocationCount();
    world.CreateObject("counted");
    ASSERT_GT(support::AllocationCount(), beforeCreate)
        << "the counting operator new is not in use";
    world.RunFrames(30);
    const long before = support::AllocationCount();
    world.RunFrames(120);
    EXPECT_EQ(support::AllocationCount() - before, 0);
}

}  // namespace
}  // namespace eng
