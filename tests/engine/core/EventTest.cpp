/*
 * Pins down what an Event does when its listeners add, remove, clear, destroy or throw in the
 * middle of a raise, and how ListenerList ties a callback to a scene object. The tests register
 * lambdas that change locals captured by reference, raise, then compare those locals. Where one
 * listener interferes with another it is registered first, so the raise reaches it before the one
 * it affects.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/ListenerList.h"
#include "engine/core/World.h"

namespace eng {
namespace {

TEST(Event, RaisesEveryListenerInOrder) {
    Event<int> e;
    std::vector<int> seen;
    e.Add([&](int v) { seen.push_back(v); });
    e.Add([&](int v) { seen.push_back(v * 10); });
    e.Raise(2);
    EXPECT_EQ(seen, (std::vector<int>{2, 20}));
}

// Both raises run the outer listener, so two inner ones exist by the end, but late is 1: the
// second raise calls just the one added by the first.
TEST(Event, ListenersAddedDuringARaiseWaitForTheNextOne) {
    Event<> e;
    int late = 0;
    e.Add([&] { e.Add([&] { ++late; }); });
    e.Raise();
    EXPECT_EQ(late, 0);
    e.Raise();
    EXPECT_EQ(late, 1);
}

TEST(Event, ListenerRemovedDuringARaiseIsNotCalled) {
    Event<> e;
    int second = 0;
    // Captured by reference, because the remover is registered before the id it removes is known.
    Event<>::Id secondId = 0;
    e.Add([&] { e.Remove(secondId); });
    secondId = e.Add([&] { ++second; });
    e.Raise();
    EXPECT_EQ(second, 0);
    EXPECT_EQ(e.size(), 1u);
}

TEST(Event, ConnectionDisconnectsWhenDestroyedEvenAfterTheEventIsGone) {
    int calls = 0;
    Connection outlives;
    {
        Event<> e;
        {
            Connection c = e.Connect([&] { ++calls; });
            e.Raise();
        }
        e.Raise();
        // Connected after the last raise, so its callback never runs; the 1 counted below comes
        // from c, which left scope before the second raise.
        outlives = e.Connect([&] { ++calls; });
    }
    outlives.Disconnect();  // the event is gone: nothing to do, no crash
    EXPECT_EQ(calls, 1);
}

TEST(Event, ClearDuringARaiseStopsTheRest) {
    Event<> e;
    int calls = 0;
    e.Add([&] { e.Clear(); });
    e.Add([&] { ++calls; });
    e.Raise();
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(e.empty());
}

TEST(Event, ListenerThatAddsManyOthersKeepsItsOwnState) {
    Event<> e;
    std::vector<int> own(64, 7);  // held by the running listener
    int total = 0, late = 0;
    // own is captured by copy and so lives inside the stored callable; the hundred adds must not
    // invalidate it before the loop below sums 64 * 7.
    e.Add([&, own] {
        for (int i = 0; i < 100; ++i)
            e.Add([&] { ++late; });
        for (int v : own)
            total += v;
    });
    e.Raise();
    EXPECT_EQ(total, 64 * 7);
    EXPECT_EQ(late, 0);
    e.Raise();
    EXPECT_EQ(late, 100);
}

TEST(Event, ListenerMayDestroyTheEventItIsCalledFrom) {
    struct Owner {
        Event<int> changed;
    };
    auto owner = std::make_unique<Owner>();
    int after = 0;
    owner->changed.Add([&](int) { owner.reset(); });
    owner->changed.Add([&](int v) { after += v; });  // still called: the raise keeps going
    owner->changed.Raise(3);
    EXPECT_EQ(owner, nullptr);
    EXPECT_EQ(after, 3);
}

// Destroyed from a raise inside a raise, the event's listeners stay until
// the outermost raise is through with them.
TEST(Event, EventDestroyedInANestedRaiseLastsUntilTheOutermostRaiseEnds) {
    auto e = std::make_unique<Event<int>>();
    std::vector<int> calls;
    e->Add([&](int depth) {
        calls.push_back(depth);
        if (depth == 0) {
            e->Raise(1);
            return;
        }
        e.reset();
    });
    e->Add([&](int depth) { calls.push_back(10 + depth); });
    e->Raise(0);
    EXPECT_EQ(e, nullptr);
    // Raise(0) logs 0 and nests Raise(1), which logs 1, drops the event and still reaches the
    // second listener (11); the outer raise then reaches it too (10).
    const std::vector<int> expected = {0, 1, 11, 10};
    EXPECT_EQ(calls, expected);
}

TEST(Event, AListenerThatThrowsLeavesTheEventWorking) {
    auto e = std::make_unique<Event<>>();
    int calls = 0;
    const Event<>::Id thrower = e->Add([] { throw std::runtime_error("listener"); });
    e->Add([&] { ++calls; });
    // The exception leaves Raise before the counting listener runs, so the 1 below comes from the
    // later raise.
    EXPECT_THROW(e->Raise(), std::runtime_error);
    e->Remove(thrower);
    e->Raise();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(e->size(), 1u);
    e.reset();  // no raise is under way any more
}

TEST(ListenerList, SkipsListenersWhoseTargetWasDestroyed) {
    World world;
    SceneObject* target = world.CreateObject("target");
    ListenerList<> list;
    int bound = 0, free = 0;
    list.AddListener(target, [&] { ++bound; });
    list.AddListener([&] { ++free; });
    list.AddListener(nullptr);
    list.Invoke();
    world.Destroy(target);
    world.Step(0.01);
    list.Invoke();
    EXPECT_EQ(bound, 1);
    EXPECT_EQ(free, 2);
}

}  // namespace
}  // namespace eng
