/*
 * Checks the property access of materials and how mesh renderers use them. The material tests set
 * values by name and read them back, including the names that lead to the plain fields for colour
 * and main texture. The renderer tests need a world, because a MeshRenderer takes its mesh from
 * the MeshFilter beside it and its place from the object's transform.
 */
#include "engine/render/Material.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace eng {
namespace {

// The name and the field must share one value, so a write through either is read back through the
// other.
TEST(Material, ColorPropertyIsTheMaterialColour) {
    Material m;
    m.SetColor("_Color", Color(0, 0, 0, 1));
    EXPECT_EQ(m.color, Color(0, 0, 0, 1));
    m.color = Color(1, 0, 0, 1);
    EXPECT_EQ(m.GetColor("_Color"), Color(1, 0, 0, 1));
    EXPECT_TRUE(m.HasProperty("_Color"));
}

TEST(Material, NamedPropertiesFallBackWhenUnset) {
    Material m(ShaderKind::CardPreview);
    EXPECT_FALSE(m.HasProperty("Greyscale"));
    EXPECT_EQ(m.GetFloat("Greyscale", 0.0f), 0.0f);
    m.SetFloat("Greyscale", 1.0f);
    m.SetVector("MinBound", Vec4(0.1f, 0.2f, 5.0f, 0.0f));
    EXPECT_EQ(m.GetFloat("Greyscale"), 1.0f);
    EXPECT_EQ(m.GetVector("MinBound"), Vec4(0.1f, 0.2f, 5.0f, 0.0f));
    // MaxBound was never set, so the caller's fallback comes back even though the material holds
    // another vector.
    EXPECT_EQ(m.GetVector("MaxBound", Vec4(1.0f)), Vec4(1.0f));
}

TEST(Material, TheNamedMainTexturePropertySetsTheMainTexture) {
    Material m(ShaderKind::CardPreview);
    // The name has to be set before SetTexture, which compares against it to find the main
    // texture.
    m.mainTexturePropertyName = "Texture2D_preview";
    auto texture = Texture::Solid(Color(0, 1, 0, 1));
    m.SetTexture("Texture2D_preview", texture);
    EXPECT_EQ(m.mainTexture, texture);
    EXPECT_EQ(m.GetTexture("Texture2D_preview"), texture);
    auto other = Texture::Solid(Color(1, 0, 0, 1));
    m.SetTexture("_Detail", other);
    // A texture under another name is stored beside the main one and must not replace it.
    EXPECT_EQ(m.mainTexture, texture);
    EXPECT_EQ(m.GetTexture("_Detail"), other);
    EXPECT_EQ(m.GetTexture("_Missing"), nullptr);
}

TEST(Material, FallsBackToWhiteWithoutAMainTexture) {
    Material m;
    EXPECT_EQ(m.textureOrWhite(), Texture::White());
}

TEST(MeshRenderer, MaterialCopiesTheSharedOneOnlyForThisRenderer) {
    World world;
    auto shared = std::make_shared<Material>();
    shared->color = Color(1, 0, 0, 1);
    MeshRenderer* a = world.CreateObject("a")->AddComponent<MeshRenderer>();
    MeshRenderer* b = world.CreateObject("b")->AddComponent<MeshRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);
    // Asking for material() gives this renderer its own copy, so the blue reaches neither the
    // shared material nor b. Code that means to change every user has to go through the shared
    // one.
    a->material().color = Color(0, 0, 1, 1);
    EXPECT_EQ(shared->color, Color(1, 0, 0, 1));
    EXPECT_EQ(b->sharedMaterial()->color, Color(1, 0, 0, 1));
    EXPECT_NE(a->sharedMaterial(), shared);
    // A second call keeps the same instance.
    Material* first = &a->material();
    EXPECT_EQ(&a->material(), first);
}

TEST(MeshRenderer, BoundsFollowTheTransformedMesh) {
    World world;
    SceneObject* object = world.CreateObject("body");
    object->AddComponent<MeshFilter>()->mesh = MeshBuilder::Box({2, 1, 4});
    auto* renderer = object->AddComponent<MeshRenderer>();
    object->transform().SetPosition({10, 0, 0});
    object->transform().SetLocalScale({2, 2, 2});
    object->transform().SetRotation(glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0)));
    // The world box has to enclose the mesh after scale and rotation: 2 x 1 x 4 doubles to 4 x 2 x
    // 8, and the quarter turn about y swaps x and z, giving 8 x 2 x 4.
    const Bounds b = renderer->bounds();
    EXPECT_NEAR(b.center().x, 10.0f, 1e-4f);
    EXPECT_NEAR(b.size().x, 8.0f, 1e-4f);
    EXPECT_NEAR(b.size().y, 2.0f, 1e-4f);
    EXPECT_NEAR(b.size().z, 4.0f, 1e-4f);
    EXPECT_TRUE(renderer->IsVisible());
    // The renderer itself stays enabled; its inactive object is enough to hide it.
    object->SetActive(false);
    EXPECT_FALSE(renderer->IsVisible());
}

}  // namespace
}  // namespace eng
