/*
 * Boots the game, then moves it from state to state and settles each round. Awake runs the
 * start-up steps and turns an exception into an error text; Start enters the scene's initial state
 * only if they all finished. From then on SetGameState swaps the active state component, and
 * EndRound pays out, drops the round, picks the next state and writes the save. The preset indexes
 * and the race context hold pointers into config, so it must stay in place and unchanged while
 * they are in use.
 */
#include "game/controller/Game.h"

#include <fmt/format.h>

#include <algorithm>
#include <span>
#include <stdexcept>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/RectTransform.h"
#include "game/controller/GameStateBehaviour.h"
#include "game/rounds/BaseRound.h"
#include "game/ui/GameUI.h"
#include "messages/codec/MessageReader.h"
#include "messages/config/GameConfigValidator.h"
#include "player/AdsService.h"
#include "player/Analytics.h"
#include "player/PlayerSaveStore.h"
#include "player/PlayerService.h"
#include "player/TournamentService.h"
#include "race/belt/CarSpawnColumn.h"
#include "race/belt/Runmat.h"
#include "race/context/RaceContext.h"
#include "race/objects/Car.h"
#include "uikit/audio/AudioService.h"
#include "uikit/audio/MusicPlayer.h"

namespace runmat {

namespace {

constexpr double kDailyCoinsCheckSeconds = 3600.0;
constexpr std::size_t kProblemsShown = 5;

// Keeps the error text short: seven problems give the first five separated by semicolons, then "
// (and 2 more)".
std::string Join(const std::vector<std::string>& lines) {
    std::string out;
    for (std::size_t i = 0; i < lines.size() && i < kProblemsShown; ++i)
        out += (i ? "; " : "") + lines[i];
    if (lines.size() > kProblemsShown)
        out += fmt::format(" (and {} more)", lines.size() - kProblemsShown);
    return out;
}

bool IsCarState(GameState s) {
    return s == GameState::PreRace || s == GameState::Race || s == GameState::PreCarBetRace ||
           s == GameState::CarBetRace;
}

}  // namespace

// Takes the first column's row count for all of them: 4 columns whose first has 5 rows give 20.
int Game::maxTeamsPerRound() const {
    if (carSpawnColumns.empty()) throw std::logic_error("the scene has no spawn columns");
    return static_cast<int>(carSpawnColumns.size()) * carSpawnColumns.front()->MaxRows();
}

// The instance is set before start-up so that code called from there can already reach it. A
// standard exception ends as text in startUpError_ and started_ stays false.
void Game::Awake() {
    instance = this;
    try {
        RunStartUp();
    } catch (const std::exception& error) {
        startUpError_ = std::string("start-up failed: ") + error.what();
        eng::Log::Error(startUpError_);
    }
}

void Game::RunStartUp() {
    // LoadConfig has already stored and logged its own error.
    if (!LoadConfig()) return;
    ConnectRaceContext();
    AdsService::Init(world(), this, true, true);
    // Asks the save at every call, so a changed switch counts at once; until a save is loaded the
    // answer is off.
    AudioService::IsSoundOn = [] {
        const PlayerSave* save = PlayerSaveStore::Save();
        return save && save->soundOn;
    };
    IndexCarPresets();
    PlayerSaveStore::Init(config, this);
    PlayerSaveStore::LoadSave();
    RegisterStateComponents();
    PlayerService::Init(world(), config, this);
    TournamentService::Init(config, this);
    if (mainUI) mainUI->Init();
    if (runmat)
        runmat->SetRunmatTexture(PlayerService::GetTrack(PlayerService::GetPlayersTrackName()));
    // Reads the music switch from the save, so it has to come after LoadSave.
    StartMusic();
    PlayerService::TryGiveDailyCoins();
    Analytics::Init();
    StartRoutine(DailyCoinsCheckLoop());
    ComputeGripRange();
    // Set last: an exception in any step above leaves it false, and Start then does nothing.
    started_ = true;
}

// A missing resource, unreadable bytes and failed validation all throw into the one catch below,
// so the caller sees a single message form and false.
bool Game::LoadConfig() {
    // Starts from an empty config so that nothing from an earlier load is merged with the new
    // bytes.
    config = GameConfig();
    try {
        const auto bytes = world().resources().LoadBytes("config");
        if (!bytes) throw std::runtime_error("there is no \"config\" resource");
        MessageReader::MergeFrom(config, std::span<const std::uint8_t>(*bytes));
        const std::vector<std::string> problems = GameConfigValidator::Problems(config);
        if (!problems.empty()) throw std::runtime_error("it is not valid: " + Join(problems));
    } catch (const std::exception& error) {
        startUpError_ = fmt::format("Failed to load config due to: {}", error.what());
        eng::Log::Error(startUpError_);
        return false;
    }
    return true;
}

void Game::ConnectRaceContext() {
    RaceContext::SetConfig(&config);
    RaceContext::SetRunmat(runmat);
    RaceContext::SetAudio(raceAudio);
    RaceSounds& sounds = RaceContext::sounds();
    sounds.hitSounds = hitSounds;
    sounds.crashSounds = crashSounds;
    sounds.engineSounds = engineSounds;
    sounds.skidSound = skidSound;
    sounds.engineRevSound = engineRevSound;
    sounds.fallSound = fallSound;
    // The round number is looked up in the save at each call, not captured here, so it follows
    // EndRound's increment; without a save it is 0.
    RaceContext::SetRoundNumberSource([] {
        const PlayerSave* save = PlayerSaveStore::Save();
        return save ? save->roundNumber : 0;
    });
}

// Both indexes store pointers to the presets inside config, so they must be rebuilt whenever
// config.carPresets changes.
void Game::IndexCarPresets() {
    carPresetDict.clear();
    cartsSortedRarity.clear();
    for (const auto& entry : config.carPresets) {
        const ConfigCarPreset& preset = entry.value;
        carPresetDict[entry.key] = &preset;
        cartsSortedRarity[preset.rarity].push_back(&preset);
    }
}

// Fills two lookups, one by state and one by class. Any gap or duplicate throws, which stops
// start-up.
void Game::RegisterStateComponents() {
    gameStateBehavioursDict.clear();
    gameStateBehaviourTypesDict.clear();
    for (const GameStateSet& set : gameStateComponents) {
        // Has to come before the typeid below, which dereferences the pointer.
        if (!set.behaviour)
            throw std::logic_error(fmt::format("the state {} has no component in the scene",
                                               GameStateName(set.state)));
        if (!gameStateBehavioursDict.emplace(set.state, set.behaviour).second)
            throw std::logic_error(
                fmt::format("the state {} is registered twice", GameStateName(set.state)));
        // The key is the component's actual class, so GetGameStateBehaviour finds it by that exact
        // type and not by a base class. It also means two states cannot share a class.
        if (!gameStateBehaviourTypesDict
                 .emplace(std::type_index(typeid(*set.behaviour)), set.behaviour)
                 .second)
            throw std::logic_error(fmt::format("the component of the state {} is registered twice",
                                               GameStateName(set.state)));
    }
}

void Game::StartMusic() {
    if (!musicPlayer) return;
    musicPlayer->Init();
    if (PlayerSaveStore::Save()->musicOn) musicPlayer->PlayGameMusic();
}

void Game::ComputeGripRange() {
    gripRange.min = 99.0f;
    gripRange.max = -99.0f;
    for (const auto& entry : config.carPresets) {
        gripRange.min = std::min(gripRange.min, entry.value.grip);
        gripRange.max = std::max(gripRange.max, entry.value.grip);
    }
}

void Game::Start() {
    if (!started_) return;
    // Old and new state are the same here, so the component is deactivated and then activated, and
    // the initial state enters the history.
    SetGameState(gameState);
    SetSoundsOn(PlayerSaveStore::Save()->soundOn);
}

GameStateBehaviour* Game::GetStateComponent(GameState state) const {
    auto it = gameStateBehavioursDict.find(state);
    return it == gameStateBehavioursDict.end() ? nullptr : it->second;
}

void Game::ThrowUnregistered(const char* type) {
    throw std::logic_error(std::string("no game state component of the class ") + type +
                           " is registered");
}

// The target is checked first, so an unregistered state throws before anything has changed. The
// old component is deactivated while gameState still names it, and the new one is activated once
// gameState names the new state.
void Game::SetGameState(GameState newGameState) {
    GameStateBehaviour* next = GetStateComponent(newGameState);
    if (!next)
        throw std::logic_error(
            fmt::format("the state {} has no registered component", GameStateName(newGameState)));
    if (GameStateBehaviour* old = GetStateComponent(gameState)) old->Deactivate();
    // Records the state being left. With room for three, leaving Menu, PreRace, Race and PreRace
    // in turn keeps PreRace, Race, PreRace.
    lastGameStates.push_back(gameState);
    if (lastGameStates.size() > static_cast<std::size_t>(maxStatesToRecord))
        lastGameStates.erase(lastGameStates.begin());
    gameState = newGameState;
    if (mainAnimator) {
        // Both triggers are cleared first so that one left over from an earlier switch cannot fire
        // beside the new one.
        mainAnimator->ResetTrigger("Runmat");
        mainAnimator->ResetTrigger("Menu");
        mainAnimator->SetTrigger(gameState == GameState::Menu ? "Menu" : "Runmat");
    }
    next->Activate();
    if (mainUI) mainUI->SetUIState(gameState);
}

void Game::EndRound(RunmatObject* winningObject) {
    // A round is ended once: the further close handlers of a re-shown
    // race-end dialog arrive with the same winner, or after the round is gone.
    if (!currentRound) return;
    // Without a winner this check is skipped and the stored id stays as it was.
    if (winningObject) {
        const int id = winningObject->gameObject().GetInstanceID();
        if (id == lastWinningObId) return;
        lastWinningObId = id;
    }
    PlayerSave& save = *PlayerSaveStore::Save();
    // Taken before any payout, so the amount shown at the end covers rewards and tournament money
    // together: 500 before, plus 80 and 200, shows 280.
    const std::int32_t moneyBefore = save.money;
    eng::Log::Info(fmt::format("Ended Round #{}", save.roundNumber));
    // Raised before the rewards and the choice of the next state, so both see the new number.
    save.roundNumber += 1;
    currentRound->HandleRoundRewards(save, winningObject);
    // Must be asked before the round is destroyed below; the tournament branch needs the answer.
    const bool userWon = currentRound->HasUserBetCorrectly(winningObject);
    currentRound->ResetInUseRows();
    currentRound->CleanRound();
    currentRound.reset();
    if (nextTournamentRace) {
        save.money += TournamentService::FinishRaceAndUpdateTournamentInfo(userWon);
        // Cleared before the state change, so the menu component no longer finds a pending
        // tournament race when it is activated.
        nextTournamentRace.reset();
        tournamentSelectedCars.clear();
        SetGameState(GameState::Menu);
        eng::Log::Info("Finished Tournament Race");
        if (mainAnimator) mainAnimator->SetTrigger("Menu");
    } else {
        // gameState still names the state the round ended in, which decides the kind of race that
        // follows.
        SetGameState(GetNextPreRaceState(nullptr));
    }
    // Written after the state change, so changes the new state makes to the save while activating
    // are stored too.
    PlayerSaveStore::UpdateSaveOnDisk();
    if (!mainUI) return;
    mainUI->UpdateXp();
    mainUI->UpdatePlayerMoney(save.money - moneyBefore);
}

// Drops the round without rewards, a new round number or a save. The animator goes to the menu,
// but gameState is not changed here.
void Game::CancelRound() {
    if (currentRound) {
        currentRound->ResetInUseRows();
        currentRound->CleanRound();
    }
    currentRound.reset();
    nextTournamentRace.reset();
    if (mainAnimator) mainAnimator->SetTrigger("Menu");
}

// Chooses what follows a round. Besides returning a state it may draw a new misc collection, so
// calling it is not a pure query.
GameState Game::GetNextPreRaceState(const BaseRound*) {
    const PlayerSave& save = *PlayerSaveStore::Save();
    const std::int32_t every = config.root ? config.root->bonusRoundNum : 0;
    // Avoids dividing by zero. With a bonus number of 5, rounds 5 and 10 give 0 and become misc
    // rounds; with 0, only round number 0 does.
    const std::int32_t r = every == 0 ? save.roundNumber : save.roundNumber % every;
    if (r == 0 && !miscObjectCollections.empty()) {
        SetNewMiscCollection();
        return GameState::MiscPreRace;
    }
    // After a misc round, play returns to the kind of car race before it: a history of
    // PreCarBetRace, CarBetRace, MiscPreRace leads to PreCarBetRace.
    if (gameState == GameState::MiscPreRace || gameState == GameState::MiscRace)
        return ToPreGameState(GetLastCarGameState());
    if (gameState == GameState::PreCarBetRace || gameState == GameState::CarBetRace)
        return GameState::PreCarBetRace;
    return GameState::PreRace;
}

// Searches from the newest entry back. If the short history holds no car state, Race is the
// fallback, which ToPreGameState turns into PreRace.
GameState Game::GetLastCarGameState() const {
    for (auto it = lastGameStates.rbegin(); it != lastGameStates.rend(); ++it)
        if (IsCarState(*it)) return *it;
    return GameState::Race;
}

GameState Game::ToPreGameState(GameState state) {
    switch (state) {
        case GameState::Race:
            return GameState::PreRace;
        case GameState::MiscPreRace:
        case GameState::MiscRace:
            return GameState::MiscPreRace;
        case GameState::PreCarBetRace:
        case GameState::CarBetRace:
            return GameState::PreCarBetRace;
        // Menu and the plain PreRace state come back unchanged.
        default:
            return state;
    }
}

// Draws a collection weighted by chance. The chances need not add up to 1, because the random
// value is scaled by their sum.
void Game::SetNewMiscCollection() {
    if (miscObjectCollections.empty()) return;
    const float v = eng::Random::Value();
    float sum = 0.0f;
    for (const MiscObjectCollection& c : miscObjectCollections)
        sum += c.chance;
    float running = 0.0f;
    for (const MiscObjectCollection& c : miscObjectCollections) {
        running += c.chance;
        // With chances 1 and 3 and v at 0.5 the threshold is 2: the running total 1 falls short, 4
        // reaches it, and the second is taken. If all chances are 0, the first wins.
        if (running >= v * sum) {
            miscCollectionId = c.id;
            return;
        }
    }
    const int pick = eng::Random::Range(0, static_cast<int>(miscObjectCollections.size()));
    miscCollectionId = miscObjectCollections[static_cast<std::size_t>(pick)].id;
}

// Ignores case by lowering both ids. Returns null for an unknown id; otherwise the pointer is into
// miscObjectCollections and lasts only until that vector is changed.
MiscObjectCollection* Game::GetMiscObjectCollection(const std::string& id) {
    auto lower = [](std::string s) {
        // The unsigned char parameter matters: std::tolower is undefined for negative values,
        // which a plain char can hold for non-ASCII bytes.
        std::transform(s.begin(), s.end(), s.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return s;
    };
    const std::string wanted = lower(id);
    for (MiscObjectCollection& c : miscObjectCollections)
        if (lower(c.id) == wanted) return &c;
    return nullptr;
}

// Fills the grid from the lowest row number up. Returns null when no column has a free row, so
// callers must check.
eng::Transform* Game::GetObjectPlacementTransform(const std::vector<CarSpawnColumn*>& columnList) {
    std::vector<CarSpawnColumn*> columns;
    for (CarSpawnColumn* c : columnList)
        if (c && c->AnyFree()) columns.push_back(c);
    if (columns.empty()) return nullptr;
    int row = 100;
    for (CarSpawnColumn* c : columns)
        row = std::min(row, c->FreeRow());
    // Only columns whose free row is the lowest one remain: free rows 2, 1 and 1 drop the first
    // column.
    std::erase_if(columns, [row](CarSpawnColumn* c) { return c->FreeRow() > row; });
    const int pick = eng::Random::Range(0, static_cast<int>(columns.size()) - 1);
    return columns[static_cast<std::size_t>(pick)]->GetRowTransform(row);
}

void Game::ResetInUsePositions() {
    if (currentRound) currentRound->ResetInUseRows();
}

const ConfigCarPreset* Game::FindCarPreset(const Car& car) const {
    return FindCarPreset(car.nameId);
}

const ConfigCarPreset* Game::FindCarPreset(const std::string& id) const {
    auto it = carPresetDict.find(id);
    return it == carPresetDict.end() ? nullptr : it->second;
}

void Game::SetSoundsOn(bool on) {
    if (audioMixer) audioMixer->SetFloat("SoundsVolume", on ? 0.0f : -80.0f);
}

// Without a UI camera the world corners are taken as pixels directly. Only x and y become
// fractions, so 270 on a 540 wide screen gives 0.5, while z keeps its value.
void Game::GetCarMinMaxPositions(const eng::RectTransform& maskArea, eng::Vec3& maxBound,
                                 eng::Vec3& minBound) const {
    const auto corners = maskArea.GetWorldCorners();
    maxBound = uiCamera ? uiCamera->WorldToScreenPoint(corners[0]) : corners[0];
    minBound = uiCamera ? uiCamera->WorldToScreenPoint(corners[2]) : corners[2];
    const float w = static_cast<float>(eng::Screen::width());
    const float h = static_cast<float>(eng::Screen::height());
    maxBound.x /= w;
    maxBound.y /= h;
    minBound.x /= w;
    minBound.y /= h;
}

// Changes only objects that carry a mesh renderer; others in the tree keep their layer.
void Game::SetLayerOnAllRenderers(int layer, eng::Transform& root) {
    for (eng::MeshRenderer* r : root.gameObject().GetComponentsInChildren<eng::MeshRenderer>(true))
        r->gameObject().SetLayer(layer);
}

void Game::ResetServices() {
    PlayerSaveStore::Reset();
    PlayerService::Reset();
    TournamentService::Reset();
    AdsService::Reset();
    Analytics::Reset();
    // The id is static and outlives a Game, so without this a winner in a new game with the same
    // id would be taken for a repeat.
    lastWinningObId = 0;
}

void Game::UpdatePlayerMoney(int gained) {
    if (mainUI) mainUI->UpdatePlayerMoney(gained);
}

// Copies the race, so the caller's object need not live on. It is stored before the state change
// so that the component activated there can read it through NextTournamentRace.
void Game::StartRaceAsTournament(const TournamentRaceInfo* race) {
    if (race)
        nextTournamentRace = *race;
    else
        nextTournamentRace.reset();
    SetGameState(GameState::PreRace);
}

// The pointer is to the stored copy and ends with it, when EndRound or CancelRound resets it.
const TournamentRaceInfo* Game::NextTournamentRace() const {
    return nextTournamentRace ? &*nextTournamentRace : nullptr;
}

// Waits before its first try because start-up has just made one. The loop ends for good once the
// object is found inactive after a wait.
eng::Routine Game::DailyCoinsCheckLoop() {
    while (gameObject().activeInHierarchy()) {
        co_await eng::Wait(kDailyCoinsCheckSeconds);
        PlayerService::TryGiveDailyCoins();
    }
}

// Saves on pausing and resuming alike, since the argument is ignored. The check covers a start-up
// that stopped before the save was loaded.
void Game::OnApplicationPause(bool) {
    if (PlayerSaveStore::IsLoaded()) PlayerSaveStore::UpdateSaveOnDisk();
}

void Game::OnApplicationQuit() {
    if (PlayerSaveStore::IsLoaded()) PlayerSaveStore::UpdateSaveOnDisk();
}

void Game::OnDestroy() {
    if (instance == this) instance = nullptr;
    // The context points at this object's config, which is about to go. If another game has
    // connected its own config since, that one is left in place.
    if (RaceContext::config() == &config) RaceContext::Reset();
}

}  // namespace runmat
