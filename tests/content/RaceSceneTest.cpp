/*
 * Throws a heavy box off the belt in four directions and checks that the trigger below reports it.
 * Each case builds its own scene, listens to the trigger, gives the box a velocity and runs frames
 * until it is counted or time runs out.
 */
#include "content/RaceScene.h"

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "race/belt/TriggerEvents.h"
#include "race/context/RaceContext.h"

namespace runmat::content {
namespace {

// Whichever way a body leaves the belt, and however fast, it reaches the
// end-of-belt trigger, so the race counts it out.
TEST(RaceScene, EveryWayOffTheBeltEndsInTheEndTrigger) {
    constexpr float L = BeltLayout::kLength, W = BeltLayout::kWidth;
    struct Case {
        const char* name;
        eng::Vec3 at;
        eng::Vec3 velocity;
    };
    // Positions derive from the belt size, with length along z and width along x, so the cases
    // follow if the belt changes. The first starts half a unit inside the near end; the others
    // start one unit beyond a rail or the far wall.
    const Case cases[] = {
        {"OffTheNearEnd", {0, 0.5f, -L * 0.5f + 0.5f}, {0, 0, -3}},
        {"OverTheLeftRailFast", {-W * 0.5f - 1.0f, 1.0f, 0}, {-20, 2, 25}},
        {"OverTheRightRailBackwards", {W * 0.5f + 1.0f, 1.0f, 5}, {15, 4, -25}},
        {"OverTheFarWall", {2, 1.5f, L * 0.5f + 1.0f}, {5, 5, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::World world;
        RaceSceneRefs* scene = BuildRaceScene(world);
        ASSERT_NE(scene, nullptr);
        RaceContext::SetRunmat(scene->runmat);
        eng::SceneObject* body = world.CreateObject(c.name);
        body->transform().SetPosition(c.at);
        eng::Rigidbody* rb = nullptr;
        {
            eng::World::BuildScope scope(world);
            rb = body->AddComponent<eng::Rigidbody>();
            body->AddComponent<eng::BoxCollider>()->size = {1.5f, 0.8f, 3.0f};
        }
        rb->SetMass(200.0f);
        int entered = 0;
        // Counts this body alone, so another collider entering the trigger cannot pass the test.
        auto connection = scene->endOfRunmatTrigger->TriggerEnterEvent.Connect(
            [&](eng::Collider& other) { entered += &other.gameObject() == body; });
        world.RunFrames(1);
        rb->SetVelocity(c.velocity);
        // Stops at the first entry; 300 frames is the limit for a body that misses.
        for (int frame = 0; frame < 300 && entered == 0; ++frame)
            world.RunFrames(1);
        EXPECT_GE(entered, 1) << "ended at y " << body->transform().position().y;
        // The handler refers to locals of this loop pass, so it is disconnected before they go
        // away.
        connection.Disconnect();
        RaceContext::Reset();
    }
}

}  // namespace
}  // namespace runmat::content
