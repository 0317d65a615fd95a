#pragma once
// The real game, headless, for the screen tests: the shipped configuration
// and scene, a fresh data folder per test, a fixed UTC clock, the first
// start's team-name popup answered. Buttons are found by object name and
// pressed only while visible and interactable, as a player could.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "app/SceneSetup.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Clock.h"
#include "engine/core/Paths.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/App.h"
#include "game/controller/Game.h"
#include "messages/codec/MessageReader.h"
#include "messages/save/PlayerSave.h"
#include "player/PlayerSaveStore.h"
#include "race/context/RaceContext.h"
#include "screens/settings/UsernamePopup.h"
#include "uikit/buttons/CustomButton.h"

namespace screenstest {

using namespace runmat;

// 2026-12-24 10:00:00 UTC.
constexpr std::int64_t kNow = 1798106400;

class ScreensFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::AudioSystem::SetDefaultBackend(eng::AudioBackendKind::Null);
        eng::Clock::SetOverrideMillis(kNow * 1000);
        Game::ResetServices();
        dataDir = std::filesystem::temp_directory_path() /
                  ("runmat-screens-" + std::to_string(::getpid()) + "-" + TestName());
        std::filesystem::remove_all(dataDir);
        eng::Paths::SetPersistentDataPath(dataDir);
        app = std::make_unique<eng::App>(world, Settings());
        app->Open();
        game = SetUpScene(world, *app, 7);
        ASSERT_NE(game, nullptr);
        Frames(2);
        if (!AnswerNamePopup()) return;
        if (auto* name = world.FindObjectOfType<UsernamePopup>()) name->Confirm();
        Frames(30);
    }
    void TearDown() override {
        app.reset();
        RaceContext::Reset();
        Game::ResetServices();
        eng::Clock::SetOverrideMillis(std::nullopt);
        std::error_code error;
        std::filesystem::remove_all(dataDir, error);
    }
    // Whether the first start's team-name popup is answered in SetUp.
    virtual bool AnswerNamePopup() const { return true; }
    // Headless unless a test draws its screens.
    virtual eng::AppSettings Settings() const {
        eng::AppSettings settings;
        settings.headless = true;
        return settings;
    }
    static std::string TestName() {
        return ::testing::UnitTest::GetInstance()->current_test_info()->name();
    }

    // Only the last frames are drawn: the pictures are read after them, and
    // drawing the ones before would change nothing but the time it takes.
    void Frames(int n) {
        constexpr int kDrawn = 2;
        for (int i = 0; i < n; ++i) {
            if (i < n - kDrawn)
                app->FrameWithoutDrawing(1.0 / 60.0);
            else
                app->Frame(1.0 / 60.0);
        }
    }
    void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }

    // The live, shown button of that name; nullptr when there is none.
    eng::Button* FindButton(const std::string& name) {
        for (eng::Button* b : world.FindObjectsOfType<eng::Button>())
            if (b->gameObject().name() == name && b->gameObject().activeInHierarchy() &&
                !b->gameObject().destroyRequested())
                return b;
        return nullptr;
    }
    // Presses it as a player would; fails the test when it cannot be pressed.
    void Press(const std::string& name) {
        eng::Button* b = FindButton(name);
        ASSERT_NE(b, nullptr) << name << " is not on the screen";
        ASSERT_TRUE(b->interactable()) << name << " is disabled";
        b->onClick.Invoke();
        Frames(2);
    }
    template <class T>
    T* Find() {
        for (T* t : world.FindObjectsOfType<T>())
            if (!t->gameObject().destroyRequested()) return t;
        return nullptr;
    }
    static PlayerSave& Save() { return *PlayerSaveStore::Save(); }
    // The save as written to disk.
    static PlayerSave SavedOnDisk() {
        std::ifstream in(PlayerSaveStore::SavePath(), std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                              std::istreambuf_iterator<char>()};
        PlayerSave save;
        MessageReader::MergeFrom(save, std::span<const std::uint8_t>(bytes));
        return save;
    }

    std::filesystem::path dataDir;
    eng::World world;
    std::unique_ptr<eng::App> app;
    Game* game = nullptr;
};

}  // namespace screenstest
