/*
 * Builds the car body and the flag from their templates inside a canvas slot of 400 by 300 and
 * checks the meshes that reach the canvas renderer. The meshes are read after the world has
 * stepped. The body must fit the slot while touching it on one axis, and the flag must have a
 * valid skin and change shape over time.
 */
#include "content/MeshTemplates.h"

#include <gtest/gtest.h>

#include "engine/anim/SkinnedMesh.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "uikit/meshes/UIMesh.h"
#include "uikit/meshes/UIMeshAnimated.h"

namespace {

class MeshTemplatesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::UISystem::Get(world).SetScreenSize({540.0f, 960.0f});
        runmat::content::RegisterMeshTemplates(world);
        eng::World::BuildScope scope(world);
        eng::SceneObject* canvas = world.CreateObjectWith<eng::RectTransform>("Canvas");
        canvas->AddComponent<eng::Canvas>();
        slot = world.CreateObjectWith<eng::RectTransform>("Slot", &canvas->transform());
        static_cast<eng::RectTransform&>(slot->transform()).SetSizeDelta({400, 300});
    }
    // The screen state is static and would otherwise carry this test's size into later ones.
    void TearDown() override { eng::Screen::Reset(); }

    eng::World world;
    eng::SceneObject* slot = nullptr;
};

TEST_F(MeshTemplatesTest, TheCarBodyFillsItsSlotWidthOrHeight) {
    eng::SceneObject* o = world.Instantiate("UI/CarBodyMesh", &slot->transform());
    ASSERT_TRUE(o);
    world.Step(1.0 / 60.0);
    const auto* mesh = o->GetComponent<runmat::UIMesh>();
    ASSERT_TRUE(mesh && mesh->canvasRenderer().mesh);
    const eng::Vec3 size = mesh->canvasRenderer().mesh->bounds().size();
    // Keeping its proportions, the body can touch both limits just when its shape is 4:3, so
    // reaching either one is enough; the two checks below make sure that neither is exceeded.
    EXPECT_TRUE(std::abs(size.x - 400.0f) < 0.01f || std::abs(size.y - 300.0f) < 0.01f)
        << size.x << " x " << size.y;
    EXPECT_LE(size.x, 400.01f);
    EXPECT_LE(size.y, 300.01f);
}

TEST_F(MeshTemplatesTest, TheFlagIsAValidSkinAndWavesFrameToFrame) {
    EXPECT_NO_THROW(runmat::content::FlagMesh()->ValidateSkin());
    eng::SceneObject* o = world.Instantiate("UI/WavingFlag", &slot->transform());
    ASSERT_TRUE(o);
    world.RunFrames(6);
    const auto* flag = o->GetComponent<runmat::UIMeshAnimated>();
    ASSERT_EQ(flag->canvasRenderer().mesh, flag->currentMeshState);
    // Copied by value, because a reference into the live mesh would show the later vertices too
    // and the comparison could not fail.
    const std::vector<eng::Vec3> before = flag->currentMeshState->vertices;
    ASSERT_FALSE(before.empty());
    world.RunFrames(6);
    EXPECT_NE(flag->currentMeshState->vertices, before);
    // The waving may not push the flag wider than its slot, apart from half a unit of tolerance.
    EXPECT_LE(flag->currentMeshState->bounds().size().x, 400.5f);
}

}  // namespace
