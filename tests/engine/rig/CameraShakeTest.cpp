/*
 * Checks the camera shake through its effect on the output camera. ShakenView wires a driver, a
 * shake and a camera together; tests add trauma, then step the world and record how far the view
 * strays from the driver's pose. The driver stays at the origin, so any offset comes from the
 * shake.
 */
#include "engine/rig/CameraShake.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/rig/VirtualCamera.h"

namespace eng {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// A camera driver standing still at the origin, looking down +Z, with a shake.
struct ShakenView {
    ShakenView() {
        SceneObject* rig = world.CreateObject("rig");
        SceneObject* view = world.CreateObject("view");
        World::BuildScope scope(world);
        camera = view->AddComponent<Camera>();
        driver = rig->AddComponent<VirtualCamera>();
        driver->output = camera;
        shake = rig->AddComponent<CameraShake>();
        driver->shake = shake;
        // Runs the first frame here, so that the offsets start from a settled view.
        world.Step(kFrame);
    }
    // The output camera's distance from the driver's pose, frame by frame.
    std::vector<float> Offsets(int frames) {
        std::vector<float> out;
        for (int i = 0; i < frames; ++i) {
            world.Step(kFrame);
            // Adds the shift in position to the tilt of the view direction, so the sum is zero
            // just when both are. A pure roll about the view axis would not show.
            out.push_back(glm::length(camera->transform().position()) +
                          glm::length(Vec3(camera->transform().forward() - Vec3(0, 0, 1))));
        }
        return out;
    }

    World world;
    Camera* camera = nullptr;
    VirtualCamera* driver = nullptr;
    CameraShake* shake = nullptr;
};

TEST(CameraShake, AHitShakesTheViewBrieflyAndLeavesTheDriversAimAlone) {
    ShakenView view;
    auto& shake = view.shake;
    EXPECT_EQ(view.Offsets(5), std::vector<float>(5, 0.0f)) << "no trauma, no shake";
    shake->AddTrauma(1.0f);
    const std::vector<float> shaken = view.Offsets(60);
    EXPECT_GT(shaken[1], 0.01f);
    // The allowance above maxOffset is for the tilt, which is part of the measured sum.
    EXPECT_LT(shaken[1], shake->maxOffset + 0.05f);
    // Sixty frames are one second. The comparison is exact, so the shake has to end fully and not
    // just fade to a small rest.
    EXPECT_EQ(shaken.back(), 0.0f) << "1 / recovery seconds later it is over";
    EXPECT_EQ(view.driver->transform().position(), Vec3(0.0f)) << "only the output moves";
}

TEST(CameraShake, TheSameHitsAtTheSameTimesShakeTheSameWay) {
    ShakenView one, other;
    auto& shake = one.shake;
    shake->AddTrauma(0.8f);
    other.shake->AddTrauma(0.8f);
    // Exact equality works because the shake depends on seed, hits and time, not on a random
    // source shared by both views.
    EXPECT_EQ(one.Offsets(20), other.Offsets(20));
    shake->AddTrauma(0.8f);
    // Both views have the same history and get the same second hit, which leaves the seed as the
    // one difference.
    other.shake->seed = 2;
    other.shake->AddTrauma(0.8f);
    EXPECT_NE(one.Offsets(20), other.Offsets(20)) << "another seed, another shake";
}

TEST(CameraShake, HitsTogetherShakeAsHardAsTheBiggestAndADisabledShakeTakesNone) {
    ShakenView view;
    auto& shake = view.shake;
    shake->AddTrauma(0.5f);
    shake->AddTrauma(0.3f);
    // Trauma takes the larger value rather than the sum, which would be 0.8.
    EXPECT_FLOAT_EQ(shake->trauma(), 0.5f);
    shake->AddTrauma(3.0f);
    // A hit of 3 is capped at 1.
    EXPECT_FLOAT_EQ(shake->trauma(), 1.0f);
    // Disabling drops the trauma at once, so an old shake can't resume later, and the hit that
    // follows is ignored.
    shake->SetEnabled(false);
    EXPECT_FLOAT_EQ(shake->trauma(), 0.0f);
    shake->AddTrauma(1.0f);
    EXPECT_EQ(view.Offsets(5), std::vector<float>(5, 0.0f));
}

}  // namespace
}  // namespace eng
