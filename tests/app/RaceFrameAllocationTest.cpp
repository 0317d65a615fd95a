// A race frame allocates nothing once the race has run a second: the race
// runmat shows (the real scene, the shipped configuration's cars, the belt
// speed label on the canvas) is counted from its 120th frame to its 600th,
// through the speed-ups, random steering, boosts and collision sounds.
// The binary counts every operator new (counting_new), so it stands alone.

#include <gtest/gtest.h>

#include <memory>

#include "app/SceneSetup.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/platform/App.h"
#include "race/context/RaceContext.h"
#include "support/alloc/CountingNew.h"

namespace runmat {
namespace {

constexpr double kFrame = 1.0 / 60.0;

TEST(RaceFrameAllocation, RaceFramesAfterTheFirstSecondAllocateNothing) {
    eng::AudioSystem::SetDefaultBackend(eng::AudioBackendKind::Null);
    eng::World world;
    eng::AppSettings settings;
    settings.headless = true;
    auto app = std::make_unique<eng::App>(world, settings);
    app->Open();
    SetUpScene(world, *app, 7);
    for (int frame = 0; frame < 120; ++frame)
        app->Frame(kFrame);
    const long before = support::AllocationCount();
    for (int frame = 120; frame < 600; ++frame)
        app->Frame(kFrame);
    const long during = support::AllocationCount() - before;
    const long beforeCreate = support::AllocationCount();
    world.CreateObject("counted");
    ASSERT_GT(support::AllocationCount(), beforeCreate)
        << "the counting operator new is not in use";
    EXPECT_EQ(during, 0) << "allocations in race frames 120 to 600";
    app.reset();
    RaceContext::Reset();
}

}  // namespace
}  // namespace runmat
