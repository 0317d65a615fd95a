/*
 * Builds the drivable cars from a table of designs. Registration stores one builder per table row
 * under "Cars/", and a car's objects come into being only when such a builder is called with a
 * world and a parent. The builder derives heights and wheel positions from the row's sizes,
 * assembles colliders, visuals, sound and four wheels, and finally hands the Car component its
 * references and tuning. A new row is therefore enough for a new car, unless it needs a new kind
 * of extra part.
 */
#include "content/CarTemplates.h"

#include <memory>

#include "content/CarEngineAudio.h"
#include "content/VisualBuild.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Euler.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "race/objects/Car.h"
#include "race/objects/WheelColliderForward.h"
#include "race/objects/WheelVisual.h"

namespace runmat::content {

namespace {

using eng::Color;
using eng::Vec3;

// A new value needs its own case in AddExtra; without one the car is built with no extra part.
enum class Extra { None, Spoiler, LightBar, RoofSign, Cargo, Bumper, Fin };

// The rows of kCars fill these fields by position, so a reordered or inserted field shifts values
// without an error wherever the types still match. Lengths share the scale of the car's local
// space: x across, y up, z towards the front.
struct CarDesign {
    const char* templatePath;
    const char* presetId;
    float mass;         // kg
    Vec3 body;          // width, height, length
    Vec3 cabin;         // width, height, length
    float cabinOffset;  // along z, from the body's centre
    float wheelRadius;
    float wheelInset;  // how far in from the body's corners along z
    Color paint;
    Color trim;
    Extra extra;
};

// Toy-scale cars: light and small, so bumps and pushes read on the belt.
const CarDesign kCars[] = {
    {"Sedan",
     "starter_sedan",
     190,
     {1.5f, 0.45f, 3.0f},
     {1.3f, 0.4f, 1.5f},
     -0.15f,
     0.30f,
     0.45f,
     {0.80f, 0.15f, 0.15f, 1},
     {0.20f, 0.25f, 0.30f, 1},
     Extra::None},
    {"Hatchback",
     "starter_hatch",
     170,
     {1.45f, 0.5f, 2.6f},
     {1.3f, 0.45f, 1.4f},
     -0.3f,
     0.30f,
     0.40f,
     {0.15f, 0.45f, 0.85f, 1},
     {0.20f, 0.25f, 0.30f, 1},
     Extra::None},
    {"Van",
     "starter_van",
     240,
     {1.6f, 0.7f, 3.1f},
     {1.5f, 0.55f, 2.3f},
     -0.2f,
     0.32f,
     0.45f,
     {0.95f, 0.95f, 0.92f, 1},
     {0.25f, 0.30f, 0.35f, 1},
     Extra::None},
    {"Coupe",
     "starter_coupe",
     180,
     {1.5f, 0.4f, 2.9f},
     {1.25f, 0.35f, 1.2f},
     -0.25f,
     0.30f,
     0.45f,
     {0.95f, 0.75f, 0.10f, 1},
     {0.15f, 0.15f, 0.20f, 1},
     Extra::None},
    {"Taxi",
     "city_taxi",
     195,
     {1.5f, 0.45f, 3.0f},
     {1.3f, 0.42f, 1.5f},
     -0.1f,
     0.30f,
     0.45f,
     {1.00f, 0.80f, 0.05f, 1},
     {0.10f, 0.10f, 0.10f, 1},
     Extra::RoofSign},
    {"Compact",
     "city_compact",
     150,
     {1.35f, 0.5f, 2.3f},
     {1.2f, 0.45f, 1.2f},
     -0.15f,
     0.28f,
     0.35f,
     {0.45f, 0.80f, 0.35f, 1},
     {0.20f, 0.25f, 0.30f, 1},
     Extra::None},
    {"Pickup",
     "farm_pickup",
     230,
     {1.6f, 0.5f, 3.2f},
     {1.45f, 0.45f, 1.0f},
     0.35f,
     0.34f,
     0.50f,
     {0.55f, 0.30f, 0.15f, 1},
     {0.30f, 0.30f, 0.30f, 1},
     Extra::Cargo},
    {"BoxTruck",
     "delivery_truck",
     300,
     {1.7f, 0.6f, 3.4f},
     {1.65f, 1.0f, 2.2f},
     -0.5f,
     0.34f,
     0.50f,
     {0.30f, 0.35f, 0.75f, 1},
     {0.90f, 0.90f, 0.90f, 1},
     Extra::None},
    {"Wagon",
     "sport_wagon",
     200,
     {1.5f, 0.45f, 3.2f},
     {1.3f, 0.42f, 2.0f},
     -0.35f,
     0.31f,
     0.45f,
     {0.10f, 0.50f, 0.45f, 1},
     {0.15f, 0.15f, 0.20f, 1},
     Extra::None},
    {"Police",
     "police_cruiser",
     205,
     {1.55f, 0.45f, 3.1f},
     {1.3f, 0.42f, 1.5f},
     -0.1f,
     0.31f,
     0.45f,
     {0.12f, 0.12f, 0.15f, 1},
     {0.95f, 0.95f, 0.95f, 1},
     Extra::LightBar},
    {"RallyHatch",
     "rally_hatch",
     175,
     {1.5f, 0.48f, 2.7f},
     {1.3f, 0.42f, 1.4f},
     -0.3f,
     0.33f,
     0.40f,
     {0.10f, 0.35f, 0.90f, 1},
     {1.00f, 0.85f, 0.10f, 1},
     Extra::Spoiler},
    {"Jeep",
     "offroad_jeep",
     220,
     {1.6f, 0.6f, 2.8f},
     {1.5f, 0.5f, 1.5f},
     -0.2f,
     0.38f,
     0.40f,
     {0.35f, 0.45f, 0.25f, 1},
     {0.15f, 0.15f, 0.15f, 1},
     Extra::Bumper},
    {"Muscle",
     "muscle_car",
     210,
     {1.6f, 0.45f, 3.3f},
     {1.3f, 0.38f, 1.3f},
     -0.3f,
     0.33f,
     0.50f,
     {0.60f, 0.05f, 0.10f, 1},
     {0.05f, 0.05f, 0.05f, 1},
     Extra::Spoiler},
    {"MonsterTruck",
     "monster_mini",
     260,
     {1.6f, 0.6f, 2.6f},
     {1.4f, 0.5f, 1.3f},
     -0.2f,
     0.50f,
     0.35f,
     {0.50f, 0.10f, 0.70f, 1},
     {0.90f, 0.70f, 0.10f, 1},
     Extra::Bumper},
    {"RallyLegend",
     "rally_legend",
     185,
     {1.5f, 0.46f, 2.8f},
     {1.3f, 0.42f, 1.4f},
     -0.3f,
     0.33f,
     0.42f,
     {0.95f, 0.95f, 0.95f, 1},
     {0.10f, 0.30f, 0.80f, 1},
     Extra::Spoiler},
    {"GTRacer",
     "gt_racer",
     180,
     {1.65f, 0.38f, 3.4f},
     {1.2f, 0.32f, 1.2f},
     -0.2f,
     0.31f,
     0.55f,
     {0.10f, 0.75f, 0.30f, 1},
     {0.05f, 0.05f, 0.05f, 1},
     Extra::Spoiler},
    {"ArmoredTruck",
     "armored_truck",
     340,
     {1.75f, 0.7f, 3.4f},
     {1.7f, 0.8f, 2.0f},
     -0.4f,
     0.36f,
     0.50f,
     {0.40f, 0.42f, 0.38f, 1},
     {0.20f, 0.20f, 0.20f, 1},
     Extra::Bumper},
    {"FormulaCar",
     "formula_one",
     160,
     {1.2f, 0.3f, 3.4f},
     {0.5f, 0.35f, 1.0f},
     -0.2f,
     0.32f,
     0.35f,
     {0.85f, 0.05f, 0.05f, 1},
     {0.95f, 0.95f, 0.95f, 1},
     Extra::Fin},
    {"Limousine",
     "golden_limo",
     280,
     {1.6f, 0.45f, 4.0f},
     {1.4f, 0.42f, 2.6f},
     -0.1f,
     0.31f,
     0.55f,
     {0.85f, 0.70f, 0.25f, 1},
     {0.10f, 0.10f, 0.10f, 1},
     Extra::None},
    {"Supercar",
     "super_car",
     185,
     {1.7f, 0.36f, 3.2f},
     {1.2f, 0.3f, 1.1f},
     -0.1f,
     0.31f,
     0.50f,
     {1.00f, 0.45f, 0.05f, 1},
     {0.05f, 0.05f, 0.05f, 1},
     Extra::Spoiler},
};

// Each call makes a new material, so two cars built from one row share no paint, while the parts
// of one car that are given the same pointer change together.
std::shared_ptr<eng::Material> CarPaint(Color c, const std::string& name) {
    auto m = std::make_shared<eng::Material>(eng::ShaderKind::Lit, name);
    m->color = c;
    m->SetFloat("_Glossiness", 0.6f);
    return m;
}

// Places the one decoration a design asks for, relative to bodyTop, the height of the body's upper
// face above the root. Parts in `trim` share the cabin's material; the light bar and cargo get
// their own.
void AddExtra(eng::World& world, eng::Transform* root, const CarDesign& d, float bodyTop,
              const std::shared_ptr<eng::Material>& trim) {
    // The rear end of the body; -back is the front end, where the bumper and front wing go.
    const float back = -d.body.z * 0.5f;
    switch (d.extra) {
        case Extra::None:
            break;
        case Extra::Spoiler:
            Visual(world, root, "Spoiler", eng::MeshBuilder::Box({d.body.x * 0.9f, 0.06f, 0.35f}),
                   trim, {0, bodyTop + 0.22f, back + 0.2f});
            break;
        case Extra::LightBar:
            // Half the bar's 0.1 height is added to the roof height, so its underside lies on the
            // cabin; the roof sign does the same with 0.09 of 0.18.
            Visual(world, root, "LightBar", eng::MeshBuilder::Box({0.8f, 0.1f, 0.2f}),
                   CarPaint({0.2f, 0.3f, 1.0f, 1}, "LightBar"),
                   {0, bodyTop + d.cabin.y + 0.05f, d.cabinOffset});
            break;
        case Extra::RoofSign:
            Visual(world, root, "RoofSign", eng::MeshBuilder::Box({0.5f, 0.18f, 0.25f}), trim,
                   {0, bodyTop + d.cabin.y + 0.09f, d.cabinOffset});
            break;
        case Extra::Cargo:
            // The load runs from 0.2 to 1.2 ahead of the rear end. On the 3.2 long Pickup that is
            // z -1.4 to -0.4, clear of its cabin, which starts at 0.35 - 0.5 = -0.15. A longer or
            // further back cabin would run into it.
            Visual(world, root, "Cargo", eng::MeshBuilder::Box({d.body.x * 0.8f, 0.25f, 1.0f}),
                   CarPaint({0.6f, 0.45f, 0.25f, 1}, "Cargo"), {0, bodyTop + 0.12f, back + 0.7f});
            break;
        case Extra::Bumper:
            Visual(world, root, "Bumper", eng::MeshBuilder::Box({d.body.x * 1.05f, 0.18f, 0.15f}),
                   trim, {0, bodyTop - d.body.y * 0.6f, -back + 0.05f});
            break;
        case Extra::Fin:
            Visual(world, root, "Fin", eng::MeshBuilder::Box({0.06f, 0.35f, 0.6f}), trim,
                   {0, bodyTop + 0.17f, back + 0.35f});
            Visual(world, root, "FrontWing", eng::MeshBuilder::Box({d.body.x * 1.1f, 0.05f, 0.3f}),
                   trim, {0, bodyTop - d.body.y + 0.05f, -back - 0.1f});
            break;
    }
}

eng::SceneObject* BuildCar(eng::World& world, eng::Transform* parent, const CarDesign& d) {
    using namespace eng;
    const float travel = 0.2f;
    // Used twice, in the wheel's mounting height and in its spring; both must use the same value
    // or the car's ride height no longer fits the body.
    const float target = 0.5f;
    const float clearance = d.wheelRadius * 0.85f;
    const float bodyCentre = clearance + d.body.y * 0.5f;
    const float bodyTop = clearance + d.body.y;

    SceneObject* root = world.CreateObject(d.templatePath, parent);
    auto* rb = root->AddComponent<Rigidbody>();
    rb->SetMass(d.mass);
    rb->SetDrag(0.05f);
    rb->SetAngularDrag(0.5f);
    auto* body = root->AddComponent<BoxCollider>();
    body->size = d.body;
    body->center = {0, bodyCentre, 0};
    // A second box on the same object, resting on the body's top face, so that the cabin collides
    // too.
    auto* cabin = root->AddComponent<BoxCollider>();
    cabin->size = d.cabin;
    cabin->center = {0, bodyTop + d.cabin.y * 0.5f, d.cabinOffset};
    auto* car = root->AddComponent<Car>();

    auto paint = CarPaint(d.paint, std::string(d.templatePath) + "Paint");
    auto trim = CarPaint(d.trim, std::string(d.templatePath) + "Trim");
    auto tyre = CarPaint({0.08f, 0.08f, 0.09f, 1}, "Tyre");
    // The cabin's radius also comes from the body: 0.3 * 0.8 = 0.24 of its height. A cabin must be
    // taller than 0.48 of the body's height for that radius to stay below half its own; the Sedan
    // has 0.108 against 0.2.
    const float rounding = std::min(d.body.y, d.body.x) * 0.3f;
    Visual(world, &root->transform(), "Body", MeshBuilder::RoundedBox(d.body, rounding), paint,
           {0, bodyCentre, 0});
    Visual(world, &root->transform(), "Cabin", MeshBuilder::RoundedBox(d.cabin, rounding * 0.8f),
           trim, {0, bodyTop + d.cabin.y * 0.5f, d.cabinOffset});
    AddExtra(world, &root->transform(), d, bodyTop, trim);

    SceneObject* reference = world.CreateObject("RotationReference", &root->transform());
    SceneObject* com = world.CreateObject("CenterOfMass", &root->transform());
    // Low in the body, 0.3225 for the Sedan against a body centre of 0.48; a lower centre of mass
    // makes a car harder to tip over.
    com->transform().SetLocalPosition({0, clearance + d.body.y * 0.15f, 0});

    SceneObject* engine = world.CreateObject("EngineAudio", &root->transform());
    engine->transform().SetLocalPosition({0, bodyCentre, d.body.z * 0.35f});
    auto mixer = world.resources().Load<eng::AudioMixer>("Audio/Mixer");
    // Without a mixer the source gets no group, so the car still builds but the sound switch does
    // not reach its engine.
    CarEngineAudio::AddTo(*engine, car, mixer ? mixer->FindGroup("Sounds") : nullptr);

    // A quarter of the mass per wheel. Spring and damper scale with it, so heavy and light cars
    // keep the same stiffness for their load: 7600 for the Sedan's 47.5, 13600 for the
    // ArmoredTruck's 85.
    const float sprung = d.mass / 4.0f;
    // The tyre is 0.22 wide and centred here, so its outer face stands 0.06 outside the body's
    // side.
    const float halfX = d.body.x * 0.5f - 0.05f;
    const float halfZ = d.body.z * 0.5f - d.wheelInset;
    const char* names[] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    const Vec3 corners[] = {
        {-halfX, 0, halfZ}, {halfX, 0, halfZ}, {-halfX, 0, -halfZ}, {halfX, 0, -halfZ}};
    for (int i = 0; i < 4; ++i) {
        SceneObject* w = world.CreateObject(names[i], &root->transform());
        // Raises the mount by the part of the travel the wheel hangs down at the spring's target.
        // With radius 0.30 the mount is at 0.30 + 0.2 * 0.5 = 0.40, which puts the wheel's centre
        // at 0.30 and its lowest point at the root's origin.
        w->transform().SetLocalPosition(corners[i] +
                                        Vec3(0, d.wheelRadius + travel * (1.0f - target), 0));
        auto* wheel = w->AddComponent<WheelCollider>();
        wheel->radius = d.wheelRadius;
        wheel->mass = 8.0f;
        wheel->suspensionDistance = travel;
        wheel->forceAppPointDistance = d.wheelRadius * 0.5f;
        wheel->suspensionSpring = {sprung * 160.0f, sprung * 15.0f, target};
        // Stiff enough to carry the motor torque that cars reach late in a
        // race, and no weaker when spinning: a wheel pushed past its grip
        // (a bump, a shove) would otherwise spin up for good at half the
        // force, and a car's drive would stop growing with its torque.
        wheel->forwardFriction = {0.4f, 1.0f, 0.8f, 1.0f, 6.0f};
        wheel->sidewaysFriction = {0.2f, 1.0f, 0.5f, 0.75f, 1.0f};
        w->AddComponent<runmat::WheelColliderForward>();
        SceneObject* mesh =
            Visual(world, &w->transform(), "Mesh", MeshBuilder::Cylinder(d.wheelRadius, 0.22f, 16),
                   tyre, {0, 0, 0});
        // The cylinder stands on Y; the visual wheel rolls about X.
        mesh->transform().SetLocalRotation(Euler::FromEuler({0, 0, 90}));
        // As a child of the turned cylinder the hub needs no rotation of its own. It is 0.02
        // longer than the tyre, so it shows on both faces.
        SceneObject* hub = world.CreateObject("Hub", &mesh->transform());
        hub->AddComponent<MeshFilter>()->mesh =
            MeshBuilder::Cylinder(d.wheelRadius * 0.5f, 0.24f, 10);
        hub->AddComponent<MeshRenderer>()->SetSharedMaterial(trim);
        auto* visual = w->AddComponent<runmat::WheelVisual>();
        visual->wheel = wheel;
        car->wheels.push_back(wheel);
    }
    // The wheel visual spins about the wheel's own axis; a holder keeps the
    // cylinder's 90 degree turn out of the collider's pose.
    for (eng::WheelCollider* wheel : car->wheels) {
        Transform& w = wheel->transform();
        SceneObject* holder = world.CreateObject("Pose", &w);
        Transform* mesh = w.Find("Mesh");
        // Passing false keeps the local pose, so the 90 degree turn stays on the mesh, now below
        // the holder; the hub moves along with it.
        mesh->SetParent(&holder->transform(), false);
        wheel->gameObject().GetComponent<runmat::WheelVisual>()->mesh = &holder->transform();
    }

    car->rigidBody = rb;
    car->mainCollider = body;
    car->rotationReference = &reference->transform();
    car->centerOfMass = &com->transform();
    car->nameId = d.presetId;
    // Symmetric, so the list has no pull to either side; 0 stands in it twice, which gives driving
    // straight two of the six entries.
    car->randomSteerAngles = {-12.0f, -6.0f, 0.0f, 0.0f, 6.0f, 12.0f};
    // A car turned too far is pushed back along the belt; gently, so a
    // spin costs ground instead of throwing the car off the belt.
    car->offCenterForce = {0, 0, -6.0f};
    car->timeBetweenRandomSteers = 0.6f;
    const float push = d.mass * 2.5f;
    // All entries scale with mass, so the push per kilogram is equal for every design: 475 for the
    // 190 kg Sedan. The entries come in left and right mirror pairs; keep both halves of a pair,
    // or the pushes favour one side.
    car->randomExtraForces = {
        {{push, 0, 0}, {0, d.mass * 0.6f, 0}},
        {{-push, 0, 0}, {0, -d.mass * 0.6f, 0}},
        {{push * 0.5f, 0, -push * 0.5f}, {0, 0, 0}},
        {{-push * 0.5f, 0, -push * 0.5f}, {0, 0, 0}},
    };
    // Must stay after the last created object, since a child added later would not get the car
    // layer.
    root->SetLayerRecursively(kCarLayer);
    return root;
}

}  // namespace

// Names in table order without the "Cars/" prefix, which a caller has to add to get the registered
// path.
std::vector<std::string> CarTemplateNames() {
    std::vector<std::string> out;
    for (const CarDesign& d : kCars)
        out.emplace_back(d.templatePath);
    return out;
}

void RegisterCarTemplates(eng::World& world) {
    for (const CarDesign& d : kCars) {
        // The lambda holds a reference to the table row itself, which works because kCars lives as
        // long as the program; a reference to a local copy would dangle by the time a car is
        // built.
        world.resources().RegisterTemplate(
            std::string("Cars/") + d.templatePath,
            [&d](eng::World& w, eng::Transform* parent) { return BuildCar(w, parent, d); });
    }
}

}  // namespace runmat::content
