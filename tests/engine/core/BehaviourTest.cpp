/*
 * Pins down the order and the conditions in which a world calls the entry points of its
 * behaviours. Recording behaviours append tagged strings to a log owned by the fixture, and the
 * tests compare that log after changes of activity, parent or enabled state and after stepped
 * frames. Many tests clear the log after setup, so that the comparison covers just the calls under
 * test. Smaller behaviours count updates, spawn others or throw where a full record is not needed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "support/LogCapture.h"

namespace eng {
namespace {

// Records every entry point it receives, tagged with its own name.
class Recorder : public Behaviour {
  public:
    // May stay null, in which case nothing is recorded.
    std::vector<std::string>* log = nullptr;
    std::string tagName = "r";

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
    void OnApplicationQuit() override { Note("Quit"); }

  private:
    void Note(const char* what) {
        if (log) log->push_back(tagName + ":" + what);
    }
};

class UpdateOnly : public Behaviour {
  public:
    int updates = 0;
    void Update() override { ++updates; }
};

// Members are destroyed in reverse order, so the log must stay declared before the world: teardown
// calls still write to it.
struct BehaviourFixture : ::testing::Test {
    std::vector<std::string> log;  // outlives the world, which reports teardown
    World world;

    Recorder* Add(SceneObject* o, std::string name) {
        // Awake is held back until the scope closes on return. Without it, Awake and OnEnable
        // would run inside AddComponent, while the log pointer is still null, and would go
        // unrecorded.
        World::BuildScope scope(world);  // fields first, then Awake
        auto* r = o->AddComponent<Recorder>();
        r->log = &log;
        r->tagName = std::move(name);
        return r;
    }
};

TEST_F(BehaviourFixture, FirstFrameRunsAwakeEnableStartThenTheLoopsInFrameOrder) {
    // The fixed step equals the frame step used below, so the frame holds exactly one FixedUpdate.
    world.time().fixedDeltaTime = 0.02f;
    Add(world.CreateObject("a"), "a");
    EXPECT_EQ(log, (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
    log.clear();
    world.Step(0.02);
    EXPECT_EQ(log,
              (std::vector<std::string>{"a:Start", "a:FixedUpdate", "a:Update", "a:LateUpdate"}));
}

TEST_F(BehaviourFixture, AwakeWaitsForTheObjectToBeActiveAndRunsOnce) {
    SceneObject* o = world.CreateObject("a");
    // Deactivated before the component is added, so that closing the build scope has nothing to
    // awaken.
    o->SetActive(false);
    Recorder* r = Add(o, "a");
    EXPECT_TRUE(log.empty());
    o->SetActive(true);
    o->SetActive(false);
    o->SetActive(true);
    // The second activation brings OnEnable again but no second Awake.
    EXPECT_EQ(log,
              (std::vector<std::string>{"a:Awake", "a:OnEnable", "a:OnDisable", "a:OnEnable"}));
    EXPECT_TRUE(r->isActiveAndEnabled());
}

TEST_F(BehaviourFixture, DisabledBehaviourIsAwakenedButNeitherEnabledNorStarted) {
    SceneObject* o = world.CreateObject("a");
    o->SetActive(false);
    Recorder* r = Add(o, "a");
    // Disabled before the object first becomes active. Activation then gives Awake alone, and the
    // whole frame that follows adds nothing.
    r->SetEnabled(false);
    o->SetActive(true);
    world.Step(0.02);
    EXPECT_EQ(log, (std::vector<std::string>{"a:Awake"}));
    log.clear();
    r->SetEnabled(true);
    world.Step(0.02);
    // Start was not lost while the behaviour was disabled: it comes in the first frame after
    // enabling, ahead of the loops.
    EXPECT_EQ(log, (std::vector<std::string>{"a:OnEnable", "a:Start", "a:FixedUpdate", "a:Update",
                                             "a:LateUpdate"}));
}

TEST_F(BehaviourFixture, DeactivatingAParentDisablesEveryDescendant) {
    SceneObject* parent = world.CreateObject("p");
    SceneObject* child = world.CreateObject("c", &parent->transform());
    SceneObject* grandchild = world.CreateObject("g", &child->transform());
    Add(child, "c");
    Add(grandchild, "g");
    log.clear();
    parent->SetActive(false);
    // The parent carries no recorder. The calls run down the hierarchy, child before grandchild.
    EXPECT_EQ(log, (std::vector<std::string>{"c:OnDisable", "g:OnDisable"}));
    EXPECT_FALSE(grandchild->activeInHierarchy());
    // Deactivating an ancestor leaves the object's own flag alone; only the combined state
    // changes.
    EXPECT_TRUE(grandchild->activeSelf());
    log.clear();
    world.Step(0.02);
    EXPECT_TRUE(log.empty());
}

TEST_F(BehaviourFixture, ReparentingUnderAnInactiveObjectDisables) {
    SceneObject* inactive = world.CreateObject("off");
    inactive->SetActive(false);
    SceneObject* o = world.CreateObject("o");
    Add(o, "o");
    log.clear();
    // The object's own active flag is not touched. Its place in the hierarchy alone turns it off,
    // and moving it back to the root turns it on again.
    o->transform().SetParent(&inactive->transform());
    EXPECT_EQ(log, (std::vector<std::string>{"o:OnDisable"}));
    o->transform().SetParent(nullptr);
    EXPECT_EQ(log.back(), "o:OnEnable");
}

// Hears parent changes only (the Recorder's log stays as other tests expect).
class ParentListener : public Behaviour {
  public:
    std::vector<std::string>* log = nullptr;
    std::string tagName;
    // Uses the log without a null check, so the pointer must be set before the behaviour is first
    // enabled.
    void OnEnable() override { log->push_back(tagName + ":OnEnable"); }
    void OnTransformParentChanged() override { log->push_back(tagName + ":ParentChanged"); }
};

TEST_F(BehaviourFixture, AParentChangeReachesEveryLiveBehaviourOfTheMovedSubtree) {
    SceneObject* a = world.CreateObject("a");
    SceneObject* b = world.CreateObject("b");
    SceneObject* off = world.CreateObject("off");
    off->SetActive(false);
    SceneObject* moved = world.CreateObject("m", &a->transform());
    SceneObject* child = world.CreateObject("c", &moved->transform());
    auto listen = [&](SceneObject* o, const char* name) {
        // Keeps OnEnable from running until both fields are filled in.
        World::BuildScope scope(world);
        auto* l = o->AddComponent<ParentListener>();
        l->log = &log;
        l->tagName = name;
        return l;
    };
    listen(moved, "m");
    // Stays on an active object but disabled, to show that a behaviour must itself be enabled to
    // hear of the move.
    listen(child, "c")->SetEnabled(false);
    listen(a, "a");
    log.clear();

    moved->transform().SetParent(&b->transform());
    // The old parent's listener on "a" stays silent too, as its own object did not move.
    EXPECT_EQ(log, (std::vector<std::string>{"m:ParentChanged"}));
    log.clear();
    moved->transform().SetParent(&off->transform());  // now inactive: nobody hears
    EXPECT_TRUE(log.empty());
    // The moved object comes along two levels down, but "off" is still inactive itself, so its new
    // active parent changes nothing.
    off->transform().SetParent(&a->transform());
    EXPECT_TRUE(log.empty());
    moved->transform().SetParent(nullptr);  // enabled first, then told
    EXPECT_EQ(log, (std::vector<std::string>{"m:OnEnable", "m:ParentChanged"}));
}

TEST_F(BehaviourFixture, StartRunsOnceBeforeTheFirstUpdateEvenAfterReenabling) {
    Recorder* r = Add(world.CreateObject("a"), "a");
    world.Step(0.01);
    // Both changes happen between frames, after the first frame has already run Start.
    r->SetEnabled(false);
    r->SetEnabled(true);
    log.clear();
    world.Step(0.01);
    EXPECT_EQ(std::count(log.begin(), log.end(), "a:Start"), 0);
}

TEST_F(BehaviourFixture, BehaviourAddedDuringUpdateStartsAndUpdatesNextFrame) {
    struct Spawner : Behaviour {
        UpdateOnly* spawned = nullptr;
        void Update() override {
            // The guard keeps the spawn to one. Otherwise the second frame would replace the
            // pointer with a newcomer that has not updated yet.
            if (!spawned) spawned = gameObject().AddComponent<UpdateOnly>();
        }
    };
    auto* spawner = world.CreateObject("s")->AddComponent<Spawner>();
    world.Step(0.01);
    ASSERT_NE(spawner->spawned, nullptr);
    // The newcomer is not picked up by the update pass that created it, so its count goes from 0
    // to 1 only in the next frame.
    EXPECT_EQ(spawner->spawned->updates, 0);
    world.Step(0.01);
    EXPECT_EQ(spawner->spawned->updates, 1);
}

TEST_F(BehaviourFixture, PauseAndQuitReachEveryActiveBehaviour) {
    Add(world.CreateObject("a"), "a");
    SceneObject* off = world.CreateObject("b");
    Add(off, "b");
    // Awake and enabled once, then switched off, so its absence from the log comes from being
    // inactive and not from never having started.
    off->SetActive(false);
    log.clear();
    world.NotifyApplicationPause(true);
    world.NotifyApplicationPause(false);
    world.NotifyApplicationQuit();
    EXPECT_EQ(log, (std::vector<std::string>{"a:Pause", "a:Resume", "a:Quit"}));
}

TEST_F(BehaviourFixture, AnExceptionInUpdateIsLoggedAndTheFrameGoesOn) {
    struct Thrower : Behaviour {
        void Update() override { throw std::runtime_error("boom"); }
    };
    world.CreateObject("t")->AddComponent<Thrower>();
    auto* after = world.CreateObject("u")->AddComponent<UpdateOnly>();
    // Hides the fixture's vector of the same name: from here on, log means the captured log
    // output.
    testsupport::LogCapture log;
    world.Step(0.01);
    EXPECT_EQ(after->updates, 1);
    // Exactly one line, so the failure is reported once in the frame.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.Contains("boom"));
}

}  // namespace
}  // namespace eng
