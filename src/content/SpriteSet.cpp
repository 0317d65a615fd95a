/*
 * Draws the UI sprites from signed distance functions: a shape gives a pixel's distance to its
 * edge, negative inside, and Paint turns that into coverage blended over earlier layers. One
 * static map ties each resource path to the factory that makes its sprite; listing, direct drawing
 * and registration all read it. RegisterSpriteSet puts the paths into a world's resources, where
 * LoadSprite looks them up, and its loader prefers a baked image to the factory. DrawSprite goes
 * straight to the factory. Small y values are the bottom of a shape.
 */
#include "content/SpriteSet.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "content/BakedImages.h"
#include "content/Palette.h"
#include "engine/core/World.h"
#include "engine/ui/Sprite.h"

namespace runmat::content {

namespace {

using eng::Color;
using eng::Vec2;

// Signed distance to a box whose half size already includes the rounded corners, so r should not
// exceed the smaller half side. For centre (48, 48), half (36, 36) and r 24, the point (84, 48)
// gives q = (24, -12), then 24 + 0 - 24 = 0, exactly on the edge.
float RoundedBox(Vec2 p, Vec2 center, Vec2 half, float r) {
    Vec2 q = glm::abs(p - center) - half + Vec2(r);
    return glm::length(glm::max(q, Vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

float Circle(Vec2 p, Vec2 center, float r) {
    return glm::length(p - center) - r;
}

// Distance to a line with round ends. The projection onto a-b is clamped to 0..1, so points past
// an end measure to that end. The two ends must differ, or the division is zero by zero.
float Segment(Vec2 p, Vec2 a, Vec2 b, float halfWidth) {
    Vec2 pa = p - a, ba = b - a;
    float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - halfWidth;
}

// The largest of the three edge-line distances: inside, all are negative and the nearest edge
// wins. Beyond a corner the result is less than the true distance, which only matters for the soft
// edge at the tips. The corners must be distinct, since each edge is normalised.
float Triangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    // The sign of the winding flips the edge distances, so corners may come in either order. The
    // star relies on this: its outer triangles run clockwise and its inner ones counter-clockwise.
    float orientation = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    float s = orientation > 0.0f ? 1.0f : -1.0f;
    auto edge = [&](Vec2 u, Vec2 v) {
        Vec2 d = glm::normalize(v - u);
        return s * ((p.x - u.x) * d.y - (p.y - u.y) * d.x);
    };
    return std::max({edge(a, b), edge(b, c), edge(c, a)});
}

// Anti-aliased fill with one pixel of soft edge, blended over what is there.
// `shape` gives the signed distance in pixels (negative inside) at a pixel
// centre; a template, so that it inlines into the pixel loop.
template <class ShapeFn>
void Paint(eng::Sprite& s, const ShapeFn& shape, Color c) {
    for (int y = 0; y < s.textureHeight(); ++y) {
        for (int x = 0; x < s.textureWidth(); ++x) {
            // A distance of 0 gives half coverage, -0.5 or less gives full coverage, and 0.5 or
            // more leaves the pixel untouched.
            float cover = std::clamp(0.5f - shape(Vec2(x + 0.5f, y + 0.5f)), 0.0f, 1.0f);
            if (cover > 0.0f) s.BlendPixel(x, y, Color(c.r, c.g, c.b, c.a * cover));
        }
    }
}

// A rounded panel: a darker rim under a lighter face, 9-sliced at the radius.
std::shared_ptr<eng::Sprite> Panel(const std::string& name, Color face, Color rim, float radius,
                                   float rimBottom) {
    // Twice the radius plus 8 leaves a small straight part between the corners. A radius of 24
    // gives a 56 pixel square, and borders of 26 at left and right leave 4 pixels to stretch.
    int size = static_cast<int>(radius * 2 + 8);
    auto s = std::make_shared<eng::Sprite>(size, size, name);
    float b = radius + 2.0f;
    s->SetBorder({b, b + rimBottom, b, b});
    // Card backgrounds by rarity are made at start-up and shown much later.
    s->PaintOnFirstUse([=](eng::Sprite& sprite) {
        // This runs after Panel has returned, which is why the outer lambda captures by value. The
        // inner lambdas may use references because Paint finishes with them before it returns.
        Vec2 c(size * 0.5f);
        // One pixel is kept free on every side so that the soft edge is not cut off by the image.
        Vec2 half(size * 0.5f - 1.0f);
        Paint(
            sprite, [&](Vec2 p) { return RoundedBox(p, c, half, radius); }, rim);
        Paint(
            sprite,
            [&](Vec2 p) {
                // The face is moved up by half of rimBottom and shortened by the same amount at
                // each end, so the rim shows 2 pixels at the top and sides and 2 + rimBottom
                // below. With rimBottom 4 and size 56 the rim covers y 1 to 55 and the face y 7 to
                // 53.
                return RoundedBox(p, c + Vec2(0, rimBottom * 0.5f),
                                  half - Vec2(2, 2 + rimBottom * 0.5f), radius - 2);
            },
            face);
    });
    return s;
}

// Unlike Panel, this paints at once. The callback also receives the size as a float, so that
// shapes can be given as fractions of it.
std::shared_ptr<eng::Sprite> Icon(const std::string& name, int size,
                                  const std::function<void(eng::Sprite&, float)>& draw) {
    auto s = std::make_shared<eng::Sprite>(size, size, name);
    draw(*s, static_cast<float>(size));
    return s;
}

using SpriteFactory = std::function<std::shared_ptr<eng::Sprite>()>;

// The key's last part must equal the name given to the sprite, because the baked route in
// RegisterSpriteSet derives the name from the path. Building the map draws nothing; each call of a
// factory makes a new sprite.
const std::map<std::string, SpriteFactory>& SpriteFactories() {
    namespace pal = palette;
    static const std::map<std::string, SpriteFactory> factories = {
        {"Sprites/Panel", [] { return Panel("Panel", pal::PanelCream, pal::PanelEdge, 24, 4); }},
        {"Sprites/PanelDark",
         [] { return Panel("PanelDark", pal::Hex(0x4A3D5C), pal::Ink, 24, 4); }},
        {"Sprites/ButtonPrimary",
         [] { return Panel("ButtonPrimary", pal::Primary, pal::PrimaryDark, 20, 6); }},
        {"Sprites/ButtonSecondary",
         [] { return Panel("ButtonSecondary", pal::Secondary, pal::SecondaryDark, 20, 6); }},
        {"Sprites/ButtonDanger",
         [] { return Panel("ButtonDanger", pal::Danger, pal::DangerDark, 20, 6); }},
        {"Sprites/ButtonDisabled",
         [] { return Panel("ButtonDisabled", pal::Disabled, pal::InkSoft, 20, 6); }},
        {"Sprites/ButtonRound",
         [] {
             return Icon("ButtonRound", 96, [](eng::Sprite& s, float n) {
                 Paint(
                     s, [n](Vec2 p) { return Circle(p, Vec2(n * 0.5f), n * 0.5f - 1); },
                     pal::DangerDark);
                 // The smaller face sits 3% above the middle, so the rim is thicker below: at 96
                 // pixels about 1 pixel shows at the top and 7 at the bottom.
                 Paint(
                     s, [n](Vec2 p) { return Circle(p, Vec2(n * 0.5f, n * 0.53f), n * 0.5f - 5); },
                     pal::Danger);
             });
         }},
        {"Sprites/Tick",
         [] {
             return Icon("Tick", 96, [](eng::Sprite& s, float n) {
                 Paint(
                     s,
                     [n](Vec2 p) {
                         // Taking the smaller distance joins the two strokes into one shape. They
                         // share an end point, and their round ends fill the corner there.
                         return std::min(
                             Segment(p, {n * 0.2f, n * 0.5f}, {n * 0.42f, n * 0.28f}, n * 0.07f),
                             Segment(p, {n * 0.42f, n * 0.28f}, {n * 0.8f, n * 0.72f}, n * 0.07f));
                     },
                     pal::Primary);
             });
         }},
        {"Sprites/Cross",
         [] {
             return Icon("Cross", 96, [](eng::Sprite& s, float n) {
                 Paint(
                     s,
                     [n](Vec2 p) {
                         // Both diagonals are merged before painting, so the crossing is blended
                         // once.
                         return std::min(
                             Segment(p, {n * 0.25f, n * 0.25f}, {n * 0.75f, n * 0.75f}, n * 0.07f),
                             Segment(p, {n * 0.25f, n * 0.75f}, {n * 0.75f, n * 0.25f}, n * 0.07f));
                     },
                     pal::White);
             });
         }},
        {"Sprites/Lock",
         [] {
             return Icon("Lock", 96, [](eng::Sprite& s, float n) {
                 // Shackle: a ring cut off below its centre.
                 Paint(
                     s,
                     [n](Vec2 p) {
                         float ring =
                             std::abs(Circle(p, {n * 0.5f, n * 0.6f}, n * 0.2f)) - n * 0.05f;
                         // The cut at 0.55 of the height lies under the body, whose top is at 0.35
                         // + 0.22 = 0.57, so the body must be painted after the shackle to hide
                         // the cut ends.
                         return p.y < n * 0.55f ? std::max(ring, n * 0.55f - p.y) : ring;
                     },
                     pal::Lock);
                 Paint(
                     s,
                     [n](Vec2 p) {
                         return RoundedBox(p, {n * 0.5f, n * 0.35f}, {n * 0.3f, n * 0.22f},
                                           n * 0.06f);
                     },
                     pal::Gold);
                 Paint(
                     s,
                     [n](Vec2 p) {
                         return Circle(p, {n * 0.5f, n * 0.37f}, n * 0.06f);
                     },
                     pal::GoldDark);
             });
         }},
        {"Sprites/Star",
         [] {
             // A gold five-pointed star on a dark rim: the player's mark,
             // a shape that reads without its colour.
             return Icon("Star", 96, [](eng::Sprite& s, float n) {
                 const Vec2 c(n * 0.5f, n * 0.52f);
                 // Makes the distance function for one star size. The returned lambda copies the
                 // centre and both radii, since the parameters are gone once this call ends.
                 auto star = [c](float outer, float inner) {
                     return [c, outer, inner](Vec2 p) {
                         float d = 1e9f;
                         for (int i = 0; i < 5; ++i) {
                             // Angles are in radians: the first tip points straight up and the
                             // others follow at steps of 72 degrees. The inner corners lie 36
                             // degrees to either side of a tip, so neighbouring points share them.
                             const float a = 1.5708f + i * 1.25664f;
                             const Vec2 tip = c + outer * Vec2(std::cos(a), std::sin(a));
                             const Vec2 l =
                                 c + inner * Vec2(std::cos(a - 0.6283f), std::sin(a - 0.6283f));
                             const Vec2 r =
                                 c + inner * Vec2(std::cos(a + 0.6283f), std::sin(a + 0.6283f));
                             // The inner pieces overlap by a pixel so no seam shows.
                             d = std::min({d, Triangle(p, tip, l, r), Triangle(p, c, l, r) - 1.0f});
                         }
                         return d;
                     };
                 };
                 // The dark star goes first and the smaller gold one over it; the difference in
                 // radius, 46.08 against 36.48 pixels, is what remains as the rim.
                 Paint(s, star(n * 0.48f, n * 0.22f), pal::Ink);
                 Paint(s, star(n * 0.38f, n * 0.165f), pal::Gold);
             });
         }},
        {"Sprites/Shadow",
         [] {
             // A soft dark rounded blur, 9-sliced: drawn under panels.
             auto s = std::make_shared<eng::Sprite>(96, 96, "Shadow");
             const Vec2 c(48.0f), half(36.0f);
             for (int y = 0; y < 96; ++y)
                 for (int x = 0; x < 96; ++x) {
                     // The box edge lies 12 pixels inside the image, which leaves room for the
                     // fade below to reach zero before the border.
                     const float d = RoundedBox(Vec2(x + 0.5f, y + 0.5f), c, half, 24.0f);
                     // The fade is 12 pixels wide, from 6 outside the edge to 6 inside. On the
                     // edge itself a is 0.5, and squaring it gives an alpha of 0.25, so the outer
                     // part fades more gently.
                     const float a = std::clamp(0.5f - d / 12.0f, 0.0f, 1.0f);
                     s->BlendPixel(x, y, Color(0.0f, 0.0f, 0.0f, a * a));
                 }
             // Borders of 46 leave 4 of the 96 pixels to stretch, which keeps the whole fade and
             // the round corners in the fixed parts.
             s->SetBorder({46.0f, 46.0f, 46.0f, 46.0f});
             return s;
         }},
        {"Sprites/Coin",
         [] {
             return Icon("Coin", 96, [](eng::Sprite& s, float n) {
                 Paint(
                     s, [n](Vec2 p) { return Circle(p, Vec2(n * 0.5f), n * 0.46f); },
                     pal::GoldDark);
                 Paint(
                     s,
                     [n](Vec2 p) {
                         return Circle(p, {n * 0.5f, n * 0.52f}, n * 0.4f);
                     },
                     pal::Gold);
                 Paint(
                     s,
                     [n](Vec2 p) {
                         // An engraved ring around the face's own centre, built as in the lock's
                         // shackle.
                         return std::abs(Circle(p, {n * 0.5f, n * 0.52f}, n * 0.28f)) - n * 0.03f;
                     },
                     pal::GoldDark);
             });
         }},
        {"Sprites/Video",
         [] {
             return Icon("Video", 96, [](eng::Sprite& s, float n) {
                 Paint(
                     s,
                     [n](Vec2 p) {
                         return RoundedBox(p, Vec2(n * 0.5f), {n * 0.42f, n * 0.3f}, n * 0.1f);
                     },
                     pal::Video);
                 Paint(
                     s,
                     [n](Vec2 p) {
                         return Triangle(p, {n * 0.4f, n * 0.33f}, {n * 0.4f, n * 0.67f},
                                         {n * 0.68f, n * 0.5f});
                     },
                     pal::White);
             });
         }},
        {"Sprites/ArrowLeft",
         [] {
             return Icon("ArrowLeft", 96, [](eng::Sprite& s, float n) {
                 Paint(
                     s,
                     [n](Vec2 p) {
                         return Triangle(p, {n * 0.15f, n * 0.5f}, {n * 0.55f, n * 0.85f},
                                         {n * 0.55f, n * 0.15f});
                     },
                     pal::White);
                 Paint(
                     s,
                     [n](Vec2 p) {
                         // The shaft runs from 0.45 to 0.85 of the width and the head's base is at
                         // 0.55, so the two overlap and no gap shows between them.
                         return RoundedBox(p, {n * 0.65f, n * 0.5f}, {n * 0.2f, n * 0.12f}, 2);
                     },
                     pal::White);
             });
         }},
        {"Sprites/ArrowRight",
         [] {
             return Icon("ArrowRight", 96, [](eng::Sprite& s, float n) {
                 Paint(
                     s,
                     [n](Vec2 p) {
                         return Triangle(p, {n * 0.85f, n * 0.5f}, {n * 0.45f, n * 0.15f},
                                         {n * 0.45f, n * 0.85f});
                     },
                     pal::White);
                 Paint(
                     s,
                     [n](Vec2 p) {
                         // The mirror image of the left arrow: shaft from 0.15 to 0.55, head's
                         // base at 0.45. Change both arrows together to keep them a pair.
                         return RoundedBox(p, {n * 0.35f, n * 0.5f}, {n * 0.2f, n * 0.12f}, 2);
                     },
                     pal::White);
             });
         }},
    };
    return factories;
}

}  // namespace

// Built once from the factory map, so the list cannot drift from what is registered. The order is
// the map's, sorted by path.
const std::vector<std::string>& SpritePaths() {
    static const std::vector<std::string> paths = [] {
        std::vector<std::string> out;
        for (const auto& [path, f] : SpriteFactories())
            out.push_back(path);
        return out;
    }();
    return paths;
}

std::shared_ptr<eng::Sprite> LoadSprite(eng::World& world, const std::string& path) {
    return world.resources().Load<eng::Sprite>(path);
}

// The rim is the face at 72% brightness with the same alpha, so a channel of 0.5 becomes 0.36.
// Each call makes a new sprite outside the factory map, so the caller should keep the result for
// reuse.
std::shared_ptr<eng::Sprite> PanelSprite(const std::string& name, eng::Color face) {
    const eng::Color rim(face.r * 0.72f, face.g * 0.72f, face.b * 0.72f, face.a);
    return Panel(name, face, rim, 24, 6);
}

// Never reads a baked image and does not touch a world's resources. Two calls with one path give
// two separate sprites.
std::shared_ptr<eng::Sprite> DrawSprite(const std::string& path) {
    const auto& factories = SpriteFactories();
    const auto it = factories.find(path);
    return it == factories.end() ? nullptr : it->second();
}

// Only stores loaders, which copy the path and factory they need; nothing is read or drawn here.
void RegisterSpriteSet(eng::World& world) {
    for (const auto& entry : SpriteFactories()) {
        // Plain names: the web compiler (clang 14) cannot capture structured bindings.
        const std::string& path = entry.first;
        const SpriteFactory& factory = entry.second;
        world.resources().RegisterFactory<eng::Sprite>(
            path, [path, factory]() -> std::shared_ptr<eng::Sprite> {
                // No baked image is a normal case, not an error: the factory then draws the same
                // path.
                auto image = BakedImages::Read(path);
                if (!image) return factory();
                // The sprite's name is its path's last part, as drawn.
                auto sprite = std::make_shared<eng::Sprite>(image->width, image->height,
                                                            path.substr(path.rfind('/') + 1));
                sprite->SetPixels(std::move(image->rgba));
                // The border has to come from the baked image, because the factory that would have
                // set it does not run on this route.
                sprite->SetBorder(image->border);
                return sprite;
            });
    }
}

}  // namespace runmat::content
