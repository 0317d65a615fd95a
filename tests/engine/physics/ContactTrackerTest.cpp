/*
 * Checks which trigger and collision callbacks the physics step sends, to which objects and in
 * what order, also when a callback changes the scene while they are going out. Tests place bodies
 * and trigger boxes, attach behaviours that log what they receive, run a number of fixed steps and
 * compare the logs. A new pair gives an enter in its first step and a stay in each later step
 * while it lasts, so step counts translate directly into expected entries. Logs are often cleared
 * once the scene has settled, leaving just the steps under test.
 */
#include "engine/physics/ContactTracker.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/math/Euler.h"
#include "engine/physics/Collision.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/WheelCollider.h"

namespace eng::test {
namespace {

// Logs trigger callbacks as the event followed by the other object's name, so one string
// comparison checks both what happened and with whom. Collisions are counted apart from the log.
struct Recorder : Behaviour {
    std::vector<std::string> log;
    int collisions = 0;
    Collision last;
    void OnTriggerEnter(Collider& c) override { log.push_back("enter " + c.gameObject().name()); }
    void OnTriggerStay(Collider& c) override { log.push_back("stay " + c.gameObject().name()); }
    void OnTriggerExit(Collider& c) override { log.push_back("exit " + c.gameObject().name()); }
    void OnCollisionEnter(const Collision& c) override {
        ++collisions;
        // Copied because the reference belongs to the callback, while tests read the contact after
        // the steps are over.
        last = c;
    }
    int Count(const std::string& entry) const {
        return static_cast<int>(std::count(log.begin(), log.end(), entry));
    }
};

// A stay receiver that writes to a log shared by several and may act
// after writing.
struct Listener : Behaviour {
    std::string name;
    // Must be set before the first stay arrives, as OnTriggerStay follows it unchecked.
    std::vector<std::string>* log = nullptr;
    // Optional; runs after the name is logged, so whatever it causes appears behind this
    // receiver's own entry.
    std::function<void(Collider&)> then;
    void OnTriggerStay(Collider& c) override {
        log->push_back(name);
        if (then) then(c);
    }
};

// Adds a helper for tests that need several bodies inside one trigger without their pushing each
// other about.
struct ContactTrackerTest : PhysicsFixture {
    // Boxes two metres apart along x, without gravity and on a layer that
    // ignores itself, so they stay wherever they are put.
    std::vector<Rigidbody*> FloatingRow(const std::vector<std::string>& names) {
        physics.IgnoreLayerCollision(9, 9);
        std::vector<Rigidbody*> bodies;
        for (std::size_t i = 0; i < names.size(); ++i) {
            // Centres at x = 0, 2, 4 with 0.5 m boxes leave 1.5 m between neighbours, and the
            // order of names is also the order of creation, which the expected logs rely on.
            bodies.push_back(
                Box(Vec3(static_cast<float>(i) * 2.0f, 0, 0), 1.0f, Vec3(0.5f), names[i].c_str()));
            bodies.back()->SetUseGravity(false);
            bodies.back()->gameObject().SetLayer(9);
        }
        return bodies;
    }
};

// A trigger, and a body whose collider sits on a child object: stays go to
// the trigger's object, the collider's and the body's, in that order.
class StayRouteTest : public PhysicsFixture {
  protected:
    BoxCollider* trigger = nullptr;
    Rigidbody* body = nullptr;
    SceneObject* part = nullptr;
    std::vector<std::string> log;

    // May be called again within a test: it makes new objects and overwrites the three pointers,
    // so the old objects have to be destroyed first or they would take part too. The log is left
    // as it is.
    void Build() {
        trigger = TriggerBox(Vec3(0, 0, 0), Vec3(6, 6, 6));
        SceneObject* root = world.CreateObject("Body");
        part = world.CreateObject("Part", &root->transform());
        {
            World::BuildScope scope(world);
            body = root->AddComponent<Rigidbody>();
            part->AddComponent<BoxCollider>()->size = Vec3(1.0f);
        }
        body->SetUseGravity(false);
    }
    // Receivers on the same object are called in the order they are added here, which the expected
    // logs depend on.
    Listener* Add(SceneObject& on, const char* name) {
        auto* l = on.AddComponent<Listener>();
        l->name = name;
        l->log = &log;
        return l;
    }
};

TEST_F(ContactTrackerTest, TriggerReportsEnterStayExitToBothSides) {
    BoxCollider* trigger = TriggerBox(Vec3(0, 0, 0), Vec3(2, 2, 2));
    auto* onTrigger = trigger->gameObject().AddComponent<Recorder>();
    Rigidbody* rb = Box(Vec3(-5, 0, 0), 1.0f, Vec3(0.5f), "Mover");
    auto* onBody = rb->gameObject().AddComponent<Recorder>();
    rb->SetUseGravity(false);
    Steps(1);
    // At 10 m/s, 100 steps of 0.02 s carry the box some 20 m, from x = -5 right through the
    // trigger, which spans -1 to 1, so the exit falls within the run.
    rb->SetVelocity(Vec3(10, 0, 0));
    Steps(100);
    EXPECT_EQ(onTrigger->Count("enter Mover"), 1);
    EXPECT_GE(onTrigger->Count("stay Mover"), 1);
    EXPECT_EQ(onTrigger->Count("exit Mover"), 1);
    EXPECT_EQ(onTrigger->log.front(), "enter Mover");
    EXPECT_EQ(onTrigger->log.back(), "exit Mover");
    EXPECT_EQ(onBody->Count("enter Trigger"), 1);
    EXPECT_EQ(onBody->Count("exit Trigger"), 1);
}

TEST_F(ContactTrackerTest, TriggerDoesNotPushBodies) {
    TriggerBox(Vec3(0, 0, 0), Vec3(4, 4, 4));
    Rigidbody* rb = Box(Vec3(0, 0, 0));
    Steps(25);
    // 25 steps make half a second of free fall, about -4.9 m/s. The drop is some 1.2 m, so the box
    // is still inside the 4 m trigger and a push from it would show in the speed.
    EXPECT_NEAR(rb->velocity().y, -9.81f * 0.5f, 0.2f);
}

TEST_F(ContactTrackerTest, CollisionEnterFiresOnceForARestingBodyWithContactPoint) {
    SceneObject* ground = Ground();
    auto* onGround = ground->AddComponent<Recorder>();
    Rigidbody* rb = Box(Vec3(0, 1, 0), 1.0f, Vec3(1.0f), "Dropped");
    auto* onBody = rb->gameObject().AddComponent<Recorder>();
    // Three seconds, long enough to fall and come to rest. The contact then persists from step to
    // step, and must not be reported as a new enter.
    Steps(150);
    EXPECT_EQ(onBody->collisions, 1);
    EXPECT_EQ(onGround->collisions, 1);
    EXPECT_EQ(onBody->last.collider->gameObject().name(), "Ground");
    // The ground has no rigidbody, so the body sees null here while the ground sees the body.
    EXPECT_EQ(onBody->last.rigidbody, nullptr);
    EXPECT_NEAR(onBody->last.point.y, 0.0f, 0.05f);
    EXPECT_GT(onBody->last.normal.y, 0.9f);  // from the ground towards the body
    EXPECT_EQ(onGround->last.rigidbody, rb);
}

TEST_F(ContactTrackerTest, IgnoredLayersNeitherCollideNorTrigger) {
    world.layers().SetName(8, "Ghost");
    // Set as (0, 8) and read back below as (8, 0): the order of the two layers must not matter.
    physics.IgnoreLayerCollision(0, 8);
    SceneObject* ground = Ground();
    ground->SetLayer(8);
    BoxCollider* trigger = TriggerBox(Vec3(0, 0, 0), Vec3(3, 3, 3));
    trigger->gameObject().SetLayer(8);
    auto* onTrigger = trigger->gameObject().AddComponent<Recorder>();
    Rigidbody* rb = Box(Vec3(0, 1, 0));
    Steps(50);
    // One second of free fall takes the box from y = 1 to roughly -3.9, well through a ground that
    // would have stopped it.
    EXPECT_LT(rb->transform().position().y, -2.0f);
    // The streamed message is evaluated only on failure, when the log has an entry, so front() is
    // not called on an empty log.
    EXPECT_TRUE(onTrigger->log.empty()) << onTrigger->log.front();
    EXPECT_TRUE(physics.GetIgnoreLayerCollision(8, 0));
}

TEST_F(ContactTrackerTest, DestroyingInsideACallbackIsSafeAndSendsNoExit) {
    BoxCollider* trigger = TriggerBox(Vec3(0, 0, 0), Vec3(4, 4, 4));
    // Logs the enter through Recorder, then destroys the entering object. Both boxes overlap the
    // trigger from the start, so the first destruction happens while the other enter may still be
    // due; each must arrive exactly once.
    struct Killer : Recorder {
        void OnTriggerEnter(Collider& c) override {
            Recorder::OnTriggerEnter(c);
            world().Destroy(&c.gameObject());
        }
    };
    auto* onTrigger = trigger->gameObject().AddComponent<Killer>();
    Box(Vec3(0, 0, 0), 1.0f, Vec3(1.0f), "A");
    Box(Vec3(0.2f, 0, 0), 1.0f, Vec3(1.0f), "B");
    Steps(10);
    EXPECT_EQ(onTrigger->Count("enter A"), 1);
    EXPECT_EQ(onTrigger->Count("enter B"), 1);
    EXPECT_EQ(onTrigger->Count("exit A") + onTrigger->Count("exit B"), 0);
    EXPECT_TRUE(physics.bodies().empty());
}

TEST_F(ContactTrackerTest, WheelEntersATriggerBeforeItsBody) {
    Ground(Vec3(40, 1, 40));
    // The volume spans z from -3.5 to -2.5. The wheel reaches back to -1.4 - 0.3 = -1.7 and the
    // body's box to -1.0, so driving backwards the wheel has 0.8 m to go and the body 1.5 m.
    BoxCollider* trigger = TriggerBox(Vec3(0, 1.0f, -3.0f), Vec3(10, 2.0f, 1.0f));
    auto* onTrigger = trigger->gameObject().AddComponent<Recorder>();
    Rigidbody* rb = nullptr;
    SceneObject* car = world.CreateObject("Car");
    car->transform().SetPosition(Vec3(0, 0.9f, 0));
    {
        World::BuildScope scope(world);
        rb = car->AddComponent<Rigidbody>();
        car->AddComponent<BoxCollider>()->size = Vec3(1.5f, 0.4f, 2.0f);
        SceneObject* w = world.CreateObject("WheelRear", &car->transform());
        w->transform().SetLocalPosition(Vec3(0, -0.2f, -1.4f));
        auto* wheel = w->AddComponent<WheelCollider>();
        wheel->radius = 0.3f;
        wheel->suspensionDistance = 0.2f;
    }
    rb->SetMass(100.0f);
    Steps(1);
    rb->SetVelocity(Vec3(0, 0, -3));
    // 0.8 s at 3 m/s covers about 2.4 m, enough for the body to follow the wheel in.
    Steps(40);
    ASSERT_FALSE(onTrigger->log.empty());
    EXPECT_EQ(onTrigger->log.front(), "enter WheelRear");
    EXPECT_EQ(onTrigger->Count("enter Car"), 1);
}

// Hanging wheels (no ground): centres 0.4 m below their mounts, spheres of
// 0.3 m. A volume holding the centres, one that only the spheres reach and
// one just below them.
TEST_F(ContactTrackerTest, WheelsCountInATriggerWhereTheirSpheresReach) {
    SceneObject* car = world.CreateObject("Car");
    // With the car at y = 2, the wheels are mounted at 1.8 and hang 0.2 lower, so their centres
    // are at 1.6 and their spheres reach down to 1.3. The body's box ends at 1.8.
    car->transform().SetPosition(Vec3(0, 2.0f, 0));
    Rigidbody* rb = nullptr;
    {
        World::BuildScope scope(world);
        rb = car->AddComponent<Rigidbody>();
        car->AddComponent<BoxCollider>()->size = Vec3(1.5f, 0.4f, 2.0f);
        for (int i = 0; i < 4; ++i) {
            SceneObject* w = world.CreateObject("Wheel" + std::to_string(i), &car->transform());
            w->transform().SetLocalPosition(
                Vec3(i % 2 ? 0.7f : -0.7f, -0.2f, i < 2 ? 1.2f : -1.2f));
            auto* wheel = w->AddComponent<WheelCollider>();
            wheel->radius = 0.3f;
            wheel->suspensionDistance = 0.2f;
        }
    }
    rb->SetUseGravity(false);
    // bottom and top are world heights of the volume; wheels and body say whether each should be
    // inside. The middle volume tops out at 1.45, above the spheres' lowest point but under the
    // centres; the last one stops at 1.25, short of both.
    struct Case {
        const char* name;
        float bottom, top;
        bool wheels, body;
    };
    const Case cases[] = {
        {"around the car", 0.0f, 4.0f, true, true},
        {"below the centres, within the spheres", 1.2f, 1.45f, true, false},
        {"below the spheres", 0.9f, 1.25f, false, false},
    };
    std::vector<Recorder*> recorders;
    for (const Case& c : cases) {
        BoxCollider* t = TriggerBox(Vec3(0, 0.5f * (c.bottom + c.top), 0),
                                    Vec3(10, c.top - c.bottom, 10), c.name);
        recorders.push_back(t->gameObject().AddComponent<Recorder>());
    }
    // The first step gives the enter and the other two a stay each, hence the 2 expected below.
    Steps(3);
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(recorders[k]->Count("stay Wheel" + std::to_string(i)), c.wheels ? 2 : 0)
                << c.name << " wheel " << i;
        EXPECT_EQ(recorders[k]->Count("stay Car"), c.body ? 2 : 0) << c.name;
    }
}

TEST_F(ContactTrackerTest, TurnedBodyEntersATriggerOnlyWhereItsBoxReallyReaches) {
    // A 2 m trigger cube at the origin and bodies turned about Y; the thin
    // ones near its corner have bounds that meet the cube's either way.
    struct Case {
        const char* name;
        Vec3 at;
        Vec3 size;
        float yaw;
        bool enters;
    };
    // Measured along the diagonal, the cube's corner is 1.41 from the centre. The first thin box
    // lies across it at 1.48 with half a thickness of 0.1, so it reaches 1.38 and touches; the
    // second, at 1.84, reaches only 1.74. The long box at 45 degrees extends (1.5 + 0.5) * 0.707 =
    // 1.41 along x: from 1.9 it gets to 0.49, inside the face at 1, from 2.6 only to 1.19.
    const Case cases[] = {
        {"ThinAcrossCornerTouching", {1.05f, 0, 1.05f}, {0.2f, 0.2f, 4.0f}, -45.0f, true},
        {"ThinAcrossCornerClear", {1.3f, 0, 1.3f}, {0.2f, 0.2f, 4.0f}, -45.0f, false},
        {"ThinPointingIn", {1.9f, 0, 1.9f}, {0.2f, 0.2f, 4.0f}, 45.0f, true},
        {"LongBesideTheFace", {1.9f, 0, 0}, {1.0f, 1.0f, 3.0f}, 45.0f, true},
        {"LongClearOfTheFace", {2.6f, 0, 0}, {1.0f, 1.0f, 3.0f}, 45.0f, false},
        {"SmallInside", {0.2f, 0.1f, -0.3f}, {0.3f, 0.3f, 0.3f}, 30.0f, true},
        {"HugeAround", {0.5f, 0, 0}, {8.0f, 8.0f, 8.0f}, 20.0f, true},
    };
    BoxCollider* trigger = TriggerBox(Vec3(0, 0, 0), Vec3(2, 2, 2));
    auto* onTrigger = trigger->gameObject().AddComponent<Recorder>();
    // The bodies overlap one another; on a layer that ignores itself they
    // stay where they are put.
    physics.IgnoreLayerCollision(9, 9);
    for (const Case& c : cases) {
        Rigidbody* rb = Box(c.at, 1.0f, c.size, c.name);
        rb->gameObject().SetLayer(9);
        rb->SetUseGravity(false);
        // Turned before the first step, so the unrotated box never takes part in a contact.
        rb->transform().SetRotation(Euler::FromEuler({0, c.yaw, 0}));
    }
    Steps(1);
    for (const Case& c : cases)
        EXPECT_EQ(onTrigger->Count(std::string("enter ") + c.name), c.enters ? 1 : 0) << c.name;
}

TEST_F(ContactTrackerTest, BodyDisabledFromATriggerCallbackLeavesWithoutAnExit) {
    BoxCollider* trigger = TriggerBox(Vec3(0, 0, 0), Vec3(4, 4, 4));
    struct Disabler : Recorder {
        void OnTriggerStay(Collider& c) override {
            Recorder::OnTriggerStay(c);
            // Disables the body while the stays of the same step are still going out; the other
            // bodies must get theirs all the same.
            if (Rigidbody* rb = c.attachedRigidbody()) rb->SetEnabled(false);
        }
    };
    auto* onTrigger = trigger->gameObject().AddComponent<Disabler>();
    for (const char* name : {"A", "B", "C"})
        Box(Vec3(0, 0, 0), 1.0f, Vec3(0.5f), name)->SetUseGravity(false);
    // Step one sends the enters and step two the stays that disable the bodies. The remaining
    // three must add nothing, neither stays nor exits, and no pair may linger.
    Steps(5);
    for (const char* name : {"A", "B", "C"}) {
        EXPECT_EQ(onTrigger->Count(std::string("enter ") + name), 1) << name;
        EXPECT_EQ(onTrigger->Count(std::string("stay ") + name), 1) << name;
        EXPECT_EQ(onTrigger->Count(std::string("exit ") + name), 0) << name;
    }
    EXPECT_EQ(physics.contacts().triggerPairCount(), 0u);
}

TEST_F(ContactTrackerTest, StaysGoOutInColliderOrderAfterABodyCameBack) {
    BoxCollider* trigger = TriggerBox(Vec3(0, 0, 0), Vec3(20, 4, 20));
    auto* onTrigger = trigger->gameObject().AddComponent<Recorder>();
    std::vector<Rigidbody*> bodies;
    physics.IgnoreLayerCollision(9, 9);
    for (const char* name : {"A", "B", "C"}) {
        bodies.push_back(Box(Vec3(0, 0, 0), 1.0f, Vec3(0.5f), name));
        bodies.back()->SetUseGravity(false);
        bodies.back()->gameObject().SetLayer(9);
    }
    Steps(2);
    // A registers again behind the others (entering afresh), keeping its
    // place in the order.
    bodies[0]->SetEnabled(false);
    bodies[0]->SetEnabled(true);
    // Cleared after the toggle, so the comparison covers only the step that follows: A enters
    // anew, yet is reported ahead of B and C.
    onTrigger->log.clear();
    Steps(1);
    const std::vector<std::string> expected = {"enter A", "stay B", "stay C"};
    EXPECT_EQ(onTrigger->log, expected);
}

// The pairs of a step are found again in the last step's order; one that
// leaves or comes back first, in the middle or last changes only itself,
// and the events keep collider order.
TEST_F(ContactTrackerTest, OneBodyLeavingOrReturningChangesOnlyItsOwnPair) {
    BoxCollider* trigger = TriggerBox(Vec3(0, 0, 0), Vec3(20, 4, 20));
    auto* onTrigger = trigger->gameObject().AddComponent<Recorder>();
    const std::vector<std::string> names = {"A", "B", "C"};
    const std::vector<Rigidbody*> bodies = FloatingRow(names);
    Steps(2);
    for (std::size_t moved = 0; moved < bodies.size(); ++moved) {
        // Taken while the body is in place, to bring it back to the same spot in the second pass.
        const Vec3 home = bodies[moved]->position();
        for (const bool away : {true, false}) {
            // x = 50 is far outside the trigger, which ends at x = 10. With B moved, the step away
            // should log stay A, exit B, stay C, and the step back stay A, enter B, stay C.
            bodies[moved]->MovePosition(away ? Vec3(50, 0, 0) : home);
            onTrigger->log.clear();
            Steps(1);
            std::vector<std::string> expected;
            for (std::size_t i = 0; i < names.size(); ++i)
                expected.push_back((i != moved ? "stay " : away ? "exit " : "enter ") + names[i]);
            EXPECT_EQ(onTrigger->log, expected) << names[moved] << (away ? " away" : " back");
        }
    }
}

TEST_F(ContactTrackerTest, BehaviourAddedBesideOnesThatIgnoreTriggersIsCalled) {
    // Overrides no callback, so for the first three steps the body has no receiver for trigger
    // events.
    struct Deaf : Behaviour {};
    TriggerBox(Vec3(0, 0, 0), Vec3(4, 4, 4));
    Rigidbody* rb = Box(Vec3(0, 0, 0), 1.0f, Vec3(0.5f), "Mover");
    rb->SetUseGravity(false);
    rb->gameObject().AddComponent<Deaf>();
    // Lets the pair settle into its stays before a receiver exists; one added now must be picked
    // up although the pair itself does not change.
    Steps(3);
    auto* late = rb->gameObject().AddComponent<Recorder>();
    Steps(2);
    EXPECT_EQ(late->Count("stay Trigger"), 2);
}

// A pair that comes back has its route built behind the others'; the steady
// steps after still send in collider order, and a stay callback that moves
// the structure halfway through one leaves the rest of its stays in place.
TEST_F(ContactTrackerTest, SteadyStaysKeepColliderOrderAfterAReturnAndAMoveHalfway) {
    // A 20 m wide trigger holds the whole row, so only the moves of B below make a pair end or
    // begin.
    BoxCollider* trigger = TriggerBox(Vec3(0, 0, 0), Vec3(20, 4, 20));
    std::vector<std::string> log;
    auto* onTrigger = trigger->gameObject().AddComponent<Listener>();
    onTrigger->name = "trigger";
    onTrigger->log = &log;
    const std::vector<std::string> names = {"A", "B", "C"};
    const std::vector<Rigidbody*> bodies = FloatingRow(names);
    Steps(2);
    const Vec3 home = bodies[1]->position();
    bodies[1]->MovePosition(Vec3(50, 0, 0));
    Steps(1);
    bodies[1]->MovePosition(home);
    Steps(1);
    bool added = false;
    onTrigger->then = [&](Collider& c) {
        log.push_back(c.gameObject().name());
        // Each step logs six entries, a trigger and a name for three bodies. On B's stay the log
        // holds 6 * step + 4, so 18 is first passed in the fourth step, with 22. exchange comes
        // last in the condition, so the flag is set only when the other tests pass, and the
        // addition happens once.
        if (c.gameObject().name() != "B" || log.size() < 6 * 3 || std::exchange(added, true))
            return;
        // C's stays have yet to go out in this step, so the new receiver on C should be called in
        // it.
        auto* late = bodies[2]->gameObject().AddComponent<Listener>();
        late->name = "late";
        late->log = &log;
    };
    log.clear();
    Steps(4);
    std::vector<std::string> expected;
    for (int step = 0; step < 4; ++step) {
        for (const std::string& name : names)
            expected.insert(expected.end(), {"trigger", name});
        // The receiver on C's body comes after the trigger's side of the same pair, which makes it
        // the last entry of the fourth step.
        if (step >= 3) expected.push_back("late");
    }
    EXPECT_EQ(log, expected);
}

TEST_F(StayRouteTest, SteadyStaysReachEverySideInOrderEveryStep) {
    Build();
    struct Deaf : Behaviour {};
    // A behaviour without a stay callback on the body must neither log nor disturb the receivers
    // beside it.
    body->gameObject().AddComponent<Deaf>();
    Add(trigger->gameObject(), "trigger");
    Add(*part, "part");
    Add(body->gameObject(), "body");
    // Added last but expected second: receivers are grouped by side first, and by order of adding
    // within a side.
    Add(trigger->gameObject(), "trigger2");
    Steps(2);
    log.clear();
    Steps(3);
    std::vector<std::string> expected;
    for (int i = 0; i < 3; ++i)
        expected.insert(expected.end(), {"trigger", "trigger2", "part", "body"});
    EXPECT_EQ(log, expected);
}

// Receivers that a stay callback switches off, destroys or adds, on the side
// being sent and on the sides after it, count in the same step.
TEST_F(StayRouteTest, StayReceiversChangedByAStayCallbackCountAtOnce) {
    // act changes the receivers, and sent is the complete log expected for the step in which it
    // does so. Undisturbed, that log would be first, late, body.
    struct Case {
        const char* name;
        std::function<void(Listener& late, Listener& onBody)> act;
        std::vector<std::string> sent;
        bool byLate = false;  // the act comes from the trigger's last receiver
    };
    // The change must count whether it removes a receiver still to come or adds one: a new
    // receiver on the part goes between the trigger's side and the body's, even when the trigger's
    // last receiver adds it.
    const std::vector<Case> cases = {
        {"disable a later one on the same side",
         [](Listener& late, Listener&) { late.SetEnabled(false); },
         {"first", "body"}},
        {"destroy one on the body's side",
         [this](Listener&, Listener& onBody) { world.Destroy(&onBody); },
         {"first", "late"}},
        {"add one on the part's side",
         [this](Listener&, Listener&) { Add(*part, "added"); },
         {"first", "late", "added", "body"}},
        {"add one on the part's side from the trigger's last receiver",
         [this](Listener&, Listener&) { Add(*part, "added"); },
         {"first", "late", "added", "body"},
         true},
    };
    for (const Case& c : cases) {
        Build();
        Listener* first = Add(trigger->gameObject(), "first");
        Listener* late = Add(trigger->gameObject(), "late");
        Listener* onBody = Add(body->gameObject(), "body");
        // Past the enter, so the pair is already sending stays when the callback is installed.
        Steps(2);
        bool acted = false;
        (c.byLate ? late : first)->then = [&](Collider&) {
            // The act runs once only; otherwise a second stay would add or destroy again.
            if (!std::exchange(acted, true)) c.act(*late, *onBody);
        };
        log.clear();
        Steps(1);
        EXPECT_EQ(log, c.sent) << c.name;
        // Clears the scene for the next case, whose Build puts a new trigger and body at the same
        // place; leftovers would overlap them and add entries.
        world.Destroy(&trigger->gameObject());
        world.Destroy(&body->gameObject());
        Steps(1);
    }
}

// The pair's collider goes with the object: the rest of the trigger's side
// has no argument to take, and the other sides are gone.
TEST_F(StayRouteTest, ObjectRemovedAtOnceByAStayCallbackGetsNoMoreCallbacks) {
    Build();
    Listener* first = Add(trigger->gameObject(), "first");
    Add(trigger->gameObject(), "late");
    Add(*part, "part");
    Add(body->gameObject(), "body");
    Steps(2);
    // Destroying the root also takes the child that carries the collider. The trigger's object
    // survives, yet its second receiver must not be called.
    first->then = [&](Collider&) { world.DestroyImmediate(&body->gameObject()); };
    log.clear();
    // The second step shows that nothing is sent later either, and that the pair does not come
    // back.
    Steps(2);
    const std::vector<std::string> expected = {"first"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(physics.contacts().triggerPairCount(), 0u);
}

}  // namespace
}  // namespace eng::test
