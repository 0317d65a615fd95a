/*
 * Builds the loose objects that can be spawned on the belt, from a table of designs that each hold
 * a mass, a standing height and a function that makes the shape. RegisterMiscTemplates puts one
 * template per design into the world's resources; instantiating it runs BuildMisc, which makes the
 * body, lets the design add its collider and coloured parts, lifts both to standing height and
 * wires up the RoundRunmatObject. MiscCollections names the same templates by path, and the race
 * scene loads them while it is being built, so registration has to come first.
 */
#include "content/MiscTemplates.h"

#include <cmath>
#include <functional>
#include <memory>

#include "content/CarTemplates.h"
#include "content/VisualBuild.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Euler.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "race/objects/RoundRunmatObject.h"

namespace runmat::content {

namespace {

using eng::Color;
using eng::Vec3;
using Shape = std::function<void(eng::World&, eng::SceneObject& root, eng::Transform& visual)>;

// Adds one coloured mesh under parent, with at and euler (degrees) in the parent's space. Parts
// carry no collider, so they never change how the object collides.
void Part(eng::World& world, eng::Transform& parent, std::shared_ptr<eng::Mesh> mesh, Color c,
          Vec3 at, Vec3 euler = Vec3(0.0f)) {
    eng::SceneObject* o = world.CreateObject("Part", &parent);
    o->transform().SetLocalPosition(at);
    o->transform().SetLocalRotation(eng::Euler::FromEuler(euler));
    o->AddComponent<eng::MeshFilter>()->mesh = std::move(mesh);
    o->AddComponent<eng::MeshRenderer>()->SetSharedMaterial(Paint(c));
}

// One row of the table. The name is both the root object's name and the end of its template path,
// so renaming a design means changing MiscCollections too; displayName can change freely.
struct MiscDesign {
    const char* name;
    const char* displayName;
    float mass;
    float lift;  // height of the centre above the belt when it stands
    // Adds the collider to root and the parts to visual, both centred on the origin; BuildMisc
    // applies the lift afterwards, so a shape must not add it itself.
    Shape shape;
};

// Each lift is half the standing height, which puts the underside at y = 0: the barrel is 1.2 high
// and lifted 0.6, the tyre 0.6 high and lifted 0.3.
std::vector<MiscDesign> Designs() {
    using eng::MeshBuilder;
    return {
        {"Barrel", "Barrel", 40, 0.6f,
         [](eng::World& w, eng::SceneObject& root, eng::Transform& v) {
             auto* c = root.AddComponent<eng::CapsuleCollider>();
             c->radius = 0.45f;
             c->height = 1.2f;
             Part(w, v, MeshBuilder::Cylinder(0.45f, 1.2f, 20), {0.55f, 0.3f, 0.12f, 1}, {0, 0, 0});
             Part(w, v, MeshBuilder::Cylinder(0.47f, 0.08f, 20), {0.3f, 0.3f, 0.3f, 1},
                  {0, 0.35f, 0});
             Part(w, v, MeshBuilder::Cylinder(0.47f, 0.08f, 20), {0.3f, 0.3f, 0.3f, 1},
                  {0, -0.35f, 0});
         }},
        {"Crate", "Crate", 35, 0.5f,
         [](eng::World& w, eng::SceneObject& root, eng::Transform& v) {
             root.AddComponent<eng::BoxCollider>()->size = {1, 1, 1};
             Part(w, v, MeshBuilder::Box({1, 1, 1}), {0.75f, 0.55f, 0.3f, 1}, {0, 0, 0});
             // The band is 0.02 wider than the crate, so it stands 0.01 proud of the sides instead
             // of sharing their planes.
             Part(w, v, MeshBuilder::Box({1.02f, 0.12f, 1.02f}), {0.5f, 0.35f, 0.18f, 1},
                  {0, 0.3f, 0});
         }},
        {"Duck", "Duck", 20, 0.45f,
         [](eng::World& w, eng::SceneObject& root, eng::Transform& v) {
             auto* c = root.AddComponent<eng::SphereCollider>();
             c->radius = 0.45f;
             Part(w, v, MeshBuilder::Sphere(0.45f), {1.0f, 0.85f, 0.1f, 1}, {0, 0, 0});
             // The head and beak are only visible: the collider is the body's sphere alone.
             Part(w, v, MeshBuilder::Sphere(0.28f), {1.0f, 0.85f, 0.1f, 1}, {0, 0.45f, 0.25f});
             Part(w, v, MeshBuilder::Cone(0.1f, 0.25f), {1.0f, 0.45f, 0.05f, 1}, {0, 0.42f, 0.55f},
                  {90, 0, 0});
         }},
        {"Ball", "Beach Ball", 8, 0.5f,
         [](eng::World& w, eng::SceneObject& root, eng::Transform& v) {
             root.AddComponent<eng::SphereCollider>()->radius = 0.5f;
             Part(w, v, MeshBuilder::Sphere(0.5f), {0.1f, 0.6f, 0.95f, 1}, {0, 0, 0});
             Part(w, v, MeshBuilder::Cylinder(0.505f, 0.2f, 24), {0.95f, 0.2f, 0.2f, 1}, {0, 0, 0});
         }},
        {"Cone", "Traffic Cone", 10, 0.45f,
         [](eng::World& w, eng::SceneObject& root, eng::Transform& v) {
             auto* c = root.AddComponent<eng::MeshCollider>();
             for (int i = 0; i < 8; ++i) {
                 // Steps of 45 degrees in radians, so eight points close the base ring; the apex
                 // follows as the ninth point.
                 const float a = static_cast<float>(i) * 0.785398f;
                 c->points.push_back({0.4f * std::cos(a), -0.45f, 0.4f * std::sin(a)});
             }
             c->points.push_back({0, 0.45f, 0});
             Part(w, v, MeshBuilder::Cone(0.4f, 0.9f), {1.0f, 0.4f, 0.0f, 1}, {0, 0, 0});
             Part(w, v, MeshBuilder::Box({0.9f, 0.06f, 0.9f}), {0.15f, 0.15f, 0.15f, 1},
                  {0, -0.45f, 0});
         }},
        {"Tyre", "Old Tyre", 25, 0.3f,
         [](eng::World& w, eng::SceneObject& root, eng::Transform& v) {
             auto* c = root.AddComponent<eng::BoxCollider>();
             c->size = {1.2f, 0.6f, 1.2f};
             Part(w, v, MeshBuilder::Cylinder(0.6f, 0.6f, 20), {0.1f, 0.1f, 0.1f, 1}, {0, 0, 0});
             Part(w, v, MeshBuilder::Cylinder(0.3f, 0.62f, 16), {0.6f, 0.6f, 0.6f, 1}, {0, 0, 0});
         }},
        {"Watermelon", "Watermelon", 15, 0.4f,
         [](eng::World& w, eng::SceneObject& root, eng::Transform& v) {
             auto* c = root.AddComponent<eng::CapsuleCollider>();
             c->radius = 0.4f;
             c->height = 1.1f;
             c->direction = 2;
             Part(w, v, MeshBuilder::Sphere(0.4f), {0.15f, 0.55f, 0.2f, 1}, {0, 0, 0}, {0, 0, 0});
             // Works by name because this design has a single part. The stretch along z gives a
             // half-length of 0.4 * 1.4 = 0.56, close to the capsule's 1.1 / 2 = 0.55.
             v.Find("Part")->SetLocalScale({1.0f, 1.0f, 1.4f});
         }},
    };
}

eng::SceneObject* BuildMisc(eng::World& world, eng::Transform* parent, const MiscDesign& d) {
    eng::SceneObject* root = world.CreateObject(d.name, parent);
    auto* rb = root->AddComponent<eng::Rigidbody>();
    rb->SetMass(d.mass);
    rb->SetAngularDrag(0.3f);
    eng::SceneObject* visual = world.CreateObject("Visual", &root->transform());
    // Must run before the lift and the collider lookups below, which work on what it adds.
    d.shape(world, *root, visual->transform());
    // The object's origin is where it stands: shapes and visual sit above it.
    visual->transform().SetLocalPosition({0, d.lift, 0});
    // A design adds one kind of collider, so just one of these four branches applies. The mesh
    // collider is raised point by point: the cone's base ring goes from -0.45 to 0.
    if (auto* c = root->GetComponent<eng::BoxCollider>()) c->center.y = d.lift;
    if (auto* c = root->GetComponent<eng::SphereCollider>()) c->center.y = d.lift;
    if (auto* c = root->GetComponent<eng::CapsuleCollider>()) c->center.y = d.lift;
    if (auto* c = root->GetComponent<eng::MeshCollider>())
        for (Vec3& p : c->points)
            p.y += d.lift;
    // A sibling of Visual, so it does not inherit the spin given to that child.
    eng::SceneObject* reference = world.CreateObject("RotationReference", &root->transform());
    auto* obj = root->AddComponent<RoundRunmatObject>();
    obj->rigidBody = rb;
    // Looked up by base class, so it finds whichever collider the design added.
    obj->mainCollider = root->GetComponent<eng::Collider>();
    obj->displayName = d.displayName;
    obj->force = {0, 0, 3.2f};
    obj->childToRotate = &visual->transform();
    obj->rotateVector = {0, 1.5f, 0};
    obj->rotationReference = &reference->transform();
    obj->offCenterForce = {0, 0, -10.0f};
    // A mirrored pair, to either side, scaled by mass: the crate's 35 gives 105 sideways and 35
    // up, the ball's 8 gives 24 and 8.
    obj->randomExtraForces = {
        {{d.mass * 3.0f, d.mass * 1.0f, 0}, {0, d.mass * 0.3f, 0}},
        {{-d.mass * 3.0f, d.mass * 1.0f, 0}, {0, -d.mass * 0.3f, 0}},
    };
    // Comes last so that the parts and the reference, already created, get the layer too.
    root->SetLayerRecursively(kCarLayer);
    return root;
}

}  // namespace

const std::vector<MiscCollectionDesign>& MiscCollections() {
    // Paths use a design's name, not its displayName: "Misc/Ball" is the Beach Ball. The race
    // scene skips a path that loads no template, so a misspelt one just leaves its object out.
    static const std::vector<MiscCollectionDesign> collections = {
        {"Farm", 1.0f, 4, {"Misc/Barrel", "Misc/Crate", "Misc/Duck", "Misc/Watermelon"}},
        {"Toys", 1.0f, 3, {"Misc/Ball", "Misc/Cone", "Misc/Tyre"}},
    };
    return collections;
}

void RegisterMiscTemplates(eng::World& world) {
    // Static because each registered builder keeps a reference to its design and runs long after
    // this function returns; a local vector would leave those references dangling.
    static const std::vector<MiscDesign> designs = Designs();
    for (const MiscDesign& d : designs) {
        world.resources().RegisterTemplate(
            std::string("Misc/") + d.name,
            [&d](eng::World& w, eng::Transform* parent) { return BuildMisc(w, parent, d); });
    }
}

}  // namespace runmat::content
