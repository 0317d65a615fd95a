/*
 * Paints the belt skins as pure functions of a uv in the unit square and registers them with the
 * World's resources as factories. A request under "Tracks/" runs LoadTrackSkin, which takes baked
 * pixels when it can and otherwise calls DrawTrackSkin; that looks the painter up in kSkins and
 * runs it once per texel. The painters share hash, noise and band helpers and keep no state, so a
 * skin comes out the same each time. Tiling comes from whole-number stripe frequencies and from
 * noise lattices that wrap at their period.
 */
#include "content/TrackTextures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "content/BakedImages.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/render/Texture.h"

namespace runmat::content {

namespace {

using eng::Color;
using eng::Vec2;
using eng::Vec3;

using eng::Mathf;

// Unsigned products wrap by definition, so their overflow is well defined. The shifts bring high
// bits down, which matters because Hash01 keeps just the low 24.
std::uint32_t Hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
    std::uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}

// A float holds each integer up to 0xFFFFFF exactly, hence the 24 bits. The result runs from 0 to
// 1, both ends included.
float Hash01(int x, int y, std::uint32_t seed) {
    return static_cast<float>(
               Hash(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), seed) &
               0xFFFFFFu) /
           static_cast<float>(0xFFFFFF);
}

// The % operator keeps the sign of i: -1 with period 8 gives -1, which is lifted to 7. The period
// must be positive.
int Wrap(int i, int period) {
    const int r = i % period;
    return r < 0 ? r + period : r;
}

// Value noise that repeats every `period` cells over the unit square.
float TileNoise(Vec2 uv, int period, std::uint32_t seed) {
    const Vec2 p = uv * static_cast<float>(period);
    const int x0 = static_cast<int>(std::floor(p.x));
    const int y0 = static_cast<int>(std::floor(p.y));
    const Vec2 f = p - Vec2(x0, y0);
    // This cubic has zero slope at 0 and 1, so neighbouring cells join without a crease.
    const Vec2 s = f * f * (3.0f - 2.0f * f);
    // Corners are wrapped before hashing: with period 4, the corner at x = 4 reads the value of x
    // = 0, so the right edge meets the left.
    auto at = [&](int x, int y) { return Hash01(Wrap(x, period), Wrap(y, period), seed); };
    const float a = glm::mix(at(x0, y0), at(x0 + 1, y0), s.x);
    const float b = glm::mix(at(x0, y0 + 1), at(x0 + 1, y0 + 1), s.x);
    return glm::mix(a, b, s.y);
}

// Each octave doubles the period and halves the weight: period 4 with 4 octaves samples 4, 8, 16
// and 32 cells, all of which still tile. Dividing by the weight sum (0.9375 here) brings the
// result back to 0..1, so octaves must be at least 1.
float Fbm(Vec2 uv, int period, std::uint32_t seed, int octaves = 4) {
    float sum = 0.0f, weight = 0.5f, total = 0.0f;
    for (int i = 0; i < octaves; ++i) {
        sum += TileNoise(uv, period << i, seed + i) * weight;
        total += weight;
        weight *= 0.5f;
    }
    return sum / total;
}

// Distances to the nearest and second-nearest feature point of a tiling
// grid of `cells` x `cells` jittered points.
Vec2 Worley(Vec2 uv, int cells, std::uint32_t seed) {
    const Vec2 p = uv * static_cast<float>(cells);
    const int cx = static_cast<int>(std::floor(p.x));
    const int cy = static_cast<int>(std::floor(p.y));
    // Larger than any distance inside the 3x3 block of cells searched below, so real distances
    // replace both.
    float f1 = 9.0f, f2 = 9.0f;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const int x = cx + dx, y = cy + dy;
            const int wx = Wrap(x, cells), wy = Wrap(y, cells);
            // The hash takes the wrapped cell but the position keeps the unwrapped one, so a point
            // across the seam lies at its true distance from p. Jitter stays within 0.15..0.85 of
            // the cell.
            const Vec2 feature(x + 0.15f + 0.7f * Hash01(wx, wy, seed),
                               y + 0.15f + 0.7f * Hash01(wx, wy, seed + 7));
            const float d = glm::length(p - feature);
            if (d < f1) {
                f2 = f1;
                f1 = d;
            } else if (d < f2) {
                f2 = d;
            }
        }
    }
    return Vec2(f1, f2);
}

// GLSL's smoothstep: 0 below e0, 1 above e1, a smooth ramp between.
float Smooth(float e0, float e1, float x) {
    // The edges must differ, or this divides by zero.
    const float t = eng::Mathf::Clamp01((x - e0) / (e1 - e0));
    return t * t * (3.0f - 2.0f * t);
}

float Frac(float x) {
    return x - std::floor(x);
}

// 1 inside a band of half-width w around 0 of a periodic coordinate, soft
// over `soft`.
float Band(float phase, float w, float soft) {
    // Distance to the nearest whole number, 0 to 0.5: a phase of 0.9 gives 0.1, just as 0.1 does.
    const float d = std::abs(Frac(phase + 0.5f) - 0.5f);
    return 1.0f - Smooth(w, w + soft, d);
}

Color Rgb(float r, float g, float b) {
    return Color(r, g, b, 1.0f);
}
// The clamp lets callers pass weights outside 0..1; Desert and Space rely on it.
Color Mix(Color a, Color b, float t) {
    return glm::mix(a, b, eng::Mathf::Clamp01(t));
}

// Yellow and black hazard chevrons along both edges of the belt.
Color HazardEdges(Color base, Vec2 uv, float width) {
    const float edge = std::min(uv.x, 1.0f - uv.x);
    if (edge > width) return base;
    // Both factors are whole, so the stripes meet at the seams; the u term slants them.
    const bool yellow = Frac((uv.y * 16.0f) + uv.x * 4.0f) < 0.5f;
    const Color stripe = yellow ? Rgb(0.95f, 0.76f, 0.1f) : Rgb(0.08f, 0.08f, 0.08f);
    // The innermost 0.006 of the margin fades to near black, which outlines the stripes against
    // the belt.
    const float rim = Smooth(width - 0.006f, width, edge);
    return Mix(stripe, Rgb(0.05f, 0.05f, 0.05f), rim);
}

Color Classic(Vec2 uv) {
    const float grain = Fbm(uv, 32, 11, 3);
    Color c = Rgb(0.2f, 0.21f, 0.23f) * (0.85f + 0.3f * grain);
    // Raised ribs across the belt: lit top edge, shaded lower edge.
    const float phase = Frac(uv.y * 16.0f);
    // The rib fills phases 0 to 0.26 of each of 16 periods; the highlight is centred on its
    // falling edge at 0.24 and the shade just past it at 0.3.
    const float rib = Smooth(0.0f, 0.04f, phase) * (1.0f - Smooth(0.22f, 0.26f, phase));
    const float highlight = Band(uv.y * 16.0f - 0.24f, 0.015f, 0.02f);
    const float shade = Band(uv.y * 16.0f - 0.3f, 0.03f, 0.03f);
    c = Mix(c, Rgb(0.33f, 0.34f, 0.37f), rib);
    c = Mix(c, Rgb(0.5f, 0.52f, 0.55f), highlight * 0.7f);
    c = Mix(c, Rgb(0.08f, 0.08f, 0.09f), shade * 0.8f);
    // Scaling the colour by the grain also scaled its alpha, so opacity is restored.
    c.a = 1.0f;
    return HazardEdges(c, uv, 0.05f);
}

Color Desert(Vec2 uv) {
    const float warp = Fbm(uv, 4, 21, 3);
    // Ten whole waves along v. The warp bends them by up to two periods and itself tiles, so the
    // ripples still meet at the seam.
    const float ripple = 0.5f + 0.5f * std::sin(Mathf::TAU * (10.0f * uv.y + 2.0f * warp));
    Color c = Mix(Rgb(0.78f, 0.6f, 0.36f), Rgb(0.93f, 0.8f, 0.56f), ripple);
    // One hash per cell of a 256 x 256 grid, which is one texel at the default size and a 2x2
    // block at 512. About 7% of the cells get darkened.
    const float grains = Hash01(static_cast<int>(uv.x * 256), static_cast<int>(uv.y * 256), 23);
    if (grains > 0.93f) c *= 0.82f;
    // Noise below 0.5 gives a negative weight, which Mix clamps to 0, so the brown shows just in
    // patches.
    c = Mix(c, Rgb(0.62f, 0.42f, 0.24f), (Fbm(uv, 8, 25) - 0.5f) * 0.8f);
    c.a = 1.0f;
    return HazardEdges(c, uv, 0.04f);
}

// The chevron phase is 1.5 at both u = 0 and u = 1 when v is 0, and v adds 6 whole periods, so the
// tread tiles both ways.
Color Snow(Vec2 uv) {
    Color c = Mix(Rgb(0.83f, 0.89f, 0.97f), Rgb(0.97f, 0.98f, 1.0f), Fbm(uv, 8, 31));
    // Chevron tread pointing along the belt.
    const float chevron = Band(6.0f * uv.y + 3.0f * std::abs(uv.x - 0.5f), 0.08f, 0.03f);
    c = Mix(c, Rgb(0.52f, 0.66f, 0.86f), chevron * 0.75f);
    const float sparkle = Hash01(static_cast<int>(uv.x * 256), static_cast<int>(uv.y * 256), 37);
    if (sparkle > 0.985f) c = Rgb(1.0f, 1.0f, 1.0f);
    return HazardEdges(c, uv, 0.035f);
}

Color Jungle(Vec2 uv) {
    const int plank = static_cast<int>(std::floor(uv.y * 8.0f));
    const float tone = Hash01(plank & 7, 0, 41);
    // Squeezing v to a quarter stretches the grain along the belt, and the plank offset gives each
    // board another slice of noise. The grain therefore jumps at board edges, where the dark gap
    // drawn below covers the break.
    const float grain = Fbm(Vec2(uv.x, uv.y * 0.25f + plank * 0.125f), 4, 43, 4);
    const float streak = 0.5f + 0.5f * std::sin(Mathf::TAU * (3.0f * uv.x + 6.0f * grain));
    Color wood =
        Mix(Rgb(0.38f, 0.25f, 0.13f), Rgb(0.55f, 0.38f, 0.2f), tone * 0.6f + streak * 0.4f);
    const float moss = Smooth(0.55f, 0.75f, Fbm(uv, 6, 47));
    wood = Mix(wood, Rgb(0.22f, 0.45f, 0.16f), moss * 0.85f);
    const float gap = Band(uv.y * 8.0f, 0.03f, 0.02f);
    wood = Mix(wood, Rgb(0.06f, 0.12f, 0.04f), gap);
    wood.a = 1.0f;
    return wood;
}

Color Neon(Vec2 uv) {
    Color c = Rgb(0.03f, 0.02f, 0.07f);
    auto glow = [](float phase) {
        const float d = std::abs(Frac(phase + 0.5f) - 0.5f);
        // A narrow core plus a wide, weaker halo; on the line itself they add up to 1.3.
        return std::exp(-d * 60.0f) + 0.6f * std::exp(-d * 12.0f) * 0.5f;
    };
    const float across = glow(uv.y * 8.0f);
    const float along = glow(uv.x * 6.0f);
    c += Rgb(0.0f, 0.85f, 1.0f) * across * 0.9f;
    c += Rgb(1.0f, 0.1f, 0.8f) * along * 0.8f;
    // Bright nodes where the lines cross.
    c += Rgb(1.0f, 1.0f, 1.0f) * across * along * 0.6f;
    // The added light can exceed 1, so each channel is capped before conversion to bytes.
    c = glm::min(c, Color(1.0f));
    c.a = 1.0f;
    return c;
}

Color Candy(Vec2 uv) {
    // A step of 1 in u or v moves the phase by 6 whole periods, so the diagonals tile. Half-width
    // 0.25 makes stripe and ground about equally wide.
    const float stripe = Band((uv.x + uv.y) * 6.0f, 0.25f, 0.02f);
    Color c = Mix(Rgb(1.0f, 0.95f, 0.88f), Rgb(0.97f, 0.45f, 0.62f), stripe);
    // Sprinkles: short rods in a few sweet colours.
    const int cx = static_cast<int>(uv.x * 24), cy = static_cast<int>(uv.y * 24);
    // About 45% of the 24 x 24 cells hold a sprinkle.
    if (Hash01(cx, cy, 53) > 0.55f) {
        const Vec2 centre((cx + 0.5f) / 24.0f, (cy + 0.5f) / 24.0f);
        const float angle = Hash01(cx, cy, 59) * Mathf::TAU;
        const Vec2 axis(std::cos(angle), std::sin(angle));
        const Vec2 d = uv - centre;
        const float along = std::abs(glm::dot(d, axis));
        const float across = std::abs(glm::dot(d, Vec2(-axis.y, axis.x)));
        // A rod reaches about 0.0125 from its centre and a cell 0.0208, so no rod crosses its cell
        // at any angle and testing the texel's own cell is enough.
        if (along < 0.012f && across < 0.0035f) {
            const Color palette[] = {Rgb(0.3f, 0.7f, 1.0f), Rgb(1.0f, 0.85f, 0.2f),
                                     Rgb(0.45f, 0.85f, 0.4f), Rgb(0.65f, 0.35f, 0.9f)};
            c = palette[Hash(cx, cy, 61) % 4];
        }
    }
    return c;
}

Color Lava(Vec2 uv) {
    const Vec2 f = Worley(uv, 7, 71);
    // The two distances are equal on the border between cells, so a small difference marks a
    // crack: full below 0.02, gone above 0.12.
    const float crack = 1.0f - Smooth(0.02f, 0.12f, f.y - f.x);
    const float rock = Fbm(uv, 8, 73);
    Color c = Mix(Rgb(0.08f, 0.06f, 0.06f), Rgb(0.22f, 0.16f, 0.14f), rock);
    // Squaring keeps yellow to the core: at crack 0.5 the colour is just a quarter of the way from
    // red.
    const Color hot = Mix(Rgb(0.95f, 0.25f, 0.02f), Rgb(1.0f, 0.85f, 0.25f), crack * crack);
    c = Mix(c, hot, crack);
    // A dull glow seeps into the rock next to the cracks.
    c += Rgb(0.35f, 0.06f, 0.0f) * std::exp(-(f.y - f.x) * 8.0f) * 0.5f;
    c = glm::min(c, Color(1.0f));
    c.a = 1.0f;
    return c;
}

Color Space(Vec2 uv) {
    const float cloud = Fbm(uv, 4, 81, 5);
    // A constant shift keeps the tiling because the lattice wraps, and it separates the two cloud
    // layers.
    const float cloud2 = Fbm(uv + Vec2(0.37f, 0.61f), 4, 83, 5);
    Color c = Rgb(0.02f, 0.03f, 0.1f);
    c = Mix(c, Rgb(0.35f, 0.12f, 0.5f), Smooth(0.45f, 0.8f, cloud));
    c = Mix(c, Rgb(0.05f, 0.45f, 0.55f), Smooth(0.55f, 0.85f, cloud2) * 0.7f);
    const float star = Hash01(static_cast<int>(uv.x * 256), static_cast<int>(uv.y * 256), 87);
    // Weights run from 0.4 to 1.4 and clamp at 1, so the stars differ in brightness.
    if (star > 0.992f) c = Mix(c, Rgb(1.0f, 1.0f, 0.95f), (star - 0.992f) / 0.008f + 0.4f);
    // Faint hull panel seams keep the surface reading as a belt.
    const float seam =
        std::max(Band(uv.y * 4.0f, 0.004f, 0.004f), Band(uv.x * 4.0f, 0.004f, 0.004f));
    c = Mix(c, Rgb(0.25f, 0.3f, 0.45f), seam * 0.6f);
    return HazardEdges(c, uv, 0.03f);
}

struct Skin {
    const char* name;
    Color (*shade)(Vec2);
};

// Both the baked and the drawn path end here, so the two sample alike. Repeat lets the scrolled v
// run past 1.
void SetSkinSampling(eng::Texture& texture) {
    texture.wrapMode = eng::TextureWrapMode::Repeat;
    texture.filterMode = eng::FilterMode::Trilinear;
}

// The baked skin when the build left a good one, else the drawn one.
std::shared_ptr<eng::Texture> LoadTrackSkin(const std::string& name) {
    const std::string path = "Tracks/" + name;
    auto image = BakedImages::Read(path);
    if (!image) return DrawTrackSkin(name);
    auto texture = std::make_shared<eng::Texture>(image->width, image->height, path);
    texture->SetPixels(std::move(image->rgba));
    SetSkinSampling(*texture);
    return texture;
}

// The names are the exact, case-sensitive keys for lookup and resource paths, and their order is
// that of TrackSkinNames. A new painter needs an entry here to be registered.
constexpr Skin kSkins[] = {
    {"Classic", Classic}, {"Desert", Desert}, {"Snow", Snow}, {"Jungle", Jungle},
    {"Neon", Neon},       {"Candy", Candy},   {"Lava", Lava}, {"Space", Space},
};

}  // namespace

// Built once on the first call; the returned reference stays valid for the rest of the program.
const std::vector<std::string>& TrackSkinNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const Skin& s : kSkins)
            out.emplace_back(s.name);
        return out;
    }();
    return names;
}

std::shared_ptr<eng::Texture> DrawTrackSkin(const std::string& name, int size) {
    const auto* skin = std::find_if(std::begin(kSkins), std::end(kSkins),
                                    [&](const Skin& s) { return name == s.name; });
    if (skin == std::end(kSkins)) return nullptr;
    auto texture = std::make_shared<eng::Texture>(size, size, "Tracks/" + name);
    auto& pixels = texture->mutablePixels();
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Samples texel centres: at size 256, u runs from 0.5/256 to 255.5/256 and never
            // reaches 0 or 1, so the painters' cell indices stay in range.
            const Vec2 uv((x + 0.5f) / size, (y + 0.5f) / size);
            const eng::Rgba8 c = eng::Rgba8::FromColor(skin->shade(uv));
            // Four bytes per texel, row by row: x = 3, y = 2 at size 256 starts at (512 + 3) * 4 =
            // 2060. Widening y first keeps the product out of int.
            const std::size_t i = (static_cast<std::size_t>(y) * size + x) * 4;
            pixels[i] = c.r;
            pixels[i + 1] = c.g;
            pixels[i + 2] = c.b;
            pixels[i + 3] = 255;
        }
    }
    texture->Apply();
    SetSkinSampling(*texture);
    return texture;
}

void RegisterTrackTextures(eng::World& world) {
    for (const Skin& skin : kSkins) {
        // The factory holds its own copy of the name, as it can run after this loop has ended.
        const std::string name = skin.name;
        world.resources().RegisterFactory<eng::Texture>("Tracks/" + name,
                                                        [name] { return LoadTrackSkin(name); });
    }
}

}  // namespace runmat::content
