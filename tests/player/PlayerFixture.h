/*
 * Owns the world, configuration and host that the static services work with during a test. SetUp
 * resets the services and prepares clock, folder, templates and dialog root, but starts nothing; a
 * test calls StartServices when its files and templates are in place. ReadStore and WriteStore go
 * straight to the file, past PlayerSaveStore, so that memory and disk can be compared. TearDown
 * resets the services before it destroys the scene.
 */
#pragma once
// Shared set-up of the player service tests: a small configuration, a fresh
// data folder per test, a fixed clock, a fake game controller with a dialog
// root (popup frame template included) and the services reset around each test.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Paths.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "messages/codec/MessageReader.h"
#include "messages/codec/MessageWriter.h"
#include "messages/config/GameConfig.h"
#include "player/AdsService.h"
#include "player/PlayerHost.h"
#include "player/PlayerSaveStore.h"
#include "player/PlayerService.h"
#include "player/TournamentService.h"
#include "race/context/RaceContext.h"
#include "race/objects/Car.h"
#include "uikit/dialogs/GameShared.h"
#include "uikit/dialogs/PopUpDialog.h"

namespace playertest {

namespace fs = std::filesystem;
using namespace runmat;

// 2026-12-24 10:00:00 UTC.
constexpr std::int64_t kNow = 1798106400;

// The template path follows from the id: "Sedan" gives "BodySedan", which RegisterCarTemplates
// then registers as "Cars/BodySedan".
inline ConfigCarPreset Preset(const std::string& id, Rarity rarity, int cost = 100,
                              bool video = false) {
    ConfigCarPreset p;
    p.id = id;
    p.templatePath = "Body" + id;
    p.rarity = rarity;
    p.cost = cost;
    p.buyWithVideoAd = video;
    p.grip = 1.0f;
    return p;
}

inline GameConfig MakeConfig() {
    GameConfig config;
    RootConfig root;
    root.initialCars = {"Sedan", "Van"};
    root.defaultTrack = "Classic";
    for (const char* name : {"Classic", "Neon"}) {
        ConfigTrack track;
        track.name = name;
        // "Classic" becomes "ClassicSkin", and SetUp registers a plain texture for it under
        // "Tracks/ClassicSkin".
        track.path = std::string(name) + "Skin";
        root.tracks.push_back(track);
    }
    root.dailyCoinAmount = 50;
    root.dailyCoinDelayH = 24;
    root.tournamentRaceDelayH = 2;
    CarConfig car;
    car.randomSteer = Range{};
    car.startSpeed = Range{};
    root.carConfig = car;
    config.root = root;
    // The two common cars are the initial ones named above. Coupe is the one preset that can be
    // bought with an advert; where no cost is given it is 100.
    for (const auto& p : {Preset("Sedan", Rarity::Common), Preset("Van", Rarity::Common),
                          Preset("Coupe", Rarity::Uncommon, 300, true),
                          Preset("Jeep", Rarity::Uncommon, 200), Preset("RareA", Rarity::Rare),
                          Preset("RareB", Rarity::Rare), Preset("RareC", Rarity::Rare)})
        config.carPresets.TryAdd(*p.id, p);
    for (const char* name : {"Wolves", "Hawks", "Bears", "Sharks", "Lions", "Owls", "Foxes"}) {
        TournamentTeam team;
        team.TeamName = name;
        config.tournamentTeams.TryAdd(name, team);
    }
    return config;
}

// Records what the services ask of the game. The dialog root is borrowed from the world and stays
// null until AddDialogRoot sets it, which must happen before DialogRoot is called.
class FakeHost : public PlayerHost {
  public:
    GameShared* root = nullptr;
    std::vector<int> moneyGains;
    std::optional<TournamentRaceInfo> next;
    int startCalls = 0;

    GameShared& DialogRoot() override { return *root; }
    void UpdatePlayerMoney(int gained) override { moneyGains.push_back(gained); }
    void StartRaceAsTournament(const TournamentRaceInfo* race) override {
        ++startCalls;
        // Cleared first, so a call with null leaves no next race behind. The call is counted
        // either way, and a given race is copied, so the caller's object need not live on.
        next.reset();
        if (race) next = *race;
    }
    const TournamentRaceInfo* NextTournamentRace() const override {
        // Points into next, so the result is good only until the next StartRaceAsTournament.
        return next ? &*next : nullptr;
    }
};

// The services keep static state that would otherwise carry over to the next test in the same
// process, so this runs both before and after a test.
inline void ResetServices() {
    AdsService::Reset();
    TournamentService::Reset();
    PlayerService::Reset();
    PlayerSaveStore::Reset();
    RaceContext::Reset();
}

class PlayerFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetServices();
        // The override takes milliseconds while kNow is in seconds.
        eng::Clock::SetOverrideMillis(kNow * 1000);
        std::string pattern = (fs::temp_directory_path() / "runmat-player-XXXXXX").string();
        // mkdtemp writes the chosen name over the X characters, which is why pattern is a writable
        // string and is read again afterwards. If it fails, the assertion leaves SetUp here.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        eng::Paths::SetPersistentDataPath(folder);
        config = MakeConfig();
        RaceContext::SetConfig(&config);
        RegisterCarTemplates();
        for (const ConfigTrack& track : config.root->tracks)
            world.resources().Register("Tracks/" + *track.path, eng::Texture::Solid({1, 1, 1, 1}));
        AddDialogRoot();
    }
    void TearDown() override {
        ResetServices();
        // A copy, since destroying an object changes the world's own list. The roots go from last
        // to first.
        auto roots = world.roots();
        for (auto it = roots.rbegin(); it != roots.rend(); ++it)
            world.DestroyImmediate(&(*it)->gameObject());
        eng::Clock::SetOverrideMillis(std::nullopt);
        std::error_code error;
        // With an error code the call does not throw, so a folder that cannot be removed does not
        // fail the test.
        fs::remove_all(folder, error);
    }

    void RegisterCarTemplates() {
        for (const auto& entry : config.carPresets) {
            // Captured by value below, because the template is called long after this loop has
            // ended.
            const std::string id = *entry.value.id;
            world.resources().RegisterTemplate(
                "Cars/" + *entry.value.templatePath, [id](eng::World& w, eng::Transform* parent) {
                    eng::SceneObject* o = w.CreateObject("Car" + id, parent);
                    auto* body = o->AddComponent<eng::Rigidbody>();
                    o->AddComponent<eng::BoxCollider>();
                    o->AddComponent<Car>()->rigidBody = body;
                    return o;
                });
        }
    }

    // A canvas, a dialog root and the popup frame template; the host answers with it.
    void AddDialogRoot() {
        // SetUp has already built the root by the time a derived fixture asks for it, so a second
        // call must not add another canvas.
        if (host.root) return;
        eng::UISystem::Get(world).SetScreenSize({1080.0f, 1920.0f});
        eng::World::BuildScope scope(world);
        auto* canvas = world.CreateObjectWith<eng::RectTransform>("Canvas");
        canvas->AddComponent<eng::Canvas>();
        auto* rootObject = world.CreateObjectWith<eng::RectTransform>("Root", &canvas->transform());
        auto* huds =
            world.CreateObjectWith<eng::RectTransform>("Dialogs", &rootObject->transform());
        static_cast<eng::RectTransform&>(huds->transform()).Stretch();
        static_cast<eng::RectTransform&>(rootObject->transform()).Stretch();
        host.root = rootObject->AddComponent<GameShared>();
        host.root->dialogHuds = huds;
        host.root->canvasRectTransform = &static_cast<eng::RectTransform&>(canvas->transform());
        // Builds PopupDialog with Frame inside it and Content inside Frame, then points the dialog
        // at both by hand, as no loaded layout does it here.
        world.resources().RegisterTemplate("Dialogs/PopupDialog", [](eng::World& w,
                                                                     eng::Transform* parent) {
            auto* o = w.CreateObjectWith<eng::RectTransform>("PopupDialog", parent);
            auto* frame = w.CreateObjectWith<eng::RectTransform>("Frame", &o->transform());
            auto* content = w.CreateObjectWith<eng::RectTransform>("Content", &frame->transform());
            auto* dialog = o->AddComponent<PopUpDialog>();
            dialog->popupFrame = &static_cast<eng::RectTransform&>(frame->transform());
            dialog->popupParent = &static_cast<eng::RectTransform&>(content->transform());
            return o;
        });
    }

    fs::path StorePath() const { return folder / "store"; }

    void WriteFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) const {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    std::vector<std::uint8_t> ReadFile(const fs::path& path) const {
        // A file that cannot be opened gives an empty result and no error. ReadStore then merges
        // nothing and returns a default save, so a test that cares whether the file exists has to
        // check that separately.
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    PlayerSave ReadStore() const {
        // Merging into a fresh object leaves a field that the bytes do not mention at its default.
        PlayerSave save;
        const auto bytes = ReadFile(StorePath());
        MessageReader::MergeFrom(save, std::span<const std::uint8_t>(bytes));
        return save;
    }
    void WriteStore(const PlayerSave& save) const {
        WriteFile(StorePath(), MessageWriter::ToBytes(save));
    }

    // Loads the save and starts the player service as the game's start-up does.
    void StartServices(PlayerHost* withHost = nullptr) {
        PlayerSaveStore::Init(config, withHost);
        // Comes after the store's Init, which hands over the configuration that a first-run save
        // takes its cars and track from, and before the other two services start.
        PlayerSaveStore::LoadSave();
        TournamentService::Init(config, withHost);
        PlayerService::Init(world, config, withHost);
    }

    // Members are destroyed in reverse order, so host and config go before the world. This is why
    // TearDown destroys the scene roots while both still exist.
    eng::World world;
    GameConfig config;
    FakeHost host;
    fs::path folder;
};

}  // namespace playertest
