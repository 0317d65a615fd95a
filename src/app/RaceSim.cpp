#include "app/RaceSim.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "content/Content.h"
#include "content/RaceScene.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Euler.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "race/belt/CarSpawnColumn.h"
#include "race/belt/Runmat.h"
#include "race/belt/TriggerEvents.h"
#include "race/context/RaceContext.h"
#include "race/objects/Car.h"

namespace runmat {

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kSettleSeconds = 2.0;
constexpr double kFallenLingerSeconds = 2.0;
constexpr float kSaneExtent = 150.0f;

// The set-up state's fixed-step hold: cars may fall onto the belt but not
// drift, and freeze 1.5 s after placement.
class SetupHold : public eng::Behaviour {
  public:
    std::vector<eng::Ref<Car>> cars;

    void FixedUpdate() override {
        for (auto& car : cars) {
            if (!car || car->canMove || !car->rigidBody) continue;
            const eng::Vec3 v = car->rigidBody->velocity();
            car->rigidBody->SetVelocity({0.0f, v.y, 0.0f});
        }
    }
    void Hold(Car* car) { StartRoutine(Freeze(car)); }

  private:
    eng::Routine Freeze(eng::Ref<Car> car) {
        co_await eng::Wait(1.5);
        if (car && !car->canMove && car->rigidBody) car->rigidBody->SetKinematic(true);
    }
};

eng::Transform* PlacementTransform(const std::vector<CarSpawnColumn*>& columns) {
    CarSpawnColumn* best = nullptr;
    for (CarSpawnColumn* c : columns)
        if (c->AnyFree() && (!best || c->FreeRow() < best->FreeRow())) best = c;
    return best ? best->GetRowTransform(best->FreeRow()) : nullptr;
}

float Width(const Car& car) {
    auto* box = dynamic_cast<const eng::BoxCollider*>(car.mainCollider);
    return box ? box->size.x : 1.5f;
}

std::uint64_t Fnv(std::uint64_t h, const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}

bool Sane(eng::Vec3 p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z) &&
           std::abs(p.x) < kSaneExtent && std::abs(p.y) < kSaneExtent &&
           std::abs(p.z) < kSaneExtent;
}

struct Racer {
    eng::Ref<Car> car;
    float startX = 0.0f;
    float width = 1.5f;
    bool active = true;
    bool escaped = false;
    double fellAt = -1.0;
};

struct RaceState {
    content::RaceSceneRefs* scene = nullptr;
    SetupHold* hold = nullptr;
    std::vector<Racer> racers;
    int active = 0;
    bool decided = false;
    bool timerEnded = false;
    double releasedAt = 0.0;
    eng::Connection endConnection;
    eng::Connection timerConnection;
    std::vector<RaceFall> falls;
};

void Watch(eng::World& world, RaceState& s) {
    s.timerConnection = s.scene->runmat->onRaceTimerEnd.Connect([&s] { s.timerEnded = true; });
    s.endConnection =
        s.scene->endOfRunmatTrigger->TriggerEnterEvent.Connect([&s, &world](eng::Collider& c) {
            Car* car = c.gameObject().GetComponentInParent<Car>();
            for (Racer& r : s.racers) {
                if (r.car.get() != car || !r.active) continue;
                r.active = false;
                r.fellAt = world.time().time;
                car->ObjectRemoved();
                car->wheelMoveForce = 0.0f;
                s.falls.push_back({car->gameObject().name(), world.time().time - s.releasedAt});
                if (--s.active == 1) s.decided = true;
            }
        });
}

}  // namespace

RaceSim::RaceSim(const GameConfig& config) : config_(config) {
    // Headless: the engine loops play into the null backend, as in the
    // headless game, rather than opening a device for every race.
    eng::AudioSystem::SetDefaultBackend(eng::AudioBackendKind::Null);
    if (!config.root || !config.root->carConfig)
        throw std::runtime_error("the configuration has no carConfig");
    for (const auto& [id, preset] : config.carPresets) {
        if (preset.templatePath) presets_.push_back(&preset);
    }
    std::sort(presets_.begin(), presets_.end(),
              [](const ConfigCarPreset* a, const ConfigCarPreset* b) { return *a->id < *b->id; });
    if (presets_.empty()) throw std::runtime_error("the configuration has no car presets");
}

void RaceSim::Prepare(eng::World& world, std::uint32_t seed, int cars) {
    eng::Random::InitState(seed);
    world.SetFixedFrameTime(kFrame);
    RaceContext::Reset();
    RaceContext::SetConfig(&config_);
    RaceContext::SetRoundNumberSource([] { return 1; });
    content::RegisterAll(world);
    auto* scene = content::BuildRaceScene(world);
    if (!scene) throw std::runtime_error("the race scene did not build");
    RaceContext::SetRunmat(scene->runmat);
    scene->runmat->settings = scene->teamRaceSettings;
    scene->runmat->forceMultiplier = 0.0f;

    auto* state = world.CreateObject("RaceSimState")->AddComponent<SetupHold>();
    std::vector<const ConfigCarPreset*> pool = presets_;
    std::vector<CarSpawnColumn*> teams[2];
    for (CarSpawnColumn* c : scene->carSpawnColumns)
        teams[static_cast<int>(c->teamPreference)].push_back(c);
    const CarConfig& carConfig = *config_.root->carConfig;
    for (int i = 0; i < cars; ++i) {
        const Team team = i < cars / 2 ? Team::Computer : Team::Player;
        eng::Transform* at = PlacementTransform(teams[static_cast<int>(team)]);
        if (!at)
            throw std::runtime_error("the spawn grid has no free row for car " + std::to_string(i));
        if (pool.empty()) pool = presets_;
        const int pick = eng::Random::Range(0, static_cast<int>(pool.size()));
        const ConfigCarPreset& preset = *pool[static_cast<std::size_t>(pick)];
        pool.erase(pool.begin() + pick);
        eng::SceneObject* object = world.Instantiate("Cars/" + *preset.templatePath);
        if (!object) throw std::runtime_error("no car template Cars/" + *preset.templatePath);
        object->transform().SetPose(at->position(), at->rotation());
        object->SetName(*preset.id);
        Car* car = object->GetComponent<Car>();
        car->team = team;
        car->canMove = false;
        if (car->rigidBody) car->rigidBody->SetVelocity(eng::Vec3(0.0f));
        state->cars.emplace_back(car);
        state->Hold(car);
        const Range yaw = carConfig.randomCarStartYRotation.value_or(Range{});
        object->transform().Rotate(eng::Vec3(0.0f, eng::Random::Range(yaw.min, yaw.max), 0.0f));
        car->InitPresetData(preset);
    }
    const int frames = static_cast<int>(std::lround(kSettleSeconds / kFrame));
    world.RunFrames(frames);
}

void RaceSim::Release(eng::World& world) {
    if (auto* hold = world.FindObjectOfType<SetupHold>()) {
        hold->SetEnabled(false);
        auto* scene = world.FindObjectOfType<content::RaceSceneRefs>();
        scene->runmat->IncreaseSpeed();
        for (auto& car : hold->cars)
            if (car) car->InitRace();
    }
}

RaceResult RaceSim::Run(std::uint32_t seed, int cars) {
    eng::World world;
    Prepare(world, seed, cars);
    RaceState s;
    s.scene = world.FindObjectOfType<content::RaceSceneRefs>();
    s.hold = world.FindObjectOfType<SetupHold>();
    for (auto& car : s.hold->cars) {
        Racer r;
        r.car = car;
        r.width = Width(*car);
        s.racers.push_back(r);
    }
    s.active = static_cast<int>(s.racers.size());
    Watch(world, s);
    s.releasedAt = world.time().time;
    Release(world);
    for (Racer& r : s.racers)
        r.startX = r.car->transform().position().x;

    auto& physics = eng::PhysicsWorld::Of(world);
    const std::int64_t invalidBefore = physics.invalidBodyCount();
    const double limit = s.scene->runmat->settings->duration + 10.0;
    RaceResult result;
    while (!s.decided && !s.timerEnded && world.time().time - s.releasedAt < limit) {
        world.Step(kFrame);
        for (Racer& r : s.racers) {
            if (!r.car) continue;
            const eng::Vec3 p = r.car->transform().position();
            if (!r.escaped && !Sane(p)) {
                r.escaped = true;
                ++result.escaped;
            }
            if (r.active && std::abs(p.x - r.startX) > r.width) result.jostle = true;
            if (!r.active && r.fellAt >= 0.0 &&
                world.time().time - r.fellAt > kFallenLingerSeconds) {
                world.Destroy(&r.car->gameObject());
                r.fellAt = -1.0;
            }
        }
    }
    result.escaped += static_cast<int>(physics.invalidBodyCount() - invalidBefore);
    result.decidedByRule = s.decided;
    result.length = world.time().time - s.releasedAt;
    result.simulated = world.time().time;
    result.falls = s.falls;
    const Racer* winner = nullptr;
    for (const Racer& r : s.racers) {
        if (!r.active || !r.car) continue;
        if (!winner || r.car->transform().position().z > winner->car->transform().position().z)
            winner = &r;
    }
    if (winner) {
        result.winner = winner->car->gameObject().name();
        result.winnerTeam = winner->car->team == Team::Player ? "Player" : "Computer";
    }
    std::uint64_t h = 1469598103934665603ull;
    for (eng::Rigidbody* body : physics.bodies()) {
        const eng::Vec3 p = body->transform().position();
        const eng::Quat q = body->transform().rotation();
        h = Fnv(h, &p, sizeof p);
        h = Fnv(h, &q, sizeof q);
    }
    result.poseHash = h;
    s.endConnection.Disconnect();
    s.timerConnection.Disconnect();
    RaceContext::Reset();
    return result;
}

}  // namespace runmat
