/*
 * Follows an assigned mesh through stepped frames to the data held by the canvas renderer. The
 * tests set assignedMesh and the other properties, step once and compare mesh, colour, materials
 * and texture. Setting an override texture is the exception, as it needs no frame.
 */
#include "uikit/meshes/UIMesh.h"

#include <gtest/gtest.h>

#include "MeshFixture.h"

namespace {

using uikittest::Quad;

class UIMeshTest : public uikittest::MeshFixture {};

TEST_F(UIMeshTest, ShowsItsAssignedMeshWithItsMaterialAndColourBeforeDrawing) {
    auto* mesh = MeshNode<runmat::UIMesh>("Mesh", {300, 100});
    mesh->assignedMesh = Quad(3, 1);
    mesh->fitToRect = true;
    mesh->SetColor(eng::Color(0.5f, 0.5f, 1, 1));
    Frames(1);
    const eng::CanvasRendererData& r = mesh->canvasRenderer();
    ASSERT_TRUE(r.mesh);
    // Both ratios agree, 300 / 3 = 100 / 1 = 100, so the mesh fills its rectangle exactly.
    EXPECT_EQ(r.mesh->bounds().size(), eng::Vec3(300, 100, 0));
    EXPECT_EQ(r.color, eng::Color(0.5f, 0.5f, 1, 1));
    ASSERT_EQ(r.materials.size(), 1u);
    EXPECT_EQ(r.materials[0], mesh->material());
    EXPECT_FALSE(r.texture);
}

TEST_F(UIMeshTest, OverrideTextureReachesTheCanvasRendererAtOnce) {
    auto* mesh = MeshNode<runmat::UIMesh>("Mesh", {100, 100});
    mesh->assignedMesh = Quad(1, 1);
    Frames(1);
    auto texture = eng::Texture::Solid(eng::Color(1, 0, 0, 1));
    mesh->SetOverrideTexture(texture);
    // Checked with no frame in between, so the setter itself has to pass the texture on.
    EXPECT_EQ(mesh->canvasRenderer().texture, texture);
    mesh->SetOverrideTexture(nullptr);
    EXPECT_FALSE(mesh->canvasRenderer().texture);
}

TEST_F(UIMeshTest, ADisabledMeshLeavesItsMaterialsAloneUntilEnabledAgain) {
    auto* mesh = MeshNode<runmat::UIMesh>("Mesh", {100, 100});
    mesh->assignedMesh = Quad(1, 1);
    // Disabled before the first frame, so no earlier update can have filled the material list.
    mesh->SetEnabled(false);
    Frames(1);
    EXPECT_TRUE(mesh->canvasRenderer().materials.empty());
    mesh->SetEnabled(true);
    Frames(1);
    ASSERT_EQ(mesh->canvasRenderer().materials.size(), 1u);
    EXPECT_EQ(mesh->canvasRenderer().materials[0], mesh->material());
}

TEST_F(UIMeshTest, AFittedMeshRefitsWhenItsRectangleChangesSize) {
    auto* mesh = MeshNode<runmat::UIMesh>("Mesh", {100, 100});
    mesh->assignedMesh = Quad(2, 1);
    mesh->fitToRect = true;
    Frames(1);
    EXPECT_FLOAT_EQ(mesh->unitsPerPixel, 50.0f);
    mesh->rectTransform().SetSizeDelta({400, 100});
    Frames(1);
    // The limiting side changes: the width now allows 400 / 2 = 200, but the height still allows
    // only 100.
    EXPECT_FLOAT_EQ(mesh->unitsPerPixel, 100.0f);
    EXPECT_EQ(mesh->canvasRenderer().mesh->bounds().size(), eng::Vec3(200, 100, 0));
}

}  // namespace
