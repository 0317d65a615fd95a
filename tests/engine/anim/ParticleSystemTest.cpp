#include "engine/anim/ParticleSystem.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"

namespace {

class ParticleSystemTest : public ::testing::Test {
  protected:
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
    Frames(10);
    EXPECT_EQ(ps->particleCount(), 7);
}

TEST_F(ParticleSystemTest, StopLetsParticlesDieThenStopsPlaying) {
    auto* ps = Make();
    ps->Play();
    Frames(4);
    ps->Stop();
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());
    Frames(25);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleSystemTest, NonLoopingSystemEndsAfterItsDuration) {
    auto* ps = Make();
    ps->loop = false;
    ps->duration = 0.2f;
    ps->bursts = {{0.0f, 5}};
    ps->Play();
    Frames(1);
    EXPECT_GE(ps->particleCount(), 5);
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
    Frames(4);
    std::vector<eng::Particle> p;
    ps->GetParticles(p);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_LT(p[0].velocity.y, -1.5f);
    EXPECT_LT(p[0].position.y, 0.0f);
}

}  // namespace
