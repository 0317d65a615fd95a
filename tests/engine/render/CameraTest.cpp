/*
 * Checks how a camera maps between world and screen, which boxes and layers it sees, and how a
 * world finds its main camera. The fixture puts one untagged camera in a fresh world, and each
 * test poses or configures that camera before asking it to convert or cull. The expected numbers
 * rest on the screen size that Screen::Reset leaves, 540 by 960, so the middle is (270, 480).
 */
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/math/Euler.h"

namespace eng {
namespace {

class CameraTest : public ::testing::Test {
  protected:
    // Screen is global state, so it is reset before each test and again afterwards. Otherwise the
    // 1080 by 1920 set in the viewport test would move the expected middle in whatever runs next.
    void SetUp() override {
        Screen::Reset();
        object = world.CreateObject("cam");
        camera = object->AddComponent<Camera>();
    }
    void TearDown() override { Screen::Reset(); }

    static void ExpectNear(Vec3 a, Vec3 b, float tolerance = 1e-3f) {
        EXPECT_NEAR(a.x, b.x, tolerance);
        EXPECT_NEAR(a.y, b.y, tolerance);
        EXPECT_NEAR(a.z, b.z, tolerance);
    }

    World world;
    SceneObject* object = nullptr;
    Camera* camera = nullptr;
};

TEST_F(CameraTest, APointAheadLandsInTheMiddleOfTheScreenAtItsDistance) {
    object->transform().SetPosition({0, 2, -10});
    const Vec3 screen = camera->WorldToScreenPoint({0, 2, 5});
    // The z of a screen point is the distance from the camera itself, not from the near plane: 5 -
    // (-10) = 15.
    ExpectNear(screen, {270, 480, 15});
}

TEST_F(CameraTest, RightAndUpInTheWorldAreRightAndUpOnTheScreen) {
    const Vec3 right = camera->WorldToScreenPoint({1, 0, 10});
    const Vec3 up = camera->WorldToScreenPoint({0, 1, 10});
    EXPECT_GT(right.x, 270.0f);
    EXPECT_NEAR(right.y, 480.0f, 1e-3f);
    EXPECT_GT(up.y, 480.0f);
}

TEST_F(CameraTest, ScreenAndWorldConversionsAreInverse) {
    struct Case {
        bool orthographic;
        Vec3 position;
        Vec3 euler;
    };
    const Case cases[] = {
        {false, {0, 0, 0}, {0, 0, 0}},
        {false, {3, 12, -20}, {35, 10, 0}},
        {true, {-4, 8, 2}, {90, 0, 0}},
        {true, {0, 0, 0}, {0, 45, 5}},
    };
    for (const Case& c : cases) {
        // Names the projection in a failure message, since the checks below are shared by the four
        // poses.
        SCOPED_TRACE(c.orthographic ? "orthographic" : "perspective");
        camera->orthographic = c.orthographic;
        object->transform().SetPose(c.position, Euler::FromEuler(c.euler));
        for (Vec3 screen : {Vec3(10, 20, 5), Vec3(270, 480, 30), Vec3(500, 900, 1)}) {
            const Vec3 world = camera->ScreenToWorldPoint(screen);
            // The result is in pixels, where a small world error is magnified, hence a wider
            // tolerance than for the world points below.
            ExpectNear(camera->WorldToScreenPoint(world), screen, 2e-2f);
            // The ray through the screen point passes through the world point.
            const Ray ray = camera->ScreenPointToRay(screen);
            // Projecting onto the ray gives the ray's nearest point to the world point. The screen
            // depth can't serve as t, because off the middle of a perspective view the way along
            // the ray is longer than the depth along the view axis.
            const float t = glm::dot(world - ray.origin, ray.direction);
            ExpectNear(ray.GetPoint(t), world, 2e-3f);
        }
    }
}

TEST_F(CameraTest, ARayStartsOnTheNearPlaneLookingForward) {
    camera->nearClipPlane = 0.5f;
    const Ray ray = camera->ScreenPointToRay({270, 480, 0});
    ExpectNear(ray.origin, {0, 0, 0.5f});
    ExpectNear(ray.direction, {0, 0, 1});
}

TEST_F(CameraTest, TheViewportRectMapsToItsPartOfTheScreen) {
    camera->rect = Rect(0.5f, 0.0f, 0.5f, 0.5f);
    EXPECT_EQ(camera->pixelRect(), Rect(270, 0, 270, 480));
    // The middle of the camera's own rectangle, not of the screen: 270 + 270 / 2 = 405 and 480 / 2
    // = 240.
    ExpectNear(camera->WorldToScreenPoint({0, 0, 10}), {405, 240, 10});
    Screen::SetSize(1080, 1920);
    // The rect is a fraction of the screen, so the pixel size follows a resize: 0.5 * 1080 = 540.
    EXPECT_EQ(camera->pixelWidth(), 540);
}

TEST_F(CameraTest, CullsBoxesOutsideTheViewAndLayersOutsideTheMask) {
    EXPECT_TRUE(camera->IsVisible(Bounds({0, 0, 10}, {1, 1, 1})));
    EXPECT_FALSE(camera->IsVisible(Bounds({0, 0, -10}, {1, 1, 1})));
    EXPECT_FALSE(camera->IsVisible(Bounds({100, 0, 10}, {1, 1, 1})));
    // Straight ahead, but beyond the far plane.
    EXPECT_FALSE(camera->IsVisible(Bounds({0, 0, 2000}, {1, 1, 1})));
    // A huge box around the camera is visible even though its centre is behind.
    EXPECT_TRUE(camera->IsVisible(Bounds({0, 0, -10}, {50, 50, 50})));
    camera->cullingMask = 1u << 5;
    EXPECT_TRUE(camera->SeesLayer(5));
    EXPECT_FALSE(camera->SeesLayer(0));
    // Layer 40 has no bit in a 32-bit mask and a plain 1u << 40 would be undefined, so the answer
    // has to be false.
    EXPECT_FALSE(camera->SeesLayer(40));
}

TEST_F(CameraTest, TheMainCameraIsTheFirstEnabledOneTaggedMainCamera) {
    // The fixture's camera is enabled but untagged, and it isn't taken as a fallback, here or
    // after the tagged one is disabled.
    EXPECT_EQ(Camera::FindMain(world), nullptr);
    SceneObject* main = world.CreateObject("main");
    main->SetTag("MainCamera");
    Camera* mainCamera = main->AddComponent<Camera>();
    EXPECT_EQ(Camera::FindMain(world), mainCamera);
    mainCamera->SetEnabled(false);
    EXPECT_EQ(Camera::FindMain(world), nullptr);
}

}  // namespace
}  // namespace eng
