/*
 * Tests particle simulation first and then the billboards made from it. Make builds a seeded
 * emitter that does not start by itself, and each Frames step is 0.05 s, so expected counts and
 * speeds can be worked out by hand. The renderer fixture extends the first one with a camera, a
 * null renderer and three particles placed by hand, and reads the billboards of the frame's first
 * pass. Tests that need exact particles set the emission rate to zero and add their own.
 */
#include "engine/anim/ParticleSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/anim/ParticleSystemRenderer.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

namespace {

class ParticleSystemTest : public ::testing::Test {
  protected:
    // Tests adjust the returned system before calling Play. With playOnAwake off nothing is
    // emitted until then, and the fixed seed makes two systems from here produce the same
    // particles.
    eng::ParticleSystem* Make() {
        eng::World::BuildScope scope(world);
        auto* o = world.CreateObject("Sparks");
        auto* ps = o->AddComponent<eng::ParticleSystem>();
        ps->playOnAwake = false;
        ps->useAutoRandomSeed = false;
        ps->randomSeed = 42;
        ps->rateOverTime = 50.0f;
        ps->startLifetime = {0.5f, 1.0f};
        ps->startSpeed = {1.0f, 2.0f};
        return ps;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Step(0.05);
    }
    eng::World world;
};

TEST_F(ParticleSystemTest, EmitsAtItsRateAndReplaysFromAFixedSeed) {
    auto* a = Make();
    auto* b = Make();
    a->Play();
    b->Play();
    Frames(10);  // 0.5 s at 50 per second
    // The shortest life is 0.5 s, so nearly all of the 25 emitted are still alive; the margin of
    // one allows for a particle at either boundary.
    EXPECT_NEAR(a->particleCount(), 25, 1);
    std::vector<eng::Particle> pa, pb;
    a->GetParticles(pa);
    b->GetParticles(pb);
    ASSERT_EQ(pa.size(), pb.size());
    for (std::size_t i = 0; i < pa.size(); ++i) {
        EXPECT_EQ(pa[i].position, pb[i].position);
        EXPECT_GE(pa[i].startLifetime, 0.5f);
        EXPECT_LE(pa[i].startLifetime, 1.0f);
    }
}

TEST_F(ParticleSystemTest, NeverHoldsMoreThanMaxParticles) {
    auto* ps = Make();
    ps->maxParticles = 7;
    ps->Play();
    // Half a second at this rate would emit about 25 particles, well over the limit of 7.
    Frames(10);
    EXPECT_EQ(ps->particleCount(), 7);
}

TEST_F(ParticleSystemTest, StopLetsParticlesDieThenStopsPlaying) {
    auto* ps = Make();
    ps->Play();
    Frames(4);
    ps->Stop();
    // Emission ends at once, but the system still counts as playing while particles remain.
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());
    // 25 steps are 1.25 s, longer than the longest life of 1 s.
    Frames(25);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleSystemTest, NonLoopingSystemEndsAfterItsDuration) {
    auto* ps = Make();
    ps->loop = false;
    ps->duration = 0.2f;
    // A burst of five at time zero, on top of the steady rate, which is why the count is checked
    // as at least 5.
    ps->bursts = {{0.0f, 5}};
    ps->Play();
    Frames(1);
    EXPECT_GE(ps->particleCount(), 5);
    // Two seconds cover the 0.2 s duration plus the longest particle life of 1 s.
    Frames(40);
    EXPECT_TRUE(ps->isStopped());
}

TEST_F(ParticleSystemTest, ParticlesAndCustomDataCanBeRewritten) {
    auto* ps = Make();
    ps->rateOverTime = 0.0f;
    ps->Play();
    ps->Emit(3);
    std::vector<eng::Particle> p;
    ps->GetParticles(p);
    p[1].remainingLifetime = 0.0f;  // killed by the caller
    p[0].velocity = eng::Vec3(0.0f);
    ps->SetParticles(p);
    EXPECT_EQ(ps->particleCount(), 2);
    std::vector<eng::Vec4> data{{1, 2, 3, 4}, {5, 6, 7, 8}};
    ps->SetCustomParticleData(data, eng::ParticleSystemCustomData::Custom1);
    std::vector<eng::Vec4> back;
    // The count returned is that of the two live particles, in the order the data was set.
    EXPECT_EQ(ps->GetCustomParticleData(back, eng::ParticleSystemCustomData::Custom1), 2);
    EXPECT_EQ(back[1], eng::Vec4(5, 6, 7, 8));
    Frames(1);
    EXPECT_EQ(ps->GetParticles(p), 2);  // p keeps its length; the count says how many
}

TEST_F(ParticleSystemTest, GravityPullsParticlesDown) {
    auto* ps = Make();
    ps->rateOverTime = 0.0f;
    ps->startSpeed = 0.0f;
    ps->gravityModifier = 1.0f;
    ps->shape = eng::ParticleSystemShapeType::Point;
    ps->Play();
    ps->Emit(1);
    // Four steps are 0.2 s; a pull of 9.81 would give a speed of about -1.96, beyond the -1.5
    // limit.
    Frames(4);
    std::vector<eng::Particle> p;
    ps->GetParticles(p);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_LT(p[0].velocity.y, -1.5f);
    EXPECT_LT(p[0].position.y, 0.0f);
}

TEST_F(ParticleSystemTest, DragSlowsParticlesAndTheirColourAndSizeFollowTheirAge) {
    auto* ps = Make();
    ps->rateOverTime = 0.0f;
    ps->drag = 2.0f;
    // Colour keys run from white through red at half life to transparent red. The result is
    // multiplied by the start colour: at age 0.25 the key colour (1, 0.5, 0.5, 1) times (0.5, 1,
    // 1, 1) gives (0.5, 0.5, 0.5, 1).
    ps->colorOverLifetime = {
        {0.0f, eng::Color(1.0f)}, {0.5f, eng::Color(1, 0, 0, 1)}, {1.0f, eng::Color(1, 0, 0, 0)}};
    // The curve is a factor on the start size: at age 0.25 it is 1.5, so a start size of 2 becomes
    // 3.
    ps->sizeOverLifetime = eng::Curve::Linear(0.0f, 1.0f, 1.0f, 3.0f);
    eng::Particle p;
    p.velocity = eng::Vec3(10, 0, 0);
    p.startLifetime = 1.0f;
    p.remainingLifetime = 1.0f;
    p.startSize = 2.0f;
    p.startColor = eng::Color(0.5f, 1.0f, 1.0f, 1.0f);
    ps->SetParticles({p});
    ps->Play();
    const struct {
        float age;
        eng::Color color;
        float size;
    } cases[] = {
        {0.0f, {0.5f, 1.0f, 1.0f, 1.0f}, 2.0f},
        {0.25f, {0.5f, 0.5f, 0.5f, 1.0f}, 3.0f},
        {0.75f, {0.5f, 0.0f, 0.0f, 0.5f}, 5.0f},
        {1.0f, {0.5f, 0.0f, 0.0f, 0.0f}, 6.0f},
    };
    for (const auto& c : cases) {
        // Age is the used share of the life; with a startLifetime of 1 it is simply one minus what
        // remains.
        p.remainingLifetime = 1.0f - c.age;
        EXPECT_EQ(ps->ColorOf(p), c.color) << "age " << c.age;
        EXPECT_FLOAT_EQ(ps->SizeOf(p), c.size) << "age " << c.age;
    }
    Frames(10);  // half a second at 2 per second: e^-1 of the speed left
    ASSERT_EQ(ps->particleCount(), 1);
    // The tolerance demands true exponential decay, about 3.68. Cutting the speed by a tenth in
    // each of ten steps would give about 3.49 and fail.
    EXPECT_NEAR(ps->particles()[0].velocity.x, 10.0f * std::exp(-1.0f), 0.01f);
}

// The render step's view of a system: its renderer's billboards per camera.
class ParticleSystemRendererTest : public ParticleSystemTest {
  protected:
    void SetUp() override {
        render =
            world.AddSystem<eng::RenderSystem>(world, std::make_unique<eng::NullRenderer>(true));
        eng::SceneObject* cam = world.CreateObject("camera");
        cam->transform().SetPosition({0, 0, -10});
        camera = cam->AddComponent<eng::Camera>();
        ps = Make();
        ps->rateOverTime = 0.0f;
        renderer = ps->gameObject().AddComponent<eng::ParticleSystemRenderer>();
        // Particles sit at z = -2, 0 and 2 with sizes 0.5, 1.5 and 2.5, nearest to the camera
        // first, so the renderer has to reverse them to draw back to front.
        std::vector<eng::Particle> live(3);
        for (int i = 0; i < 3; ++i) {
            live[i].position = eng::Vec3(0, 0, static_cast<float>(i * 2 - 2));
            live[i].velocity = eng::Vec3(4, 0, 0);
            live[i].startLifetime = live[i].remainingLifetime = 1.0f;
            live[i].startSize = 0.5f + static_cast<float>(i);
        }
        ps->SetParticles(live);
        ps->Play();
    }
    // Builds a new frame on each call and returns a reference into it, so read the result before
    // calling again.
    const std::vector<eng::Billboard>& Billboards() {
        const eng::RenderFrame& frame = render->BuildFrame();
        return frame.passes[0].billboards;
    }

    eng::RenderSystem* render = nullptr;
    eng::Camera* camera = nullptr;
    eng::ParticleSystem* ps = nullptr;
    eng::ParticleSystemRenderer* renderer = nullptr;
};

TEST_F(ParticleSystemRendererTest, EachLiveParticleIsABillboardBackToFront) {
    renderer->blend = eng::BillboardBlend::Additive;
    renderer->velocityStretch = 0.5f;
    const auto& billboards = Billboards();
    ASSERT_EQ(billboards.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const eng::Billboard& b = billboards[i];
        // The farthest comes first: z = 2 seen from a camera at z = -10 has depth 12 and the size
        // 2.5 of the last particle set.
        EXPECT_EQ(b.position, eng::Vec3(0, 0, 2.0f - 2.0f * static_cast<float>(i)));
        EXPECT_FLOAT_EQ(b.viewDepth, 12.0f - 2.0f * static_cast<float>(i));
        EXPECT_FLOAT_EQ(b.size, 2.5f - static_cast<float>(i));
        // Velocity 4 times the stretch factor 0.5 is a length of 2, stored as 1 to each side.
        EXPECT_EQ(b.stretch, eng::Vec3(1, 0, 0)) << "a quarter second of travel either way";
        EXPECT_EQ(b.blend, eng::BillboardBlend::Additive);
    }
}

TEST_F(ParticleSystemRendererTest, AHiddenLayerADisabledRendererOrAStoppedSystemDrawsNothing) {
    ASSERT_EQ(Billboards().size(), 3u);
    ps->gameObject().SetLayer(5);
    // Clears bit 5 alone, so the camera still sees the other layers.
    camera->cullingMask = ~(1u << 5);
    EXPECT_TRUE(Billboards().empty());
    // Each cause is undone before the next is tried, so an empty list can be put down to one
    // cause.
    camera->cullingMask = ~0u;
    renderer->SetEnabled(false);
    EXPECT_TRUE(Billboards().empty());
    renderer->SetEnabled(true);
    // Passing true removes the live particles at once; a plain Stop would let them live out their
    // time.
    ps->Stop(true);
    EXPECT_TRUE(Billboards().empty());
}

}  // namespace
