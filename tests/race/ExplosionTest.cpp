/*
 * Checks that a key press sets off an explosion which pushes cars inside its radius and leaves
 * distant cars and other bodies alone. The fixture puts the explosion at the origin, and bodies
 * without gravity are placed around it so that any velocity comes from the push. Input state is
 * static, so it is reset before and after each test.
 */
#include "race/objects/Explosion.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Input.h"
#include "race/context/RaceContext.h"
#include "race/objects/Car.h"

namespace runmat {
namespace {

class ExplosionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::Input::Reset();
        eng::SceneObject* o = world.CreateObject("Explosion");
        eng::World::BuildScope scope(world);
        explosion = o->AddComponent<Explosion>();
        explosion->force = 500.0f;
        explosion->radius = 3.0f;
    }
    void TearDown() override {
        eng::Input::Reset();
        RaceContext::Reset();
    }

    eng::Rigidbody* Body(const std::string& name, eng::Vec3 at, bool isCar) {
        eng::SceneObject* o = world.CreateObject(name);
        o->transform().SetPosition(at);
        eng::World::BuildScope scope(world);
        auto* rb = o->AddComponent<eng::Rigidbody>();
        rb->SetUseGravity(false);
        o->AddComponent<eng::BoxCollider>();
        if (isCar) o->AddComponent<Car>()->rigidBody = rb;
        return rb;
    }

    // The step comes first so that scripts see a press noted by OnKey just before the call.
    // BeginFrame then ends that frame's input, after which a held key no longer counts as newly
    // pressed.
    void Frame() {
        world.Step(1.0 / 60.0);
        eng::Input::BeginFrame();
    }

    eng::World world;
    Explosion* explosion = nullptr;
};

TEST_F(ExplosionTest, TheEKeyPushesTheCarsWithinItsRadiusAwayFromIt) {
    eng::Rigidbody* near = Body("Near", {1.5f, 0, 0}, true);
    eng::Rigidbody* far = Body("Far", {20, 0, 0}, true);
    // The crate is as close as the near car, 1.5 against a radius of 3, so distance cannot be why
    // it stays still.
    eng::Rigidbody* crate = Body("Crate", {-1.5f, 0, 0}, false);
    Frame();
    eng::Input::OnKey(eng::KeyCode::Q, true);
    Frame();
    EXPECT_FLOAT_EQ(glm::length(near->velocity()), 0.0f) << "only E sets it off";

    eng::Input::OnKey(eng::KeyCode::E, true);
    Frame();
    Frame();
    EXPECT_GT(near->velocity().x, 0.1f);
    EXPECT_FLOAT_EQ(glm::length(far->velocity()), 0.0f);
    EXPECT_FLOAT_EQ(glm::length(crate->velocity()), 0.0f) << "only cars are pushed";

    // Held down, the key went down once.
    const float once = near->velocity().x;
    Frame();
    EXPECT_FLOAT_EQ(near->velocity().x, once);
}

}  // namespace
}  // namespace runmat
