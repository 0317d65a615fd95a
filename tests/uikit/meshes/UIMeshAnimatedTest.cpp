/*
 * Checks a UI graphic that draws a skinned mesh. The chain under test runs from the bones through
 * the SkinnedMeshRenderer to a pose baked into currentMeshState, which the canvas renderer then
 * shows. Strip supplies a two-bone mesh small enough to work out by hand. Baking happens while
 * frames are stepped, so a test moves bones or changes settings first, steps, and then reads the
 * vertices.
 */
#include "uikit/meshes/UIMeshAnimated.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "MeshFixture.h"

namespace {

using eng::Vec3;

class UIMeshAnimatedTest : public uikittest::MeshFixture {
  protected:
    // A 2 x 1 strip along x under `parent`: the left half follows bone 0 at
    // x = 0, the right half bone 1 at x = 1 (a child of bone 0).
    eng::SkinnedMeshRenderer* Strip(eng::Transform* parent) {
        eng::World::BuildScope scope(world);
        eng::SceneObject* o = world.CreateObject("Strip", parent);
        auto* renderer = o->AddComponent<eng::SkinnedMeshRenderer>();
        auto mesh = std::make_shared<eng::SkinnedMesh>("strip");
        mesh->vertices = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {2, 1, 0}, {2, 0, 0}};
        mesh->indices = {0, 1, 2, 0, 2, 3, 3, 2, 4, 3, 4, 5};
        mesh->RecalculateBounds();
        mesh->boneWeights.resize(6);
        // One full weight per vertex makes the skinning rigid. The bone index is left at its
        // default of 0, and only the two rightmost vertices are moved to bone 1 below.
        for (std::size_t v = 0; v < 6; ++v)
            mesh->boneWeights[v].weight[0] = 1.0f;
        for (std::size_t v : {4u, 5u})
            mesh->boneWeights[v].boneIndex[0] = 1;
        renderer->sharedMesh = mesh;
        eng::SceneObject* root = world.CreateObject("Bone0", &o->transform());
        eng::SceneObject* tip = world.CreateObject("Bone1", &root->transform());
        tip->transform().SetLocalPosition({1, 0, 0});
        renderer->bones = {&root->transform(), &tip->transform()};
        // Binding must come after the bones are placed: it takes their current positions as the
        // rest pose, in which the mesh keeps its authored shape.
        renderer->BindCurrentPose();
        return renderer;
    }
    static eng::Transform& Tip(eng::SkinnedMeshRenderer* r) { return *r->bones[1]; }
};

TEST_F(UIMeshAnimatedTest, WithoutARendererItShowsNothingItsPreviewIsDroppedAtCreation) {
    eng::SceneObject* node = Node("Anim", nullptr, {0, 0}, {100, 100});
    runmat::UIMeshAnimated* anim = nullptr;
    {
        eng::World::BuildScope scope(world);
        anim = node->AddComponent<runmat::UIMeshAnimated>();
        // Assigned before the scope closes, so the mesh is already there when the component starts
        // up and discards it.
        anim->previewMesh = uikittest::Quad(1, 1);
    }
    EXPECT_FALSE(anim->previewMesh);
    ASSERT_TRUE(anim->currentMeshState);
    Frames(3);
    EXPECT_FALSE(anim->canvasRenderer().mesh);
    // The animated graphic has its own pose mesh and does not fill the static copy.
    EXPECT_FALSE(anim->staticMeshCopy);
}

TEST_F(UIMeshAnimatedTest, TheBakedPoseFollowsTheBonesEveryFrameWhileUpdateGeometryIsSet) {
    auto* anim = MeshNode<runmat::UIMeshAnimated>("Anim", {200, 100});
    auto* strip = Strip(&anim->transform());
    anim->unitsPerPixel = 10.0f;
    anim->SetSkinnedMeshRenderer(strip);
    Frames(1);
    ASSERT_EQ(anim->canvasRenderer().mesh, anim->currentMeshState);
    // A reference, not a copy: later bakes show through it as long as they write into the same
    // mesh object.
    const auto& pose = anim->currentMeshState->vertices;
    // Vertex 4 rests at (2, 1), which 10 units per pixel turns into (20, 10).
    EXPECT_NEAR(pose[4].x, 20.0f, 1e-4f);
    EXPECT_NEAR(pose[4].y, 10.0f, 1e-4f);

    // Bending the tip a quarter turn about z lifts the right half.
    Tip(strip).SetLocalRotation(glm::angleAxis(glm::radians(90.0f), Vec3(0, 0, 1)));
    Frames(1);
    // The tip pivots about (1, 0). Vertex 5 lies (1, 0) from it, turns to (0, 1) and ends at (1,
    // 1), scaled to (10, 10); vertex 4 goes from (1, 1) to (-1, 1) and ends at (0, 10).
    EXPECT_NEAR(pose[5].x, 10.0f, 1e-4f);
    EXPECT_NEAR(pose[5].y, 10.0f, 1e-4f);
    EXPECT_NEAR(pose[4].x, 0.0f, 1e-4f);
    EXPECT_NEAR(pose[4].y, 10.0f, 1e-4f);
    EXPECT_NEAR(pose[1].y, 10.0f, 1e-4f);  // the left half stays

    anim->updateGeometry = false;
    Tip(strip).SetLocalRotation(eng::Quat(1, 0, 0, 0));
    Frames(2);
    // The bone is straight again, but with baking off the bent pose remains; a fresh bake would
    // put x at 20.
    EXPECT_NEAR(pose[5].x, 10.0f, 1e-4f);
}

TEST_F(UIMeshAnimatedTest, AFittedPoseFillsItsRectangleOnAScaledCanvasWhateverTheRendererScale) {
    // 540 x 960 is half the reference resolution: a canvas scale of 0.5.
    eng::UISystem::Get(world).SetScreenSize({540.0f, 960.0f});
    const float scales[] = {1.0f, 3.0f};
    for (float s : scales) {
        SCOPED_TRACE(s);
        auto* anim = MeshNode<runmat::UIMeshAnimated>("Anim", {400, 100});
        // The strip is 2 by 1 in a 400 by 100 node, so the height limits it: min(400 / 2, 100 / 1)
        // = 100 and a size of 200 by 100. Neither the canvas scale nor the renderer's own scale
        // may enter into that.
        anim->fitToRect = true;
        auto* strip = Strip(&anim->transform());
        strip->transform().SetLocalScale(Vec3(s));
        anim->SetSkinnedMeshRenderer(strip);
        Frames(1);
        EXPECT_FLOAT_EQ(anim->canvasRenderer().mesh->bounds().size().x, 200.0f);
        EXPECT_FLOAT_EQ(anim->canvasRenderer().mesh->bounds().size().y, 100.0f);
        EXPECT_FLOAT_EQ(anim->unitsPerPixel, 100.0f);
    }
}

TEST_F(UIMeshAnimatedTest, AFloatAlphaOnItsOwnMaterialIsHeldAtOne) {
    auto* anim = MeshNode<runmat::UIMeshAnimated>("Anim", {100, 100});
    auto shared = std::make_shared<eng::Material>(eng::ShaderKind::Unlit, "fade");
    shared->SetFloat("_Alpha", 0.2f);
    anim->SetSharedMaterial(shared);
    // Fetching the material for rendering is what writes the 1, and it goes to the private clone,
    // so the shared material keeps 0.2.
    EXPECT_FLOAT_EQ(anim->materialForRendering()->GetFloat("_Alpha"), 1.0f);
    EXPECT_FLOAT_EQ(shared->GetFloat("_Alpha"), 0.2f);

    // With the override off, the value set on the clone reaches rendering unchanged.
    anim->overrideAlphaValue = false;
    anim->material()->SetFloat("_Alpha", 0.3f);
    EXPECT_FLOAT_EQ(anim->materialForRendering()->GetFloat("_Alpha"), 0.3f);

    // Only a float counts: a colour of that name is left alone.
    auto* other = MeshNode<runmat::UIMeshAnimated>("Other", {100, 100});
    other->material()->SetColor("_Alpha", eng::Color(0.5f));
    other->materialForRendering();
    EXPECT_EQ(other->material()->GetColor("_Alpha"), eng::Color(0.5f));
}

TEST_F(UIMeshAnimatedTest, AdditionalMaterialsFollowTheMaterialAsExtraPasses) {
    auto* anim = MeshNode<runmat::UIMeshAnimated>("Anim", {100, 100});
    auto outline = std::make_shared<eng::Material>(eng::ShaderKind::Unlit, "outline");
    auto glow = std::make_shared<eng::Material>(eng::ShaderKind::Unlit, "glow");
    anim->additionalMaterials = {outline, glow};
    anim->SetSkinnedMeshRenderer(Strip(&anim->transform()));
    Frames(1);
    const auto& materials = anim->canvasRenderer().materials;
    ASSERT_EQ(materials.size(), 3u);
    // Order matters: the graphic's own clone comes first and the extras follow in list order,
    // passed on as the same objects and not cloned.
    EXPECT_EQ(materials[0], anim->material());
    EXPECT_EQ(materials[1], outline);
    EXPECT_EQ(materials[2], glow);
}

TEST_F(UIMeshAnimatedTest, UseTargetRendererTextureTakesTheRenderersMainTexture) {
    auto* anim = MeshNode<runmat::UIMeshAnimated>("Anim", {100, 100});
    // Without a renderer there is nothing to take a texture from, and the call leaves the override
    // empty.
    anim->UseTargetRendererTexture();
    EXPECT_FALSE(anim->overrideTexture());

    auto* strip = Strip(&anim->transform());
    auto skin = std::make_shared<eng::Material>(eng::ShaderKind::Lit, "skin");
    skin->mainTexture = eng::Texture::Solid(eng::Color(0, 1, 0, 1));
    strip->SetSharedMaterial(skin);
    anim->SetSkinnedMeshRenderer(strip);
    anim->UseTargetRendererTexture();
    EXPECT_EQ(anim->overrideTexture(), skin->mainTexture);
    Frames(1);
    EXPECT_EQ(anim->canvasRenderer().texture, skin->mainTexture);
}

}  // namespace
