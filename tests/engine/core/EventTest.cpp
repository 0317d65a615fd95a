#include <gtest/gtest.h>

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
