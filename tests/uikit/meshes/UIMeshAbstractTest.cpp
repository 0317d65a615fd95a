/*
 * Exercises, through UIMesh, the scaling, fitting, flipping, copying and material handling behind
 * a mesh graphic. ShowStaticMesh takes a source mesh, works out the scale, writes the transformed
 * vertices into staticMeshCopy and hands that copy to the canvas renderer, leaving the source as
 * it was. Settings such as fitToRect and the flips must therefore be in place before the call.
 * Materials follow the same idea: a private clone stands between the graphic and the shared
 * material.
 */
#include "uikit/meshes/UIMeshAbstract.h"

#include <gtest/gtest.h>

#include "MeshFixture.h"
#include "uikit/meshes/UIMesh.h"

namespace {

using eng::Vec3;
using uikittest::Quad;

class UIMeshAbstractTest : public uikittest::MeshFixture {};

struct FlipCase {
    bool h, v, z;
};

TEST_F(UIMeshAbstractTest, ScaleVerticesScalesThenNegatesEveryFlippedAxis) {
    auto* mesh = MeshNode<runmat::UIMesh>("Mesh", {100, 100});
    // All eight combinations are run, since the flips are independent and two or three may apply
    // at once.
    const FlipCase cases[] = {{false, false, false}, {true, false, false}, {false, true, false},
                              {false, false, true},  {true, true, false},  {true, false, true},
                              {false, true, true},   {true, true, true}};
    for (const FlipCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "flips h=" << c.h << " v=" << c.v << " z=" << c.z);
        mesh->flipHorizontal = c.h;
        mesh->flipVertical = c.v;
        mesh->flipZ = c.z;
        const Vec3 signs(c.h ? -1 : 1, c.v ? -1 : 1, c.z ? -1 : 1);

        // The vertices are changed in place. With only the horizontal flip, (1, 2, 3) times 2
        // becomes (-2, 4, 6); a flipped 0 turns into -0, which still compares equal to 0.
        std::vector<Vec3> byFactor = {{1, 2, 3}, {-4, 0, 0.5f}};
        mesh->ScaleVertices(byFactor, 2.0f);
        EXPECT_EQ(byFactor[0], Vec3(2, 4, 6) * signs);
        EXPECT_EQ(byFactor[1], Vec3(-8, 0, 1) * signs);

        std::vector<Vec3> byVector = {{1, 2, 3}};
        // The vector form scales per axis: (1 * 2, 2 * 3, 3 * 4) = (2, 6, 12) before the signs.
        mesh->ScaleVertices(byVector, Vec3(2, 3, 4));
        EXPECT_EQ(byVector[0], Vec3(2, 6, 12) * signs);
    }
}

TEST_F(UIMeshAbstractTest, FitToRectScalesATwoByOneMeshToFiftyUnitsPerPixelInASquare) {
    auto* mesh = MeshNode<runmat::UIMesh>("Mesh", {100, 100});
    mesh->fitToRect = true;
    mesh->ShowStaticMesh(Quad(2, 1));
    // The smaller ratio wins, 100 / 2 = 50 against 100 / 1 = 100, so the mesh keeps its
    // proportions and stays inside the rectangle, leaving half of the height unused.
    EXPECT_FLOAT_EQ(mesh->unitsPerPixel, 50.0f);
    const Vec3 size = mesh->staticMeshCopy->bounds().size();
    EXPECT_FLOAT_EQ(size.x, 100.0f);
    EXPECT_FLOAT_EQ(size.y, 50.0f);
}

TEST_F(UIMeshAbstractTest, WithoutFitUnitsPerPixelScalesTheMesh) {
    auto* mesh = MeshNode<runmat::UIMesh>("Mesh", {100, 100});
    mesh->ShowStaticMesh(Quad(2, 1));
    // 100 is the default scale. Without fitting the rectangle plays no part, so the mesh comes out
    // 200 wide in a node of 100.
    EXPECT_FLOAT_EQ(mesh->unitsPerPixel, 100.0f);
    EXPECT_EQ(mesh->staticMeshCopy->bounds().size(), Vec3(200, 100, 0));
    EXPECT_EQ(mesh->canvasRenderer().mesh, mesh->staticMeshCopy);
}

TEST_F(UIMeshAbstractTest, AFlatMeshFitsByItsOtherAxisAndAnEmptyOneKeepsTheScale) {
    auto* mesh = MeshNode<runmat::UIMesh>("Mesh", {100, 40});
    mesh->fitToRect = true;
    auto line = std::make_shared<eng::Mesh>();
    // The height is 0, so only the width can set the scale: 100 / 4 = 25. The depth of 1 has no
    // matching side in the rectangle and is left out.
    line->vertices = {{0, 0, 0}, {4, 0, 0}, {4, 0, 1}};
    line->indices = {0, 1, 2};
    line->RecalculateBounds();
    mesh->ShowStaticMesh(line);
    EXPECT_FLOAT_EQ(mesh->unitsPerPixel, 25.0f);

    // A single point has neither width nor height to divide by, so the 25 from the previous mesh
    // stays.
    auto point = std::make_shared<eng::Mesh>();
    point->vertices = {{1, 1, 1}};
    point->RecalculateBounds();
    mesh->ShowStaticMesh(point);
    EXPECT_FLOAT_EQ(mesh->unitsPerPixel, 25.0f);
}

TEST_F(UIMeshAbstractTest, FlipHorizontalMirrorsLeftToRightKeepingSizeAndFrontFaces) {
    auto* plain = MeshNode<runmat::UIMesh>("Plain", {100, 100});
    auto* flipped = MeshNode<runmat::UIMesh>("Flipped", {100, 100});
    flipped->flipHorizontal = true;
    const auto quad = Quad(2, 1);
    plain->ShowStaticMesh(quad);
    flipped->ShowStaticMesh(quad);
    const eng::Mesh& a = *plain->staticMeshCopy;
    const eng::Mesh& b = *flipped->staticMeshCopy;
    EXPECT_EQ(a.bounds().size(), b.bounds().size());
    // The mirror runs about x = 0, not about the mesh's centre: 0 .. 200 becomes -200 .. 0.
    EXPECT_FLOAT_EQ(b.bounds().min().x, -200.0f);
    for (std::size_t i = 0; i < a.vertexCount(); ++i)
        EXPECT_EQ(b.vertices[i], Vec3(-a.vertices[i].x, a.vertices[i].y, a.vertices[i].z));
    // The mirror turns each triangle; swapping two corners keeps it facing
    // the viewer. Normals along z are untouched by an x mirror.
    EXPECT_EQ(b.indices, (std::vector<std::uint32_t>{0, 2, 1, 0, 3, 2}));
    EXPECT_EQ(b.normals[0], Vec3(0, 0, -1));
    // The source mesh is never changed.
    EXPECT_EQ(quad->vertices[2], Vec3(2, 1, 0));
}

TEST_F(UIMeshAbstractTest, AMeshWithAnotherVertexCountReplacesTheWorkingCopySameCountReusesIt) {
    auto* mesh = MeshNode<runmat::UIMesh>("Mesh", {100, 100});
    mesh->ShowStaticMesh(Quad(2, 1));
    const std::shared_ptr<eng::Mesh> first = mesh->staticMeshCopy;

    // Four vertices again but with the triangles wound the other way, so a reused copy that
    // refreshed only its vertices would be caught.
    auto other = Quad(1, 1);
    other->indices = {0, 2, 1, 0, 3, 2};
    mesh->ShowStaticMesh(other);
    EXPECT_EQ(mesh->staticMeshCopy, first);
    // Reused, yet it shows the new mesh whole, triangles included.
    EXPECT_EQ(first->indices, other->indices);
    EXPECT_EQ(first->bounds().size(), Vec3(100, 100, 0));

    auto triangle = std::make_shared<eng::Mesh>();
    triangle->vertices = {{0, 0, 0}, {1, 1, 0}, {1, 0, 0}};
    triangle->indices = {0, 1, 2};
    triangle->RecalculateBounds();
    mesh->ShowStaticMesh(triangle);
    // Three vertices do not match the copy's four, so a new copy is made, and the canvas renderer
    // has to be pointed at it as well.
    EXPECT_NE(mesh->staticMeshCopy, first);
    EXPECT_EQ(mesh->staticMeshCopy->vertexCount(), 3u);
    EXPECT_EQ(mesh->canvasRenderer().mesh, mesh->staticMeshCopy);

    // A null mesh is ignored and the last copy stays in place.
    mesh->ShowStaticMesh(nullptr);
    EXPECT_EQ(mesh->staticMeshCopy->vertexCount(), 3u);
}

TEST_F(UIMeshAbstractTest, MaterialIsAPrivateCloneOfTheSharedMaterial) {
    auto* mesh = MeshNode<runmat::UIMesh>("Mesh", {100, 100});
    auto shared = std::make_shared<eng::Material>(eng::ShaderKind::Lit, "paint");
    shared->color = eng::Color(1, 0, 0, 1);
    mesh->SetSharedMaterial(shared);

    const std::shared_ptr<eng::Material> own = mesh->material();
    ASSERT_TRUE(own);
    EXPECT_NE(own, shared);
    // Asking again returns the same clone, so edits made through material() persist.
    EXPECT_EQ(mesh->material(), own);
    EXPECT_EQ(own->color, shared->color);
    own->color = eng::Color(0, 1, 0, 1);
    EXPECT_EQ(shared->color, eng::Color(1, 0, 0, 1));
    EXPECT_EQ(mesh->sharedMaterial(), shared);

    // A material passed to SetMaterial is cloned as well, and the shared one is not replaced by
    // it.
    auto given = std::make_shared<eng::Material>(eng::ShaderKind::Unlit, "given");
    mesh->SetMaterial(given);
    EXPECT_NE(mesh->material(), given);
    EXPECT_EQ(mesh->material()->name, "given");
    EXPECT_EQ(mesh->sharedMaterial(), shared);

    // Null drops the clone. The next call to material() makes a new one from the shared material,
    // so the colour is red again and not the green set on the first clone.
    mesh->SetMaterial(nullptr);
    EXPECT_FALSE(mesh->clonedMaterial());
    EXPECT_EQ(mesh->material()->color, eng::Color(1, 0, 0, 1));
}

TEST_F(UIMeshAbstractTest, WithoutASharedMaterialTheCloneIsOfTheDefaultUIMaterial) {
    auto* mesh = MeshNode<runmat::UIMesh>("Mesh", {100, 100});
    const auto own = mesh->material();
    // Even the default material is cloned, so that editing one graphic cannot recolour others that
    // use the default.
    EXPECT_NE(own, eng::MaskableGraphic::defaultGraphicMaterial());
    EXPECT_EQ(own->shader, eng::ShaderKind::Unlit);
}

TEST_F(UIMeshAbstractTest, RootCanvasIsTheTopCanvasOrNone) {
    auto* mesh = MeshNode<runmat::UIMesh>("Mesh", {100, 100});
    // A canvas placed between the graphic and the top one must be passed over, not returned as the
    // nearest.
    auto* nested = Add<eng::Canvas>(Node("Nested"));
    auto* inner = Add<runmat::UIMesh>(Node("Inner", &nested->rectTransform()));
    EXPECT_EQ(mesh->rootCanvas(), canvasObject->GetComponent<eng::Canvas>());
    EXPECT_EQ(inner->rootCanvas(), canvasObject->GetComponent<eng::Canvas>());

    eng::World::BuildScope scope(world);
    // Created without a parent, this object has no canvas above it.
    auto* loose = world.CreateObjectWith<eng::RectTransform>("Loose");
    EXPECT_EQ(loose->AddComponent<runmat::UIMesh>()->rootCanvas(), nullptr);
}

}  // namespace
