/*
 * Plays one headless race from a seed and measures it. Run creates a fresh world, Prepare writes a
 * save and a config and brings the game to the mode's set-up state, Release starts the race, and
 * the loop steps fixed frames until the race state, the belt's timer or a time limit ends it.
 * Racer records and a RaceResult gather the falls, the winner, the screen fill and a hash of the
 * final poses. The game is reached through the static Game::instance, so runs must follow one
 * another.
 */
#include "app/RaceSim.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <span>
#include <stdexcept>

#include "content/GameScene.h"
#include "content/RaceScene.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Clock.h"
#include "engine/core/Paths.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/rig/VirtualCamera.h"
#include "game/controller/Game.h"
#include "game/rounds/CarBetRound.h"
#include "game/rounds/MiscObjectRound.h"
#include "game/setup/PreCarBetRace.h"
#include "game/setup/PreRaceState.h"
#include "game/states/RaceStateBase.h"
#include "messages/codec/MessageReader.h"
#include "messages/codec/MessageWriter.h"
#include "messages/save/PlayerSave.h"
#include "player/PlayerSaveStore.h"
#include "race/belt/Runmat.h"
#include "race/belt/TriggerEvents.h"
#include "race/objects/Car.h"
#include "screens/race/CountdownDialog.h"
#include "uikit/dialogs/UIDialog.h"

namespace runmat {

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kSettleSeconds = 2.0;
// Limit on each axis, on both sides of the origin, for an object still racing.
constexpr float kSaneExtent = 150.0f;
constexpr int kBetPicks = 3;

// Folds n bytes into h in the FNV-1a order, xor before multiply. The result is passed back in as h
// to chain several values into one hash.
std::uint64_t Fnv(std::uint64_t h, const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}

bool Finite(eng::Vec3 p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

bool Sane(eng::Vec3 p) {
    return Finite(p) && std::abs(p.x) < kSaneExtent && std::abs(p.y) < kSaneExtent &&
           std::abs(p.z) < kSaneExtent;
}

// Uses the box's own x size, without the transform's scale. Objects with another kind of collider,
// or none, count as 1.5 wide.
float Width(const RunmatObject& o) {
    auto* box = dynamic_cast<const eng::BoxCollider*>(o.mainCollider);
    return box ? box->size.x : 1.5f;
}

GameState RaceStateOf(RaceMode mode) {
    switch (mode) {
        case RaceMode::Bet:
            return GameState::CarBetRace;
        case RaceMode::Misc:
            return GameState::MiscRace;
        case RaceMode::Team:
            break;
    }
    return GameState::Race;
}

// mkdtemp writes the unique name over the X characters in place, so the string must be writable
// and is returned only afterwards. Each simulation thus gets a folder of its own.
std::filesystem::path MakeDataDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "runmat-race-sim-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a folder for the race save");
    return pattern;
}

// What Run tracks for one starter. Both flags are only ever set, never cleared, so a fall or an
// escape counts once per object.
struct Racer {
    RunmatObject* object = nullptr;
    float startX = 0.0f;
    float width = 1.5f;
    bool fell = false;
    bool escaped = false;
};

// The larger side, as a share of the view, of the viewport box around the
// racers still on the belt (the box clipped to the view).
float ScreenFill(const eng::Camera& camera, const std::vector<Racer>& racers) {
    // Starts inverted, with lo above hi, so that the first visible corner sets both.
    eng::Vec2 lo(1.0f), hi(0.0f);
    for (const Racer& r : racers) {
        if (r.fell || !r.object->mainCollider) continue;
        const eng::Bounds b = r.object->mainCollider->bounds();
        // The three bits of corner choose min or max per axis: corner 5 (binary 101) is max x, min
        // y, max z.
        for (int corner = 0; corner < 8; ++corner) {
            const eng::Vec3 p(corner & 1 ? b.max().x : b.min().x,
                              corner & 2 ? b.max().y : b.min().y,
                              corner & 4 ? b.max().z : b.min().z);
            const eng::Vec3 v = camera.WorldToViewportPoint(p);
            // A corner behind the camera has no meaningful place in the view, so it is left out of
            // the box.
            if (v.z <= 0.0f) continue;
            lo = glm::min(lo, glm::clamp(eng::Vec2(v), 0.0f, 1.0f));
            hi = glm::max(hi, glm::clamp(eng::Vec2(v), 0.0f, 1.0f));
        }
    }
    // Still inverted means no corner was in front of the camera. Otherwise a box from 0.2 to 0.7
    // across and 0.3 to 0.9 up gives 0.6.
    if (hi.x < lo.x || hi.y < lo.y) return 0.0f;
    return std::max(hi.x - lo.x, hi.y - lo.y);
}

// Takes a copy because nth_element reorders it. For an even count it returns the upper middle
// value: of four, the third smallest.
double Median(std::vector<float> values) {
    if (values.empty()) return 0.0;
    const std::size_t mid = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + mid, values.end());
    return values[mid];
}

}  // namespace

GameConfig RaceSim::ShippedConfig() {
    auto bytes = eng::Resources().LoadBytes("config");
    if (!bytes) throw std::runtime_error("no \"config\" resource in the asset folder");
    GameConfig config;
    MessageReader::MergeFrom(config, std::span<const std::uint8_t>(*bytes));
    return config;
}

RaceSim::RaceSim(const GameConfig& config, RaceMode mode) : config_(config), mode_(mode) {
    // Headless: engine loops play into the null backend rather than opening
    // a device for every race.
    eng::AudioSystem::SetDefaultBackend(eng::AudioBackendKind::Null);
    if (!config_.root || !config_.root->carConfig)
        throw std::runtime_error("the configuration has no carConfig");
    if (config_.carPresets.size() == 0)
        throw std::runtime_error("the configuration has no car presets");
    // Made last: a constructor that throws runs no destructor, so a failed check above must not
    // leave a folder behind.
    dataDir_ = MakeDataDir();
}

RaceSim::~RaceSim() {
    // With an error code, a failed removal is ignored instead of thrown out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(dataDir_, ignored);
}

// The spawn grid limits every mode; a bet race is also held to the number of car presets.
int RaceSim::MaxCars() const {
    const int grid = content::BeltLayout::kColumns * content::BeltLayout::kRows;
    if (mode_ == RaceMode::Bet) return std::min(grid, static_cast<int>(config_.carPresets.size()));
    return grid;
}

GameConfig RaceSim::ConfigFor(int cars) const {
    GameConfig config = config_;
    if (cars <= 0) return config;
    if (mode_ == RaceMode::Bet) config.root->carsPerBetRace = cars;
    // The rest of the field after the player's half: 7 cars give 4 here, and Prepare puts the
    // other 7 / 2 = 3 in the save's team. Zero or fewer cars keeps the configured numbers, and
    // misc races ignore the count.
    if (mode_ == RaceMode::Team) config.root->carsPerTeamMainRace = cars - cars / 2;
    return config;
}

// A save with the team of the requested size, so the game opens no name
// popup; past the first race (which favours the player) unless asked for it.
void RaceSim::WriteSave(const GameConfig& config, int playerCars) const {
    PlayerSave save;
    save.money = 100;
    save.roundNumber = firstRace_ ? 0 : 1;
    save.username = "race-sim";
    save.saveVersion = PlayerSaveStore::SaveVersion;
    save.lastDailyCoinsTime = eng::Clock::UtcNowSeconds();
    save.ownedTracks.push_back(config.root->defaultTrack.value_or(""));
    std::vector<std::string> team = config.root->initialCars;
    // Takes the first presets in their stored order, fewer if there are not enough. With 0 the
    // configured initial cars stay as the team.
    if (playerCars > 0) {
        team.clear();
        for (const auto& entry : config.carPresets) {
            if (static_cast<int>(team.size()) == playerCars) break;
            team.push_back(entry.key);
        }
    }
    save.ownedCars = team;
    save.teamCars = team;
    const auto bytes = MessageWriter::ToBytes(save);
    std::ofstream out(dataDir_ / "store", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write the race save");
}

// The order matters: the seed, the data folder, the save and the config are in place before
// BuildGameScene, so the game starts on them. A car count above MaxCars throws before anything is
// touched.
void RaceSim::Prepare(eng::World& world, std::uint32_t seed, int cars) {
    if (cars > MaxCars())
        throw std::runtime_error("at most " + std::to_string(MaxCars()) +
                                 " cars fit on the spawn grid");
    eng::Random::InitState(seed);
    world.SetFixedFrameTime(kFrame);
    Game::ResetServices();
    eng::Paths::SetPersistentDataPath(dataDir_);
    const GameConfig config = ConfigFor(cars);
    WriteSave(config, mode_ == RaceMode::Team && cars > 0 ? cars / 2 : 0);
    world.resources().RegisterBytes("config", MessageWriter::ToBytes(config));
    Game* game = content::BuildGameScene(world);
    if (!game) throw std::runtime_error("the game scene did not build");
    if (!game->startUpError().empty()) throw std::runtime_error(game->startUpError());
    // The controller finishes its start-up in its first frame, so the state is changed only after
    // it.
    world.RunFrames(1);
    switch (mode_) {
        case RaceMode::Team:
            game->SetGameState(GameState::PreRace);
            break;
        case RaceMode::Bet:
            game->SetGameState(GameState::PreCarBetRace);
            break;
        case RaceMode::Misc:
            game->SetNewMiscCollection();
            game->SetGameState(GameState::MiscPreRace);
            break;
    }
    // 2 seconds at 60 frames a second: 120 frames for the placed objects to come to rest.
    world.RunFrames(static_cast<int>(std::lround(kSettleSeconds / kFrame)));
}

// Does nothing unless a round exists and the game is in one of the three set-up states. The casts
// below rely on that state to tell which type of round is current.
void RaceSim::Release(eng::World& world) {
    Game* game = Game::instance;
    if (!game || !game->currentRound) return;
    switch (game->GetGameState()) {
        case GameState::PreRace:
            game->GetGameStateBehaviour<PreRaceState>()->StartRace();
            break;
        case GameState::PreCarBetRace: {
            auto& round = static_cast<CarBetRound&>(*game->currentRound);
            // Bets on the first three cars, or on all of them when there are fewer, so the range
            // never runs past the end.
            const std::size_t n = std::min<std::size_t>(kBetPicks, round.currentCars.size());
            round.userCars.assign(round.currentCars.begin(), round.currentCars.begin() + n);
            game->GetGameStateBehaviour<PreCarBetRace>()->StartRace();
            break;
        }
        case GameState::MiscPreRace: {
            auto& round = static_cast<MiscObjectRound&>(*game->currentRound);
            if (!round.currentObjects.empty()) round.userObject = round.currentObjects.front();
            game->SetGameState(GameState::MiscRace);
            break;
        }
        default:
            return;
    }
    (void)world;
    // Closed at once, so the measured race has no countdown in front of it.
    if (auto* countdown = game->GetDialog<UIDialog>(CountdownDialog::Id)) countdown->Close();
}

// Racers are listed and both events connected before Release, so no fall or timer end can be
// missed. Times in the result count from releasedAt unless noted.
RaceResult RaceSim::Run(std::uint32_t seed, int cars) {
    eng::World world;
    Prepare(world, seed, cars);
    Game& game = *Game::instance;
    auto* state = dynamic_cast<RaceStateBase*>(game.GetStateComponent(RaceStateOf(mode_)));
    std::vector<Racer> racers;
    for (RunmatObject* o : game.currentRound->GetAllActiveObjects())
        racers.push_back({o, 0.0f, Width(*o)});
    RaceResult result;
    double releasedAt = 0.0;
    bool timerEnded = false;
    eng::Connection timer = game.runmat->onRaceTimerEnd.Connect([&] { timerEnded = true; });
    eng::Connection falls =
        state->endOfRunmatTrigger->TriggerEnterEvent.Connect([&](eng::Collider& c) {
            auto* o = c.gameObject().GetComponentInParent<RunmatObject>();
            for (Racer& r : racers) {
                // An object with several colliders may enter the trigger more than once; only its
                // first entry is recorded.
                if (r.object != o || r.fell) continue;
                r.fell = true;
                result.falls.push_back({o->gameObject().name(), world.time().time - releasedAt});
            }
        });
    Release(world);
    releasedAt = world.time().time;
    for (Racer& r : racers)
        r.startX = r.object->transform().position().x;

    const auto* rig = world.FindObjectOfType<eng::VirtualCamera>();
    const eng::Camera* camera = rig ? rig->output : nullptr;
    std::vector<float> fills;
    auto& physics = eng::PhysicsWorld::Of(world);
    // The physics count may already have grown while the objects settled, so only the increase
    // during the race is added to escaped.
    const std::int64_t invalidBefore = physics.invalidBodyCount();
    // A stop for a race that neither the rule nor the timer ends: a duration of 60 gives up after
    // 70 seconds.
    const double limit = game.runmat->settings->duration + 10.0;
    while (!state->raceEnded && !timerEnded && world.time().time - releasedAt < limit) {
        world.Step(kFrame);
        for (Racer& r : racers) {
            const eng::Vec3 p = r.object->transform().position();
            // A fallen object may roll far across the hall before it is put
            // away; only a racing one leaving the box means the physics broke.
            if (!r.escaped && (r.fell ? !Finite(p) : !Sane(p))) {
                r.escaped = true;
                ++result.escaped;
            }
            // Jostled means pushed sideways by more than its own width from where it stood at
            // release: 1.6 for an object 1.5 wide.
            if (!r.fell && std::abs(p.x - r.startX) > r.width) result.jostle = true;
        }
        if (camera && !state->raceEnded) fills.push_back(ScreenFill(*camera, racers));
    }
    result.screenFill = Median(std::move(fills));
    result.escaped += static_cast<int>(physics.invalidBodyCount() - invalidBefore);
    result.decidedByRule = state->raceEnded;
    result.length = world.time().time - releasedAt;
    // Read straight from the world's clock, so it includes the settling that length leaves out.
    result.simulated = world.time().time;
    // At the timer's end the race state has named its winner (in team races
    // the player's, whoever is left); the last-object rule names it otherwise.
    const RunmatObject* winner = state->raceEnded || timerEnded ? state->winningObject : nullptr;
    for (const Racer& r : racers) {
        // Keeps a winner already named, else takes the first starter that has not fallen, even if
        // several remain. If all fell, the winner fields keep their defaults.
        if (winner || r.fell) continue;
        winner = r.object;
    }
    if (winner) {
        result.winner = winner->gameObject().name();
        const auto* car = dynamic_cast<const Car*>(winner);
        result.winnerTeam = !car ? "Object" : car->team == Team::Player ? "Player" : "Computer";
    }
    std::uint64_t h = 1469598103934665603ull;
    // Hashes the raw bytes of each pose in the order the physics world lists its bodies. Two runs
    // match only if every position and rotation is bit for bit the same, so even a tiny drift
    // between runs with one seed shows.
    for (eng::Rigidbody* body : physics.bodies()) {
        const eng::Vec3 p = body->transform().position();
        const eng::Quat q = body->transform().rotation();
        h = Fnv(h, &p, sizeof p);
        h = Fnv(h, &q, sizeof q);
    }
    result.poseHash = h;
    return result;
}

}  // namespace runmat
