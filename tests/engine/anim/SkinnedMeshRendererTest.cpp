/*
 * Checks how a skinned mesh is baked into a plain mesh from the current pose of its bones. The
 * fixture builds a two-bone arm, binds it in its rest pose and keeps one output mesh; tests then
 * move bones or parents, bake, and compare vertices with positions worked out by hand. Further
 * tests cover missing bones, a missing mesh and the validation of the weights.
 */
#include "engine/anim/SkinnedMeshRenderer.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <stdexcept>

#include "engine/core/World.h"

namespace {

using eng::Vec3;

// Compares component by component, as rotations leave small float errors that exact equality would
// reject.
void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// An arm along x: vertex 0 at the shoulder (bone 0), vertex 1 halfway
// between the bones (half each), vertex 2 at x = 2 on the elbow (bone 1,
// placed at x = 1 as a child of bone 0), vertex 3 with no weights.
class SkinnedMeshRendererTest : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::World::BuildScope scope(world);
        holder = world.CreateObject("Holder");
        eng::SceneObject* o = world.CreateObject("Arm", &holder->transform());
        renderer = o->AddComponent<eng::SkinnedMeshRenderer>();
        mesh = std::make_shared<eng::SkinnedMesh>("arm");
        mesh->vertices = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}};
        mesh->normals.assign(4, Vec3(0, 1, 0));
        mesh->uvs = {{0, 0}, {0.5f, 0}, {1, 0}, {1, 1}};
        mesh->indices = {0, 1, 3, 1, 2, 3};
        mesh->RecalculateBounds();
        // Vertex 3 is never given weights below, and vertex 0 keeps its default bone index, which
        // must mean bone 0.
        mesh->boneWeights.resize(4);
        mesh->boneWeights[0].weight = {1, 0, 0, 0};
        mesh->boneWeights[1].boneIndex = {0, 1, 0, 0};
        mesh->boneWeights[1].weight = {0.5f, 0.5f, 0, 0};
        mesh->boneWeights[2].boneIndex = {1, 0, 0, 0};
        mesh->boneWeights[2].weight = {1, 0, 0, 0};
        renderer->sharedMesh = mesh;
        shoulder = &world.CreateObject("Shoulder", &o->transform())->transform();
        elbow = &world.CreateObject("Elbow", shoulder)->transform();
        elbow->SetLocalPosition({1, 0, 0});
        renderer->bones = {shoulder, elbow};
        // Binding comes last: it records the pose of the bones at this moment as rest, so they
        // must be parented, placed and listed first.
        renderer->BindCurrentPose();
    }

    eng::World world;
    eng::SceneObject* holder = nullptr;
    eng::SkinnedMeshRenderer* renderer = nullptr;
    std::shared_ptr<eng::SkinnedMesh> mesh;
    eng::Transform* shoulder = nullptr;
    eng::Transform* elbow = nullptr;
    eng::Mesh baked;
};

TEST_F(SkinnedMeshRendererTest, AtTheBindPoseTheBakeIsTheMeshInTheRenderersSpace) {
    // The bones are children of the renderer's object and move along with it, so the pose relative
    // to the renderer is unchanged and so is the bake.
    renderer->transform().SetLocalPosition({5, 6, 7});
    renderer->transform().SetLocalRotation(glm::angleAxis(1.0f, Vec3(0, 1, 0)));
    renderer->BakeMesh(baked);
    ASSERT_EQ(baked.vertexCount(), 4u);
    for (std::size_t i = 0; i < 4; ++i)
        ExpectNear(baked.vertices[i], mesh->vertices[i]);
    EXPECT_EQ(baked.indices, mesh->indices);
    EXPECT_EQ(baked.uvs, mesh->uvs);
    // The bounds belong to the baked, unrotated vertices, which span 2 by 1 by 0.
    ExpectNear(baked.bounds().size(), Vec3(2, 1, 0));
}

TEST_F(SkinnedMeshRendererTest, AQuarterTurnOfABoneMovesItsVerticesAndBlendsTheShared) {
    elbow->SetLocalRotation(glm::angleAxis(glm::radians(90.0f), Vec3(0, 0, 1)));
    renderer->BakeMesh(baked);
    ExpectNear(baked.vertices[0], {0, 0, 0});  // shoulder only
    ExpectNear(baked.vertices[2], {1, 1, 0});  // (2, 0) turned about the elbow
    ExpectNear(baked.vertices[1], {1, 0, 0});  // both bones agree at the elbow
    ExpectNear(baked.vertices[3], {2, 1, 0});  // no weights: at rest
    ExpectNear(baked.normals[2], {-1, 0, 0});  // normals turn with their bone

    // The elbow keeps its own quarter turn. The shoulder turns the earlier result (1, 1) about the
    // origin to (-1, 1), which shows that parent and child rotations combine.
    shoulder->SetLocalRotation(glm::angleAxis(glm::radians(90.0f), Vec3(0, 0, 1)));
    renderer->BakeMesh(baked);
    ExpectNear(baked.vertices[2], {-1, 1, 0});
}

TEST_F(SkinnedMeshRendererTest, TheBakeKeepsTheWorldScaleButNotThePosition) {
    holder->transform().SetLocalScale(Vec3(2, 3, 1));
    holder->transform().SetLocalPosition({100, 0, 0});
    // Scale (2, 3, 1) turns (2, 1, 0) into (4, 3, 0), while the holder's offset of 100 must not
    // appear.
    renderer->BakeMesh(baked);
    ExpectNear(baked.vertices[2], {4, 0, 0});
    ExpectNear(baked.vertices[3], {4, 3, 0});
}

TEST_F(SkinnedMeshRendererTest, AMissingOrDestroyedBoneLeavesItsShareAtRest) {
    elbow->SetLocalRotation(glm::angleAxis(glm::radians(90.0f), Vec3(0, 0, 1)));
    // Index 7 lies outside the list of two bones, so vertex 0 covers the missing bone and vertex 2
    // the destroyed one.
    mesh->boneWeights[0].boneIndex[0] = 7;
    world.Destroy(&elbow->gameObject());
    // Destroy is followed by a step so that the elbow is gone when the bake reads the bones.
    world.Step(1.0 / 60.0);
    renderer->BakeMesh(baked);
    ExpectNear(baked.vertices[0], {0, 0, 0});
    ExpectNear(baked.vertices[2], {2, 0, 0});
}

TEST_F(SkinnedMeshRendererTest, WithoutAMeshTheBakeIsEmpty) {
    // Fills the output first, so the second bake has to clear old data rather than just leave an
    // empty mesh alone.
    renderer->BakeMesh(baked);
    renderer->sharedMesh.reset();
    renderer->BakeMesh(baked);
    EXPECT_EQ(baked.vertexCount(), 0u);
    EXPECT_TRUE(baked.indices.empty());
}

TEST_F(SkinnedMeshRendererTest, ValidateSkinNamesTheBrokenRule) {
    EXPECT_NO_THROW(mesh->ValidateSkin());
    // Pairs a piece of the expected error text with the change that breaks that rule. With two
    // bones bound, indices 0 and 1 are valid and 2 is the first without a bind pose.
    struct Case {
        const char* rule;
        std::function<void(eng::SkinnedMesh&)> breakIt;
    };
    const Case cases[] = {
        {"match the vertex count", [](eng::SkinnedMesh& m) { m.boneWeights.pop_back(); }},
        {"not be negative", [](eng::SkinnedMesh& m) { m.boneWeights[0].weight[1] = -0.5f; }},
        {"without a bind pose", [](eng::SkinnedMesh& m) { m.boneWeights[2].boneIndex[0] = 2; }},
    };
    for (const Case& c : cases) {
        // A fresh copy each time keeps one breakage from hiding the next.
        eng::SkinnedMesh broken = *mesh;
        c.breakIt(broken);
        try {
            broken.ValidateSkin();
            // Reached only when ValidateSkin did not throw.
            ADD_FAILURE() << "no error for: " << c.rule;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.rule), std::string::npos) << e.what();
        }
    }
}

}  // namespace
