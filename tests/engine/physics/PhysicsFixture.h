/*
 * Gives every test its own World, because gtest constructs a new fixture object for each one. A
 * test builds its scene with the helpers, adjusts the returned objects and then calls Steps, or
 * queries physics directly. The raw pointers returned become invalid once the object is destroyed
 * through the world.
 */
#pragma once
// Small scene builders for the physics tests: a ground box, dynamic boxes,
// trigger boxes, all in a fresh World stepped by whole fixed steps.

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace eng::test {

class PhysicsFixture : public ::testing::Test {
  protected:
    World world;
    // Initialised from world, so it must stay declared after it.
    PhysicsWorld& physics = PhysicsWorld::Of(world);

    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            world.Step(world.time().fixedDeltaTime);
    }
    // The default box is one unit thick and centred at -0.5, which puts its top at y = 0. Without
    // a Rigidbody it does not move.
    SceneObject* Ground(Vec3 size = Vec3(40, 1, 40), Vec3 at = Vec3(0, -0.5f, 0)) {
        SceneObject* o = world.CreateObject("Ground");
        o->transform().SetPosition(at);
        World::BuildScope scope(world);
        o->AddComponent<BoxCollider>()->size = size;
        return o;
    }
    Rigidbody* Box(Vec3 at, float mass = 1.0f, Vec3 size = Vec3(1.0f), const char* name = "Box") {
        SceneObject* o = world.CreateObject(name);
        o->transform().SetPosition(at);
        Rigidbody* rb = nullptr;
        {
            // Body and sized collider are added within one scope, which closes before the mass is
            // set.
            World::BuildScope scope(world);
            rb = o->AddComponent<Rigidbody>();
            o->AddComponent<BoxCollider>()->size = size;
        }
        rb->SetMass(mass);
        return rb;
    }
    BoxCollider* TriggerBox(Vec3 at, Vec3 size, const char* name = "Trigger") {
        SceneObject* o = world.CreateObject(name);
        o->transform().SetPosition(at);
        BoxCollider* box = nullptr;
        {
            World::BuildScope scope(world);
            box = o->AddComponent<BoxCollider>();
            // The size is the full edge length, not the half extent, and is set with the trigger
            // flag before the scope closes.
            box->size = size;
            box->isTrigger = true;
        }
        return box;
    }
};

}  // namespace eng::test
