/*
 * Exercises the World as owner of objects, components and systems: their creation, lookup,
 * stepping and removal. Most tests build a small World, call Step and read what the helper
 * behaviours recorded. Destroy only marks its target and the removal happens in the next Step, so
 * tests check the state both before and after it. Templates are builder functions registered under
 * a path, and Awake waits until the builder has returned.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/core/WorldSystem.h"

namespace eng {
namespace {

// Counts fixed steps, which can run several times or not at all in one frame.
class FixedCounter : public Behaviour {
  public:
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};

class Lifecycle : public Behaviour {
  public:
    // Must be set before the object is disabled or destroyed, because both callbacks write through
    // it unchecked.
    std::vector<std::string>* log = nullptr;
    void OnDisable() override { log->push_back(name() + ":OnDisable"); }
    void OnDestroy() override { log->push_back(name() + ":OnDestroy"); }
};

class Settable : public Behaviour {
  public:
    int speed = 0;
    // Stays -1 until Awake, then holds the speed seen at that moment. Comparing it with speed
    // tells whether a write came before or after Awake.
    int speedAtAwake = -1;
    void Awake() override { speedAtAwake = speed; }
};

// Adds further systems the first time it is walked, as on-demand systems do.
struct SpawningSystem : WorldSystem {
    World& world;
    int frames = 0;
    explicit SpawningSystem(World& w) : world(w) {}
    void BeginFrame() override {
        // Adds 16 systems in the middle of the walk, so the list grows while it is being stepped.
        // Their count is set to 1 so that they don't spawn 16 more each.
        if (frames++ == 0)
            for (int i = 0; i < 16; ++i)
                world.AddSystem<SpawningSystem>(world)->frames = 1;
    }
};

TEST(World, ASystemAddedWhileTheSystemsStepIsSafeAndStepsFromThenOn) {
    World world;
    auto* first = world.AddSystem<SpawningSystem>(world);
    world.Step(1.0 / 60.0);
    world.Step(1.0 / 60.0);
    EXPECT_EQ(first->frames, 2);
    // Seventeen systems of one type exist by now, and the lookup still returns the earliest.
    EXPECT_EQ(world.GetSystem<SpawningSystem>(), first);
}

TEST(World, RefTestsFalseOnlyAfterTheFrameOfDestroy) {
    World world;
    SceneObject* o = world.CreateObject("doomed");
    auto* c = o->AddComponent<FixedCounter>();
    Ref<SceneObject> ref(o);
    Ref<FixedCounter> compRef(c);
    world.Destroy(o);
    // Destroy has been requested but no frame has run, so both references still test true. They
    // turn false once Step has removed the object.
    EXPECT_TRUE(ref);
    EXPECT_TRUE(compRef);
    EXPECT_TRUE(o->destroyRequested());
    world.Step(0.02);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(compRef);
    EXPECT_EQ(world.objectCount(), 0u);
}

TEST(World, DestroyRunsOnDisableThenOnDestroyForTheWholeSubtree) {
    std::vector<std::string> log;
    // Declared after the log, so it is destroyed first and a callback during its teardown would
    // still find the log alive.
    World world;
    SceneObject* parent = world.CreateObject("p");
    SceneObject* child = world.CreateObject("c", &parent->transform());
    parent->AddComponent<Lifecycle>()->log = &log;
    child->AddComponent<Lifecycle>()->log = &log;
    Ref<SceneObject> childRef(child);
    world.Destroy(parent);
    EXPECT_TRUE(log.empty());
    world.Step(0.01);
    // The whole subtree is disabled before anything in it is destroyed, with the parent ahead of
    // the child in both passes.
    EXPECT_EQ(log, (std::vector<std::string>{"p:OnDisable", "c:OnDisable", "p:OnDestroy",
                                             "c:OnDestroy"}));
    EXPECT_FALSE(childRef);
}

TEST(World, DestroyedObjectsStopBeingFoundButDestroyingTwiceIsHarmless) {
    World world;
    SceneObject* o = world.CreateObject("x");
    world.Destroy(o);
    world.Destroy(o);
    // The lookup skips the object as soon as Destroy is called, even though it is removed only in
    // the Step below.
    EXPECT_EQ(world.Find("x"), nullptr);
    world.Step(0.01);
    EXPECT_EQ(world.objectCount(), 0u);
}

TEST(World, DestroyingAComponentKeepsItsObject) {
    std::vector<std::string> log;
    World world;
    SceneObject* o = world.CreateObject("o");
    auto* l = o->AddComponent<Lifecycle>();
    l->log = &log;
    world.Destroy(l);
    // The component can't be found right after Destroy, but its callbacks wait for the next Step.
    EXPECT_EQ(o->GetComponent<Lifecycle>(), nullptr);
    world.Step(0.01);
    EXPECT_EQ(log, (std::vector<std::string>{"o:OnDisable", "o:OnDestroy"}));
    EXPECT_EQ(o->components().size(), 1u);  // the transform
}

TEST(World, FixedStepsFollowGameTimeWithABoundedCatchUp) {
    struct Case {
        double frame;
        int frames;
        int expectedSteps;
    };
    const Case cases[] = {
        {1.0 / 60.0, 60, 50},  // 60 fps over one second of 0.02 s steps
        {0.02, 10, 10},
        {0.01, 10, 5},
        {1.0, 1, 8},  // a one-second hitch catches up 8 steps, no more
    };
    for (const auto& c : cases) {
        // A new World for each case, so that leftover time from one frame rate can't add steps to
        // the next.
        World world;
        auto* counter = world.CreateObject("f")->AddComponent<FixedCounter>();
        for (int i = 0; i < c.frames; ++i)
            world.Step(c.frame);
        EXPECT_EQ(counter->steps, c.expectedSteps) << "frame " << c.frame;
    }
}

TEST(World, HitchDropsTheBacklogInsteadOfCarryingIt) {
    World world;
    auto* counter = world.CreateObject("f")->AddComponent<FixedCounter>();
    world.Step(1.0);
    // The first frame is worth 50 steps but runs 8 and drops the other 42. This frame adds one,
    // for 9; had the backlog been kept, it would have run more than one step here.
    world.Step(0.02);
    EXPECT_EQ(counter->steps, 9);
}

TEST(World, FindsActiveObjectsByNamePathAndTag) {
    World world;
    SceneObject* ui = world.CreateObject("UI");
    SceneObject* button = world.CreateObject("Button", &ui->transform());
    button->SetTag("Player");
    SceneObject* hidden = world.CreateObject("Hidden");
    hidden->SetActive(false);
    EXPECT_EQ(world.Find("Button"), button);
    // A slash separates levels of the hierarchy, while a bare name also finds a nested object.
    // Inactive objects are passed over.
    EXPECT_EQ(world.Find("UI/Button"), button);
    EXPECT_EQ(world.Find("UI/Nothing"), nullptr);
    EXPECT_EQ(world.Find("Hidden"), nullptr);
    EXPECT_EQ(world.FindWithTag("Player"), button);
    EXPECT_EQ(ui->transform().Find("Button"), &button->transform());
}

TEST(World, TemplateBuildersSetFieldsBeforeAwake) {
    World world;
    world.resources().RegisterTemplate("Cars/Test", [](World& w, Transform* parent) {
        SceneObject* root = w.CreateObject("Car", parent);
        // The field is written after AddComponent returns, so Awake can see 7 only because it is
        // held back until the builder is done. Running it inside AddComponent would record 0.
        root->AddComponent<Settable>()->speed = 7;
        w.CreateObject("Wheel", &root->transform())->AddComponent<Settable>()->speed = 3;
        return root;
    });
    SceneObject* car = world.Instantiate("Cars/Test");
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->GetComponent<Settable>()->speedAtAwake, 7);
    // The search begins with the object itself, so the car's own component comes before the
    // wheel's.
    EXPECT_EQ(car->GetComponentInChildren<Settable>(), car->GetComponent<Settable>());
    EXPECT_EQ(car->transform().Find("Wheel")->gameObject().GetComponent<Settable>()->speedAtAwake,
              3);
    EXPECT_EQ(car->templatePath(), "Cars/Test");
    EXPECT_EQ(world.Instantiate("Cars/Missing"), nullptr);
}

TEST(World, InstantiatingALiveObjectRebuildsItFromItsTemplate) {
    World world;
    world.resources().RegisterTemplate("Props/Crate", [](World& w, Transform* parent) {
        SceneObject* root = w.CreateObject("Crate", parent);
        root->AddComponent<Settable>()->speed = 1;
        return root;
    });
    SceneObject* original = world.Instantiate("Props/Crate");
    original->SetName("Crate 1");
    original->GetComponent<Settable>()->speed = 99;  // runtime state is not copied
    original->transform().SetLocalPosition({1, 2, 3});
    SceneObject* holder = world.CreateObject("holder");
    // The copy is built by running the template again, then takes the original's name and local
    // position. Its speed is therefore the builder's 1 and not 99.
    SceneObject* copy = world.Instantiate(*original, &holder->transform());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Crate 1");
    EXPECT_EQ(copy->GetComponent<Settable>()->speed, 1);
    EXPECT_EQ(copy->transform().localPosition(), Vec3(1, 2, 3));
    EXPECT_EQ(copy->transform().parent(), &holder->transform());

    SceneObject* handMade = world.CreateObject("hand made");
    // An object that didn't come from a template has nothing to be rebuilt from, so the result is
    // null.
    EXPECT_EQ(world.Instantiate(*handMade), nullptr);
}

TEST(World, InactiveTemplateRootIsBuiltButNotAwakened) {
    World world;
    world.resources().RegisterTemplate("Dialogs/Off", [](World& w, Transform* parent) {
        SceneObject* root = w.CreateObject("Off", parent);
        root->AddComponent<Settable>();
        // Switched off inside the builder, before Awake would run. Awake is then put off until the
        // object is first activated.
        root->SetActive(false);
        return root;
    });
    SceneObject* dialog = world.Instantiate("Dialogs/Off");
    EXPECT_FALSE(dialog->GetComponent<Settable>()->awoken());
    dialog->SetActive(true);
    EXPECT_TRUE(dialog->GetComponent<Settable>()->awoken());
}

TEST(World, ComponentsInChildrenHonourTheInactiveFlag) {
    World world;
    SceneObject* root = world.CreateObject("root");
    SceneObject* a = world.CreateObject("a", &root->transform());
    SceneObject* b = world.CreateObject("b", &root->transform());
    a->AddComponent<Settable>();
    b->AddComponent<Settable>();
    b->SetActive(false);
    EXPECT_EQ(root->GetComponentsInChildren<Settable>().size(), 1u);
    EXPECT_EQ(root->GetComponentsInChildren<Settable>(true).size(), 2u);
    // The search upwards also starts at the object itself, so it returns b's own transform and not
    // root's.
    EXPECT_EQ(b->GetComponentInParent<Transform>(), &b->transform());
}

TEST(World, LayersResolveByNameAndNumber) {
    World world;
    world.layers().SetName(8, "Car");
    EXPECT_EQ(world.layers().NameToLayer("Car"), 8);
    EXPECT_EQ(world.layers().NameToLayer("UI"), 5);
    EXPECT_EQ(world.layers().NameToLayer("Nope"), -1);
    // Default is bit 0 and Car is bit 8, giving 257. The unknown name adds no bit, although its
    // lookup returns -1.
    EXPECT_EQ(world.layers().GetMask({"Default", "Car", "Nope"}), 1u | (1u << 8));
    SceneObject* o = world.CreateObject("o");
    world.CreateObject("c", &o->transform());
    o->SetLayerRecursively(8);
    EXPECT_EQ(o->transform().GetChild(0)->gameObject().layer(), 8);
    // Layers index the bits of a mask, and 32 is the first number past the last bit.
    EXPECT_THROW(o->SetLayer(32), std::out_of_range);
}

}  // namespace
}  // namespace eng
