/*
 * Checks when a suspended routine resumes and what ends it, by driving a World frame by frame.
 * Each test gets a new World with one Host, starts a routine, advances frames and then reads the
 * Host's log, its recorded frame or the returned handle. StartRoutine runs the body at once up to
 * its first wait; later parts run inside the frames. The frame count reads 1 during the first
 * frame, so expected numbers count the frames run so far.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "support/LogCapture.h"

namespace eng {
namespace {

class Host : public Behaviour {
  public:
    std::vector<std::string> log;
    // Stays -1 until Mark runs, a value that matches none of the frame numbers the tests expect.
    std::int64_t resumedFrame = -1;
    double resumedTime = -1;

    Routine WaitThenMark(double seconds) {
        co_await Wait(seconds);
        Mark("waited");
    }
    Routine NextFrameThenMark() {
        co_await NextFrame();
        Mark("next");
    }
    Routine Child() {
        log.push_back("child-begin");
        co_await NextFrame();
        log.push_back("child-end");
    }
    // Awaiting Child suspends this routine until the child's body has finished, so the log shows
    // the nesting order.
    Routine Parent() {
        log.push_back("parent-begin");
        co_await Child();
        log.push_back("parent-end");
    }
    // Has no end of its own, so its handle stops running only when something outside ends it. Each
    // resumption adds one tick, which makes the tick count equal to the frames it lived through.
    Routine Forever() {
        for (;;) {
            co_await NextFrame();
            log.push_back("tick");
        }
    }
    // The wait before the throw moves the exception out of StartRoutine and into a later frame.
    Routine Throws() {
        co_await NextFrame();
        throw std::runtime_error("routine failed");
    }
    // Reads the world clock at the moment of resumption, which lets a test check the exact frame
    // and not just that the routine got there.
    void Mark(const char* what) {
        log.push_back(what);
        resumedFrame = world().time().frameCount;
        resumedTime = world().time().time;
    }
};

struct RoutineFixture : ::testing::Test {
    // Must stay declared above host, whose initializer uses it; members are initialized in
    // declaration order.
    World world;
    Host* host = world.CreateObject("host")->AddComponent<Host>();
};

TEST_F(RoutineFixture, WaitResumesInTheFirstFrameWhoseGameTimeReachesTheDelay) {
    host->StartRoutine(host->WaitThenMark(1.5));  // started at time 0
    world.SetFixedFrameTime(1.0 / 60.0);
    // 89 frames give about 1.483 s, still short of 1.5. The 90th reaches 1.5, so a wait ends when
    // the time equals the delay and needn't pass it.
    world.RunFrames(89);
    EXPECT_TRUE(host->log.empty()) << "resumed at " << host->resumedTime;
    world.RunFrames(1);
    ASSERT_EQ(host->log, std::vector<std::string>{"waited"});
    EXPECT_EQ(host->resumedFrame, 90);
}

TEST_F(RoutineFixture, WaitWithUnevenFramesResumesOnTheFrameThatCrossesTheDelay) {
    host->StartRoutine(host->WaitThenMark(0.25));
    world.Step(0.1);
    world.Step(0.1);
    EXPECT_TRUE(host->log.empty());
    // Game time goes 0.1, 0.2, 0.3, so 0.25 is first passed in frame 3.
    world.Step(0.1);
    EXPECT_EQ(host->resumedFrame, 3);
}

TEST_F(RoutineFixture, WaitZeroStillYieldsOneFrame) {
    world.Step(0.1);
    // Started after frame 1. A zero delay still suspends, so the log is empty until frame 2.
    host->StartRoutine(host->WaitThenMark(0.0));
    EXPECT_TRUE(host->log.empty());
    world.Step(0.1);
    EXPECT_EQ(host->resumedFrame, 2);
}

TEST_F(RoutineFixture, NextFrameResumesExactlyOneFrameLater) {
    world.RunFrames(3);
    host->StartRoutine(host->NextFrameThenMark());
    world.RunFrames(1);
    EXPECT_EQ(host->resumedFrame, 4);
}

TEST_F(RoutineFixture, EndOfFrameResumesAfterLateUpdateOfTheSameFrame) {
    struct Late : Behaviour {
        std::vector<std::string>* log;
        void LateUpdate() override { log->push_back("late"); }
        void Update() override {
            // Starts the routine once, from inside the first frame. It reaches its wait before
            // LateUpdate runs, so "end" can only follow "late" if the wait lasts until after that
            // phase.
            if (world().time().frameCount == 1) StartRoutine(AtEnd());
        }
        Routine AtEnd() {
            co_await EndOfFrame();
            log->push_back("end");
        }
    };
    auto* late = world.CreateObject("late")->AddComponent<Late>();
    // Has to be set before the first frame, because LateUpdate writes through this pointer without
    // a check.
    late->log = &host->log;
    world.RunFrames(1);
    EXPECT_EQ(host->log, (std::vector<std::string>{"late", "end"}));
}

TEST_F(RoutineFixture, NestedRoutineRunsToCompletionInsideItsParent) {
    auto handle = host->StartRoutine(host->Parent());
    EXPECT_EQ(host->log, (std::vector<std::string>{"parent-begin", "child-begin"}));
    EXPECT_TRUE(handle.running());
    world.RunFrames(1);
    // One frame is enough for both endings: when the child finishes, the parent goes on in the
    // same frame without a further wait.
    EXPECT_EQ(host->log,
              (std::vector<std::string>{"parent-begin", "child-begin", "child-end", "parent-end"}));
    EXPECT_FALSE(handle.running());
}

TEST_F(RoutineFixture, WaitUntilResumesInTheFrameItsConditionHolds) {
    bool ready = false;
    // Host and flag are passed as parameters because a coroutine copies those into its frame.
    // Captures would stay in the closure object and be tied to its lifetime.
    auto routine = [](Host* h, bool* flag) -> Routine {
        co_await WaitUntil([flag] { return *flag; });
        h->Mark("ready");
    };
    host->StartRoutine(routine(host, &ready));
    world.RunFrames(5);
    EXPECT_TRUE(host->log.empty());
    // Set between frames 5 and 6, so frame 6 is the first whose check sees true.
    ready = true;
    world.RunFrames(1);
    EXPECT_EQ(host->resumedFrame, 6);
}

TEST_F(RoutineFixture, StopRoutineEndsItAndOthersGoOn) {
    auto forever = host->StartRoutine(host->Forever());
    host->StartRoutine(host->WaitThenMark(0.05));
    world.RunFrames(2);
    host->StopRoutine(forever);
    EXPECT_FALSE(forever.running());
    // Five frames in all must cover the 0.05 s wait, while the ticks stay at the two from before
    // the stop.
    world.RunFrames(3);
    EXPECT_EQ(std::count(host->log.begin(), host->log.end(), "tick"), 2);
    EXPECT_EQ(std::count(host->log.begin(), host->log.end(), "waited"), 1);
}

TEST_F(RoutineFixture, RoutinesOfADeactivatedObjectNeverResume) {
    auto handle = host->StartRoutine(host->Forever());
    world.RunFrames(1);
    host->gameObject().SetActive(false);
    EXPECT_FALSE(handle.running());
    // Reactivating doesn't bring the routine back: deactivation ended it for good, so the single
    // tick from frame 1 is all there is.
    host->gameObject().SetActive(true);
    world.RunFrames(3);
    EXPECT_EQ(host->log, std::vector<std::string>{"tick"});
}

TEST_F(RoutineFixture, DisablingTheBehaviourAloneKeepsItsRoutines) {
    host->StartRoutine(host->Forever());
    // Only the behaviour is switched off here; its object stays active, and that is what the
    // routines depend on.
    host->SetEnabled(false);
    world.RunFrames(2);
    EXPECT_EQ(host->log.size(), 2u);
}

TEST_F(RoutineFixture, RoutinesOfADestroyedObjectStopAtItsRemoval) {
    auto handle = host->StartRoutine(host->Forever());
    world.Destroy(&host->gameObject());
    world.RunFrames(1);  // still alive during this frame
    EXPECT_FALSE(handle.running());
    world.RunFrames(2);
    EXPECT_EQ(world.routines().liveCount(), 0u);
}

TEST_F(RoutineFixture, ARoutineCanDeactivateItsOwnObject) {
    auto routine = [](Host* h) -> Routine {
        co_await NextFrame();
        h->gameObject().SetActive(false);
        h->log.push_back("after-deactivate");  // runs on to its next wait
        co_await NextFrame();
        h->log.push_back("never");
    };
    // Deactivating the object from within can't cut the body short, since a coroutine gives up
    // control only where it suspends. The second wait is where it stays.
    host->StartRoutine(routine(host));
    world.RunFrames(3);
    EXPECT_EQ(host->log, std::vector<std::string>{"after-deactivate"});
}

TEST_F(RoutineFixture, AThrowingRoutineIsLoggedAndStopped) {
    testsupport::LogCapture log;
    auto handle = host->StartRoutine(host->Throws());
    // The exception must not escape RunFrames. The second frame shows that the failure is logged
    // once and not repeated.
    world.RunFrames(2);
    EXPECT_FALSE(handle.running());
    EXPECT_EQ(log.texts(), std::vector<std::string>{"routine failed"});
}

TEST_F(RoutineFixture, StartingOnAnInactiveObjectIsRefused) {
    host->gameObject().SetActive(false);
    // Capture begins before StartRoutine, which reports the refusal during the call itself.
    testsupport::LogCapture log;
    auto handle = host->StartRoutine(host->Forever());
    EXPECT_TRUE(log.Contains("inactive"));
    EXPECT_FALSE(handle.running());
    EXPECT_EQ(world.routines().liveCount(), 0u);
}

}  // namespace
}  // namespace eng
