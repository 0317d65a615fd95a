/*
 * Renders small 3D scenes through the app and judges them by sampled pixels. The fixture supplies
 * a tagged camera looking down at the origin, a blue background and one directional sun; Add puts
 * in a mesh with its own material, and Shot draws a frame and captures it. Most probe positions
 * come from the camera's WorldToScreenPoint, so they follow the camera pose instead of being fixed
 * pixels. Limits are loose where lighting affects the colour and tight where background or unlit
 * colour is expected.
 */
#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/math/Euler.h"
#include "engine/platform/OffscreenGL.h"
#include "engine/render/BillboardRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"

namespace eng {
namespace {

// Ints rather than bytes, so tests can add channels and subtract them without wrapping.
struct Pixel {
    int r, g, b;
};

// Takes bottom-up screen coordinates, as WorldToScreenPoint returns them, and drops the fraction.
// Rows are stored from the top, so y 950 of 960 reads row 9. There is no range check: the point
// must be on the screen.
Pixel At(const ImageBuffer& image, Vec2 screenPoint) {
    const int x = static_cast<int>(screenPoint.x);
    const int y = image.height - 1 - static_cast<int>(screenPoint.y);
    const std::size_t i = (static_cast<std::size_t>(y) * image.width + x) * 4;
    return {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]};
}

// Hands the render step a fixed list of billboards.
class FixedBillboards : public BillboardRenderer {
  public:
    std::vector<Billboard> billboards;
    // Appends without clearing, so whatever the caller has already put in the list survives.
    void CollectBillboards(std::vector<Billboard>& out) const override {
        out.insert(out.end(), billboards.begin(), billboards.end());
    }
};

class GLRenderTest : public testsupport::OffscreenGLTest {
  protected:
    void SetUp() override {
        OffscreenGLTest::SetUp();
        SceneObject* cam = world.CreateObject("camera");
        cam->SetTag("MainCamera");
        camera = cam->AddComponent<Camera>();
        camera->backgroundColor = Color(0, 0, 1, 1);
        // Six units up, eight back and pitched 35 degrees down. Tests that need a straight view of
        // the z = 0 plane replace this pose.
        cam->transform().SetPose({0, 6, -8}, Euler::FromEuler({35, 0, 0}));
        SceneObject* sun = world.CreateObject("sun");
        sun->AddComponent<Light>();
        sun->transform().SetRotation(Euler::FromEuler({60, 30, 0}));
    }

    MeshRenderer* Add(const char* name, std::shared_ptr<Mesh> mesh, Color color, Vec3 position) {
        SceneObject* o = world.CreateObject(name);
        o->AddComponent<MeshFilter>()->mesh = std::move(mesh);
        auto* r = o->AddComponent<MeshRenderer>();
        // Each object gets a material of its own, so a test can change sharedMaterial() without
        // recolouring its other objects.
        auto material = std::make_shared<Material>();
        material->color = color;
        r->SetSharedMaterial(material);
        o->transform().SetPosition(position);
        return r;
    }

    ImageBuffer Shot() {
        app->Frame(1.0 / 60.0);
        ImageBuffer image;
        EXPECT_TRUE(app->Capture(image));
        return image;
    }

    Camera* camera = nullptr;
};

TEST_F(GLRenderTest, DrawsABoxInItsColourOnTheGroundUnderTheBackground) {
    Add("ground", MeshBuilder::Plane(20, 20), Color(0, 1, 0, 1), {0, 0, 0});
    Add("box", MeshBuilder::Box({2, 2, 2}), Color(1, 0, 0, 1), {0, 1, 0});
    const ImageBuffer image = Shot();
    ASSERT_EQ(image.width, 540);
    ASSERT_EQ(image.height, 960);
    // The box reaches from z -1 to 1, so this point lies on the face turned to the camera. Red
    // need only pass 120 because the sun's shading darkens it.
    const Pixel box = At(image, Vec2(camera->WorldToScreenPoint({0, 1.2f, -1.0f})));
    EXPECT_GT(box.r, 120);
    EXPECT_LT(box.g, 40);
    const Pixel ground = At(image, Vec2(camera->WorldToScreenPoint({-6, 0, 3})));
    EXPECT_GT(ground.g, 100);
    EXPECT_LT(ground.r, 60);
    const Pixel sky = At(image, {270, 950});
    EXPECT_GT(sky.b, 200);
    EXPECT_LT(sky.r + sky.g, 30);
}

TEST_F(GLRenderTest, TheBoxCastsAShadowOnTheGround) {
    Add("ground", MeshBuilder::Plane(30, 30), Color(1, 1, 1, 1), {0, 0, 0});
    Add("box", MeshBuilder::Box({2, 4, 2}), Color(1, 0, 0, 1), {0, 2, 0});
    const ImageBuffer image = Shot();
    // The light comes from behind-left above; the shadow falls in front-right.
    const Vec3 lightDir = Euler::FromEuler({60, 30, 0}) * Vec3(0, 0, 1);
    const Vec3 shadowed = Vec3(0, 0, 0) + Vec3(lightDir.x, 0, lightDir.z) / -lightDir.y * 2.0f;
    const Pixel inShadow = At(image, Vec2(camera->WorldToScreenPoint(shadowed)));
    const Pixel lit = At(image, Vec2(camera->WorldToScreenPoint(-shadowed * 2.0f)));
    EXPECT_LT(inShadow.g + 40, lit.g);
}

TEST_F(GLRenderTest, ScrollingTheMainTextureOffsetMovesTheStripes) {
    auto stripes = std::make_shared<Texture>(2, 2);
    // Point sampling keeps the two rows pure white and pure black, and the unlit shader below
    // keeps light out of the reading, so a swap shows at nearly full contrast.
    stripes->filterMode = FilterMode::Point;
    stripes->SetPixel(0, 0, Color(1, 1, 1, 1));
    stripes->SetPixel(1, 0, Color(1, 1, 1, 1));
    stripes->SetPixel(0, 1, Color(0, 0, 0, 1));
    stripes->SetPixel(1, 1, Color(0, 0, 0, 1));
    MeshRenderer* belt = Add("belt", MeshBuilder::Plane(20, 20), Color(1, 1, 1, 1), {0, 0, 0});
    belt->sharedMaterial()->shader = ShaderKind::Unlit;
    belt->sharedMaterial()->mainTexture = stripes;
    // Computed once, so both readings come from the same pixel and only the texture can have
    // moved.
    const Vec2 probe = Vec2(camera->WorldToScreenPoint({0, 0, -2.5f}));
    const Pixel before = At(Shot(), probe);
    // Half the texture height is exactly one of its two rows, so the pixel changes from one stripe
    // colour to the other.
    belt->sharedMaterial()->mainTextureOffset = Vec2(0.0f, 0.5f);
    const Pixel after = At(Shot(), probe);
    EXPECT_GT(std::abs(before.r - after.r), 200);
}

TEST_F(GLRenderTest, CardPreviewDrawsOnlyInsideItsScreenRectangle) {
    MeshRenderer* card = Add("card", MeshBuilder::Plane(40, 40), Color(1, 1, 1, 1), {0, 0, 0});
    Material& m = *card->sharedMaterial();
    m.shader = ShaderKind::CardPreview;
    // The bounds act as fractions of the screen, and the smaller corner is the one stored under
    // MaxBound. Together they give x 135 to 405 and y 240 to 480 in pixels.
    m.SetVector("MaxBound", Vec4(0.25f, 0.25f, 0, 0));
    m.SetVector("MinBound", Vec4(0.75f, 0.5f, 0, 0));
    m.SetColor("_Color", Color(1, 1, 0, 1));
    const ImageBuffer image = Shot();
    const Pixel inside = At(image, {270, 300});
    // The plane lies behind this pixel too, but y 100 is below the lower bound of 240, so the blue
    // background must show.
    const Pixel outside = At(image, {270, 100});
    EXPECT_GT(inside.r, 100);
    EXPECT_GT(outside.b, 200);
    EXPECT_LT(outside.r, 30);
    // Yellow has no blue, so red and blue can only come out equal if the colour is really turned
    // to grey.
    m.SetFloat("Greyscale", 1.0f);
    const Pixel grey = At(Shot(), {270, 300});
    EXPECT_NEAR(grey.r, grey.b, 3);
}

TEST_F(GLRenderTest, LayersOutsideTheCullingMaskAreNotDrawn) {
    MeshRenderer* box = Add("box", MeshBuilder::Box({4, 4, 4}), Color(1, 0, 0, 1), {0, 1, 0});
    box->gameObject().SetLayer(5);
    // Clears bit 5 alone, leaving the other layers visible. The probe is the middle of the box's
    // near face, which would be red if it were drawn.
    camera->cullingMask = ~(1u << 5);
    const Pixel p = At(Shot(), Vec2(camera->WorldToScreenPoint({0, 1, -2})));
    EXPECT_GT(p.b, 200);
    EXPECT_LT(p.r, 30);
}

TEST_F(GLRenderTest, TheUiListDrawsOnTopWithItsScissor) {
    // A white quad covering the lower half, scissored to a 100x100 square.
    struct Overlay : RenderOverlay {
        void Collect(RenderFrame& frame) override {
            auto& ui = frame.ui;
            // Other overlays may already have added vertices, so the quad's indices start from the
            // current count.
            const auto base = static_cast<std::uint32_t>(ui.vertices.size());
            ui.vertices.push_back({{0, 0}, {0, 0}, Color(1)});
            ui.vertices.push_back({{540, 0}, {1, 0}, Color(1)});
            ui.vertices.push_back({{540, 480}, {1, 1}, Color(1)});
            ui.vertices.push_back({{0, 480}, {0, 1}, Color(1)});
            ui.indices.insert(ui.indices.end(),
                              {base, base + 1, base + 2, base, base + 2, base + 3});
            UiCommand c;
            c.indexCount = 6;
            c.scissor = true;
            // Only x and y from 100 to 200 stay visible. The probe at (300, 150) is inside the
            // quad but outside this square.
            c.scissorRect = Rect(100, 100, 100, 100);
            ui.commands.push_back(c);
        }
        bool DrawsSubtree(const SceneObject&) const override { return false; }
    } overlay;
    app->render().AddOverlay(&overlay);
    const ImageBuffer image = Shot();
    // The render system was handed a pointer to a local object, so it has to be removed before the
    // test returns.
    app->render().RemoveOverlay(&overlay);
    const Pixel in = At(image, {150, 150});
    const Pixel out = At(image, {300, 150});
    EXPECT_GT(in.r + in.g + in.b, 700);
    EXPECT_LT(out.r, 30);
}

TEST_F(GLRenderTest, SavesAScreenshotAsPng) {
    Add("box", MeshBuilder::Box({2, 2, 2}), Color(1, 0, 0, 1), {0, 1, 0});
    // A frame has to be drawn before there is a picture to save.
    app->Frame(1.0 / 60.0);
    const auto path = std::filesystem::temp_directory_path() / "runmat-render-test.png";
    std::string error;
    ASSERT_TRUE(app->SaveScreenshot(path, &error)) << error;
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
    std::filesystem::remove(path);
    // Saving into a missing directory must report failure by its result and fill in the error
    // text, not throw.
    EXPECT_FALSE(app->SaveScreenshot("/nonexistent-dir/x.png", &error));
    EXPECT_FALSE(error.empty());
}

TEST_F(GLRenderTest, BillboardsFadeToTheirRimAndBlendOverOrAddToTheScene) {
    // Faces the billboards straight on from ten units away, so world offsets in x and y are
    // offsets across the discs.
    camera->transform().SetPose({0, 0, -10}, Quat(1, 0, 0, 0));
    camera->backgroundColor = Color(0, 0, 0.5f, 1);
    auto* fixed = world.CreateObject("particles")->AddComponent<FixedBillboards>();
    Billboard dust;
    dust.position = {-2, 0, 0};
    dust.size = 2.0f;
    dust.color = Color(1, 1, 1, 1);
    // Copied before the changes below, so it shares the dust's size of 2. The discs have radius 1
    // and sit at x -2 and 2, so they do not overlap.
    Billboard spark = dust;
    spark.position = {2, 0, 0};
    spark.color = Color(1, 0, 0, 1);
    spark.blend = BillboardBlend::Additive;
    fixed->billboards = {dust, spark};
    const ImageBuffer image = Shot();
    const Pixel dustCentre = At(image, Vec2(camera->WorldToScreenPoint({-2, 0, 0})));
    EXPECT_GT(dustCentre.r, 230);
    EXPECT_GT(dustCentre.g, 230);
    const Pixel sparkCentre = At(image, Vec2(camera->WorldToScreenPoint({2, 0, 0})));
    EXPECT_GT(sparkCentre.r, 230);
    // Adding red to a blue of 0.5 keeps blue near 128; blending over would have pushed it towards
    // 0.
    EXPECT_GT(sparkCentre.b, 110) << "added to the background, which shows through";
    // 0.9 of the radius is still inside the disc but nearly faded. The background has no red, so
    // the red channel measures the dust alone.
    const Pixel nearRim = At(image, Vec2(camera->WorldToScreenPoint({-2, 0.9f, 0})));
    EXPECT_LT(nearRim.r, 80) << "almost faded out";
    const Pixel outside = At(image, Vec2(camera->WorldToScreenPoint({-2, 1.2f, 0})));
    EXPECT_LT(outside.r, 5);
}

TEST_F(GLRenderTest, AStretchedBillboardIsAStreakAlongItsStretch) {
    camera->transform().SetPose({0, 0, -10}, Quat(1, 0, 0, 0));
    camera->backgroundColor = Color(0, 0, 0, 1);
    auto* fixed = world.CreateObject("particles")->AddComponent<FixedBillboards>();
    Billboard streak;
    streak.size = 0.4f;
    streak.stretch = {2, 0, 0};
    streak.color = Color(1, 1, 0, 1);
    fixed->billboards = {streak};
    const ImageBuffer image = Shot();
    // Unstretched, a size of 0.4 reaches 0.2 from the centre. Light at 1.2 can thus only come from
    // the stretch, while 0.5 upwards must stay dark because the width does not grow.
    EXPECT_GT(At(image, Vec2(camera->WorldToScreenPoint({1.2f, 0, 0}))).r, 100) << "along it";
    EXPECT_LT(At(image, Vec2(camera->WorldToScreenPoint({0, 0.5f, 0}))).r, 5) << "across it";
}

}  // namespace
}  // namespace eng
