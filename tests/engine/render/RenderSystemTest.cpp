/*
 * Checks that the render system's frame follows changes in the world. The fixture registers the
 * system with a NullRenderer, so frames are built without drawing, and places a camera at z = -10
 * looking along +Z. Tests add boxes, change them and count the opaque items of the first pass. The
 * world is stepped just where an object is destroyed; the other changes must show without a step.
 */
#include "engine/render/RenderSystem.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace eng {
namespace {

// Frames built one after another: the scene's lists are kept between frames,
// so each case checks that a change shows in the very next frame.
class RenderSystemTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Screen::Reset();
        render = world.AddSystem<RenderSystem>(world, std::make_unique<NullRenderer>(true));
        SceneObject* cam = world.CreateObject("camera");
        cam->transform().SetPosition({0, 0, -10});
        camera = cam->AddComponent<Camera>();
    }
    void TearDown() override { Screen::Reset(); }

    // Adds a unit box with a mesh, a material and a renderer, which together put one item in the
    // opaque list. The returned renderer belongs to the world, so it must not be used once its
    // object is destroyed.
    MeshRenderer* AddBox(const char* name, Vec3 at) {
        SceneObject* o = world.CreateObject(name);
        o->transform().SetPosition(at);
        o->AddComponent<MeshFilter>()->mesh = MeshBuilder::Box(Vec3(1.0f));
        auto* r = o->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(std::make_shared<Material>());
        return r;
    }
    std::size_t Drawn() {
        // Every call builds a new frame, so two calls in a row also test what is kept from one to
        // the next.
        const RenderFrame& frame = render->BuildFrame();
        // Without a pass there is no first entry to read, and nothing counts as drawn.
        return frame.passCount == 0 ? 0 : frame.passes[0].opaque.size();
    }

    World world;
    RenderSystem* render = nullptr;
    Camera* camera = nullptr;
};

TEST_F(RenderSystemTest, ARendererAddedOrRemovedShowsInTheNextFrame) {
    AddBox("a", {0, 0, 0});
    EXPECT_EQ(Drawn(), 1u);
    MeshRenderer* b = AddBox("b", {1, 0, 0});
    EXPECT_EQ(Drawn(), 2u);
    world.Destroy(&b->gameObject());
    // Destroy is followed by a step before the count, so the removal is complete when the frame is
    // built.
    world.Step(1.0 / 60.0);
    EXPECT_EQ(Drawn(), 1u);
}

TEST_F(RenderSystemTest, DisablingOrDeactivatingARendererHidesItInTheNextFrame) {
    MeshRenderer* a = AddBox("a", {0, 0, 0});
    AddBox("b", {1, 0, 0});
    EXPECT_EQ(Drawn(), 2u);
    a->SetEnabled(false);
    EXPECT_EQ(Drawn(), 1u);
    a->SetEnabled(true);
    // The component is enabled again first, so that the inactive object alone accounts for the
    // missing box.
    a->gameObject().SetActive(false);
    EXPECT_EQ(Drawn(), 1u);
    a->gameObject().SetActive(true);
    EXPECT_EQ(Drawn(), 2u);
}

TEST_F(RenderSystemTest, AMovedRendererIsDrawnWhereItIsNowAndCulledWhenItLeavesTheView) {
    MeshRenderer* a = AddBox("a", {0, 0, 0});
    EXPECT_EQ(Drawn(), 1u);
    a->transform().SetPosition({2, 0, 0});
    // The frame is read before Drawn() builds the next one.
    const RenderFrame& frame = render->BuildFrame();
    ASSERT_EQ(frame.passes[0].opaque.size(), 1u);
    // glm matrices are indexed by column, so [3][0] is the x of the translation.
    EXPECT_FLOAT_EQ(frame.passes[0].opaque[0].model[3][0], 2.0f);
    // 40 units behind the camera; the renderer is still enabled, so culling is what drops it.
    a->transform().SetPosition({0, 0, -50});
    EXPECT_EQ(Drawn(), 0u);
}

TEST_F(RenderSystemTest, ADisabledCameraMakesNoPass) {
    AddBox("a", {0, 0, 0});
    EXPECT_EQ(render->BuildFrame().passCount, 1u);
    camera->SetEnabled(false);
    EXPECT_EQ(render->BuildFrame().passCount, 0u);
}

}  // namespace
}  // namespace eng
