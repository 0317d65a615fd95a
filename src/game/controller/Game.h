#pragma once
// The game controller: the one component that loads the configuration,
// starts every service in a fixed order at creation, owns the state machine
// (one game-side component per GameState, a three-entry history), the round
// being played and the tournament race, places objects on the spawn grid and
// ends rounds. It is the dialog root every screen opens dialogs on, and the
// player services' host. Everything else reaches it through Game::instance.
// Main thread only.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Ref.h"
#include "game/controller/GameState.h"
#include "game/controller/GameStateSet.h"
#include "game/rounds/BaseRound.h"
#include "messages/config/ConfigEnums.h"
#include "messages/config/GameConfig.h"
#include "messages/config/Range.h"
#include "messages/save/TournamentRaceInfo.h"
#include "player/PlayerHost.h"
#include "race/belt/MiscObjectCollection.h"
#include "race/context/RaceAudio.h"
#include "uikit/dialogs/GameShared.h"

namespace eng {
class Animator;
class AudioMixer;
class Camera;
class Material;
class RectTransform;
class Sprite;
class Transform;
}  // namespace eng

namespace runmat {

class BaseRound;
class Car;
class CameraDollyUpdater;
class CameraTargetUpdater;
class CarSpawnColumn;
class GameStateBehaviour;
class GameUI;
class MusicPlayer;
class ReplayPlayer;
class ReplayRecorder;
class Runmat;
class RunmatObject;

class Game : public GameShared, public PlayerHost {
  public:
    static inline Game* instance = nullptr;
    // Instance id of the winner of the last round EndRound handled.
    static inline int lastWinningObId = 0;
    static constexpr int maxStatesToRecord = 3;

    // Scene-editor fields.
    Runmat* runmat = nullptr;
    GameUI* mainUI = nullptr;
    GameState gameState = GameState::Menu;
    std::vector<GameStateSet> gameStateComponents;
    std::vector<CarSpawnColumn*> carSpawnColumns;
    std::vector<MiscObjectCollection> miscObjectCollections;
    std::vector<std::shared_ptr<eng::Sprite>> raritySprites;
    std::shared_ptr<eng::Sprite> greyBgSprite;
    std::vector<ClipRef> hitSounds;
    std::vector<ClipRef> crashSounds;
    ClipRef skidSound;
    ClipRef engineRevSound;
    ClipRef fallSound;
    std::vector<ClipRef> engineSounds;
    CameraTargetUpdater* cameraTargetUpdater = nullptr;
    CameraDollyUpdater* runmatCamDollyUpdater = nullptr;
    eng::Camera* uiCamera = nullptr;
    std::shared_ptr<eng::Material> maskableLitMaterial;
    MusicPlayer* musicPlayer = nullptr;
    std::shared_ptr<eng::AudioMixer> audioMixer;
    eng::Animator* mainAnimator = nullptr;
    // What the race objects play their sounds through (the scene's race sound player).
    RaceAudio* raceAudio = nullptr;
    // The instant replay of each race's deciding seconds.
    ReplayRecorder* replayRecorder = nullptr;
    ReplayPlayer* replayPlayer = nullptr;

    // Owned at run time.
    GameConfig config;
    std::unique_ptr<BaseRound> currentRound;
    std::optional<TournamentRaceInfo> nextTournamentRace;
    std::vector<const ConfigCarPreset*> tournamentSelectedCars;
    std::string miscCollectionId;
    std::map<std::string, const ConfigCarPreset*> carPresetDict;
    std::map<Rarity, std::vector<const ConfigCarPreset*>> cartsSortedRarity;
    Range gripRange;
    std::vector<GameState> lastGameStates;
    std::map<GameState, GameStateBehaviour*> gameStateBehavioursDict;
    std::map<std::type_index, GameStateBehaviour*> gameStateBehaviourTypesDict;

    // Empty while start-up went well; else why it stopped (the game cannot
    // run: the caller reports it and exits).
    const std::string& startUpError() const { return startUpError_; }
    bool started() const { return started_; }

    int maxTeamsPerRound() const;

    void SetGameState(GameState newGameState);
    GameState GetGameState() const { return gameState; }
    template <class T>
    T* GetGameStateBehaviour() const {
        auto it = gameStateBehaviourTypesDict.find(std::type_index(typeid(T)));
        if (it == gameStateBehaviourTypesDict.end()) ThrowUnregistered(typeid(T).name());
        return static_cast<T*>(it->second);
    }
    GameStateBehaviour* GetStateComponent(GameState state) const;

    void EndRound(RunmatObject* winningObject);
    void CancelRound();
    GameState GetNextPreRaceState(const BaseRound* pastRound);
    GameState GetLastCarGameState() const;
    static GameState ToPreGameState(GameState state);

    void SetNewMiscCollection();
    MiscObjectCollection* GetMiscObjectCollection(const std::string& id);
    eng::Transform* GetObjectPlacementTransform(const std::vector<CarSpawnColumn*>& columnList);
    void ResetInUsePositions();
    const ConfigCarPreset* FindCarPreset(const Car& car) const;
    const ConfigCarPreset* FindCarPreset(const std::string& id) const;
    void SetSoundsOn(bool on);
    // Screen positions of a UI rectangle's bottom-left (maxBound) and top-right
    // (minBound) corners through the UI camera, as fractions of the screen.
    void GetCarMinMaxPositions(const eng::RectTransform& maskArea, eng::Vec3& maxBound,
                               eng::Vec3& minBound) const;
    static void SetLayerOnAllRenderers(int layer, eng::Transform& root);
    // Forgets every static service's state, for a fresh game in the same
    // process (tests, the race harness).
    static void ResetServices();

    // PlayerHost
    GameShared& DialogRoot() override { return *this; }
    void UpdatePlayerMoney(int gained) override;
    void StartRaceAsTournament(const TournamentRaceInfo* race) override;
    const TournamentRaceInfo* NextTournamentRace() const override;

    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

  private:
    bool LoadConfig();
    void IndexCarPresets();
    void RegisterStateComponents();
    void ComputeGripRange();
    void ConnectRaceContext();
    void StartMusic();
    eng::Routine DailyCoinsCheckLoop();
    [[noreturn]] static void ThrowUnregistered(const char* type);

    void RunStartUp();

    std::string startUpError_;
    bool started_ = false;
};

}  // namespace runmat
