/*
 * Draws small canvas scenes in a real GL window and checks the result by reading single pixels
 * back. A test builds nodes under the shared canvas with Node and Add, Shot runs one frame and
 * captures it, and At looks up colours at bottom-up screen positions. Probes are worked out by
 * hand from canvas units, so they hold only for the 540x960 window and its half-pixel unit. Two
 * tests look past the picture as well: one counts the UI commands of the last frame, the other
 * asks the painter which subtrees it claims.
 */
#include "engine/platform/CanvasPainter.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/platform/OffscreenGL.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/MaskableGraphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace eng {
namespace {

struct Rgb {
    int r, g, b;
};

class CanvasPainterTest : public testsupport::OffscreenGLTest {
  protected:
    void SetUp() override {
        // The base set-up has to run first: it opens the app whose frames Shot captures. The black
        // background below matters too, since tests read a channel under 10 as nothing drawn
        // there.
        OffscreenGLTest::SetUp();
        SceneObject* cam = world.CreateObject("camera");
        cam->AddComponent<Camera>()->backgroundColor = Color(0, 0, 0, 1);
        World::BuildScope scope(world);
        canvasObject = world.CreateObjectWith<RectTransform>("Canvas");
        canvasObject->AddComponent<Canvas>();
    }

    // A node of `size` canvas units centred at `pos` from the canvas centre
    // (the 540x960 screen is half the 1080x1920 reference: one unit is half a pixel).
    SceneObject* Node(const char* name, Transform* parent, Vec2 pos, Vec2 size) {
        World::BuildScope scope(world);
        // Without a parent the node hangs directly on the canvas. Given one, its position counts
        // from that parent instead, as with the masked children below.
        auto* o = world.CreateObjectWith<RectTransform>(
            name, parent ? parent : &canvasObject->transform());
        // The cast is valid because the object was created with a RectTransform as its transform.
        auto& rt = static_cast<RectTransform&>(o->transform());
        rt.SetSizeDelta(size);
        rt.SetAnchoredPosition(pos);
        return o;
    }
    template <class T>
    T* Add(SceneObject* o) {
        // The scope ends when Add returns, so colours, sprites and sizes that tests set on the
        // returned component are applied outside it.
        World::BuildScope scope(world);
        return o->AddComponent<T>();
    }

    ImageBuffer Shot() {
        app->Frame(1.0 / 60.0);
        ImageBuffer image;
        // EXPECT rather than ASSERT, because gtest's fatal assertions need a function returning
        // void. After a failed capture the test therefore goes on, and At does no bounds check of
        // its own.
        EXPECT_TRUE(app->Capture(image));
        return image;
    }
    static Rgb At(const ImageBuffer& image, int x, int y) {
        // Rows are stored top first while y counts from the bottom, so y is flipped; four bytes
        // make a pixel. In a 540x960 image (270, 480) is row 479, which gives (479 * 540 + 270) *
        // 4 = 1035720.
        const std::size_t i =
            (static_cast<std::size_t>(image.height - 1 - y) * image.width + x) * 4;
        return {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]};
    }

    SceneObject* canvasObject = nullptr;
};

TEST_F(CanvasPainterTest, AnImageCoversItsRectangleInItsColour) {
    Add<Image>(Node("panel", nullptr, {0, 0}, {400, 200}))->SetColor(Color(1, 0, 0, 1));
    const ImageBuffer image = Shot();
    // 400x200 units = 200x100 pixels around the screen centre (270, 480).
    EXPECT_GT(At(image, 270, 480).r, 240);
    // The rectangle spans x 170 to 370 and y 430 to 530. This probe sits 5 pixels inside its lower
    // left corner; the two after it lie 10 pixels beyond the left and top edges.
    EXPECT_GT(At(image, 175, 435).r, 240);
    EXPECT_LT(At(image, 160, 480).r, 10);
    EXPECT_LT(At(image, 270, 540).r, 10);
}

TEST_F(CanvasPainterTest, TextPutsInkInsideTheLabelRectangleOnly) {
    SceneObject* label = Node("label", nullptr, {0, 0}, {600, 160});
    Text* text = Add<Text>(label);
    text->SetText("Belt 1.0x");
    text->SetFontSize(90);
    text->SetAlignment(TextAnchor::MiddleCenter);
    text->SetColor(Color(1, 1, 1, 1));
    const ImageBuffer image = Shot();
    int inside = 0, outside = 0;
    // The scan reaches past the label by 20 pixels at the sides and 60 above and below, so ink
    // that spills over is counted. The label is 600x160 units, or 300x80 pixels: x 120 to 420, y
    // 440 to 520.
    for (int y = 380; y < 580; ++y) {
        for (int x = 100; x < 440; ++x) {
            // Half brightness is the limit for ink, so faint antialiased edge pixels count on
            // neither side.
            const bool lit = At(image, x, y).g > 128;
            const bool inRect = x >= 120 && x < 420 && y >= 440 && y < 520;
            (inRect ? inside : outside) += lit ? 1 : 0;
        }
    }
    EXPECT_GT(inside, 300);
    EXPECT_EQ(outside, 0);
}

TEST_F(CanvasPainterTest, AMaskClipsItsChildrenAndAGroupFadesThem) {
    SceneObject* maskObject = Node("mask", nullptr, {0, 0}, {200, 200});
    Add<RectMask2D>(maskObject);
    // The child is 400 pixels wide, x 70 to 470, but its mask leaves only x 220 to 320. The probe
    // at 390 would be green without the clip.
    Add<Image>(Node("wide", &maskObject->transform(), {0, 0}, {800, 100}))
        ->SetColor(Color(0, 1, 0, 1));
    SceneObject* faded = Node("faded", nullptr, {0, 600}, {200, 200});
    Add<Image>(faded)->SetColor(Color(1, 1, 1, 1));
    Add<CanvasGroup>(faded)->SetAlpha(0.5f);
    const ImageBuffer image = Shot();
    EXPECT_GT(At(image, 270, 480).g, 240);
    EXPECT_LT(At(image, 390, 480).g, 10);  // cut by the mask
    // 600 units up is 300 pixels, hence y = 480 + 300. White at alpha 0.5 over black gives about
    // 128.
    const Rgb half = At(image, 270, 780);
    EXPECT_NEAR(half.r, 128, 12);
}

TEST_F(CanvasPainterTest, SlicedAndFilledSpritesKeepTheirShape) {
    auto sprite = std::make_shared<Sprite>(16, 16, "frame");
    sprite->Fill(Color(0, 0, 1, 1));
    for (int y = 4; y < 12; ++y)
        for (int x = 4; x < 12; ++x)
            sprite->SetPixel(x, y, Color(1, 1, 0, 1));
    sprite->SetBorder(Vec4(4, 4, 4, 4));
    // Centred 125 pixels left of the middle and 200 pixels wide, it spans x 45 to 245. The probe
    // at 46 therefore falls in the 2-pixel blue border and the one at 145 in the yellow middle.
    Image* sliced = Add<Image>(Node("sliced", nullptr, {-250, 0}, {400, 400}));
    sliced->SetSprite(sprite);
    sliced->SetType(ImageType::Sliced);
    // This one has no sprite and spans x 320 to 470. Filling half of it stops the drawing at x
    // 395, between the probes at 355 and 420.
    Image* filled = Add<Image>(Node("filled", nullptr, {250, 0}, {300, 300}));
    filled->SetType(ImageType::Filled);
    filled->fillMethod = FillMethod::Horizontal;
    filled->SetFillAmount(0.5f);
    const ImageBuffer image = Shot();
    // Sliced: the 4-pixel border stays 4 units (2 pixels) wide; the middle stretches.
    const Rgb centre = At(image, 145, 480);
    EXPECT_GT(centre.r, 200);
    EXPECT_LT(centre.b, 60);
    EXPECT_GT(At(image, 46, 480).b, 200);
    // Filled halfway from the left: the left half is drawn, the right is not.
    EXPECT_GT(At(image, 355, 480).r, 200);
    EXPECT_LT(At(image, 420, 480).r, 10);
}

// A graphic that hands the canvas renderer a w x h quad centred on itself.
class QuadGraphic : public MaskableGraphic {
  public:
    // A plain field: writing it asks for no rebuild, so tests set it before the first Shot.
    Vec2 size{100.0f, 100.0f};

  protected:
    // Each run makes a new mesh object instead of editing the old one. The colour goes to the
    // renderer alone and not into the vertices; having it in both places would be a way to
    // multiply it twice.
    void UpdateGeometry() override {
        auto mesh = std::make_shared<Mesh>("quad");
        const Vec2 h = size * 0.5f;
        mesh->vertices = {{-h.x, -h.y, 0}, {-h.x, h.y, 0}, {h.x, h.y, 0}, {h.x, -h.y, 0}};
        mesh->indices = {0, 1, 2, 0, 2, 3};
        mesh->RecalculateBounds();
        canvasRenderer().mesh = mesh;
        canvasRenderer().color = color();
    }
};

TEST_F(CanvasPainterTest, AMeshGraphicDrawsInItsRendererColourOncePerMaterial) {
    auto* quad = Add<QuadGraphic>(Node("quad", nullptr, {0, 0}, {400, 200}));
    quad->size = {400, 200};
    quad->SetColor(Color(0.5f, 0, 0, 1));
    const ImageBuffer image = Shot();
    // The colour is applied once: half red, not a quarter.
    EXPECT_NEAR(At(image, 270, 480).r, 128, 8);
    EXPECT_LT(At(image, 160, 480).r, 10);

    // Commands are matched by mesh address, which works as long as the geometry is not rebuilt
    // between the two counts.
    auto* mesh = quad->canvasRenderer().mesh.get();
    auto countPasses = [&] {
        return std::count_if(app->render().lastFrame().ui.commands.begin(),
                             app->render().lastFrame().ui.commands.end(),
                             [&](const UiCommand& c) { return c.mesh == mesh; });
    };
    EXPECT_EQ(countPasses(), 1);
    // A second material in slot 1 adds a second pass over the same mesh, so the count goes from 1
    // to 2 once another frame has been collected.
    quad->canvasRenderer().SetMaterial(std::make_shared<Material>(ShaderKind::Unlit), 1);
    Shot();
    EXPECT_EQ(countPasses(), 2);
}

TEST_F(CanvasPainterTest, AMaskClipsAMeshGraphicUnlessItIsNotMaskable) {
    SceneObject* masked = Node("mask", nullptr, {0, 0}, {100, 100});
    Add<RectMask2D>(masked);
    auto* quad = Add<QuadGraphic>(Node("quad", &masked->transform(), {0, 0}, {400, 400}));
    quad->size = {400, 400};
    quad->SetColor(Color(1, 0, 0, 1));
    ImageBuffer image = Shot();
    EXPECT_GT(At(image, 270, 480).r, 240);
    EXPECT_LT(At(image, 270 + 60, 480).r, 10);  // outside the 50-pixel mask
    // The mask's 50 pixels span x 245 to 295 and the quad's 200 span 170 to 370, so x 330 shows
    // the quad only when it escapes the clip. The flag is written directly and must take effect in
    // the next frame.
    quad->maskable = false;
    image = Shot();
    EXPECT_GT(At(image, 270 + 60, 480).r, 240);
}

TEST_F(CanvasPainterTest, CanvasSubtreesAreLeftToThePainter) {
    // The object holding the Canvas is claimed, but a plain child asked about on its own is not.
    EXPECT_TRUE(app->canvasPainter()->DrawsSubtree(*canvasObject));
    SceneObject* child = Node("child", nullptr, {0, 0}, {10, 10});
    EXPECT_FALSE(app->canvasPainter()->DrawsSubtree(*child));
}

}  // namespace
}  // namespace eng
