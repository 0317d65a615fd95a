/*
 * Exercises the registered dialog templates, sprites and sounds inside a real world with a
 * portrait screen and a null audio backend. The fixture registers the content first, then builds a
 * canvas whose GameShared opens dialogs and points it at a stretched holder object. The dialog
 * tests step that world at 60 frames a second and keep an eng::Ref, which turns false once the
 * dialog is gone. The asset test looks at pixels and samples as well, so an asset that loads but
 * is blank or silent still fails.
 */
#include "content/ToolkitTemplates.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "content/SoundSet.h"
#include "content/SpriteSet.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UISystem.h"
#include "uikit/dialogs/ConfirmationPopup.h"
#include "uikit/dialogs/GameShared.h"

namespace {

using runmat::PopUpDialog;

class ToolkitTemplatesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        world.AddSystem<eng::AudioSystem>(world, std::make_unique<eng::NullAudioBackend>());
        eng::UISystem::Get(world).SetScreenSize({1080, 1920});
        runmat::content::RegisterSpriteSet(world);
        runmat::content::RegisterSoundSet(world);
        runmat::content::RegisterToolkitTemplates(world);
        eng::World::BuildScope scope(world);
        auto* canvas = world.CreateObjectWith<eng::RectTransform>("Canvas");
        canvas->AddComponent<eng::Canvas>();
        auto* huds = world.CreateObjectWith<eng::RectTransform>("Dialogs", &canvas->transform());
        static_cast<eng::RectTransform&>(huds->transform()).Stretch();
        root = canvas->AddComponent<runmat::GameShared>();
        root->dialogHuds = huds;
    }
    void TearDown() override {
        // Scene objects go from the last root to the first while the world and its systems still
        // exist; the world member itself is destroyed after TearDown returns.
        auto roots = world.roots();
        for (auto it = roots.rbegin(); it != roots.rend(); ++it)
            world.DestroyImmediate(&(*it)->gameObject());
        // Screen is reset through a static call, not through the world, so its state must be
        // cleared here or it could reach the next test.
        eng::Screen::Reset();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Step(1.0 / 60.0);
    }
    eng::World world;
    runmat::GameShared* root = nullptr;
};

TEST_F(ToolkitTemplatesTest, ConfirmationOpensInTheRealFrameAndConfirmClosesIt) {
    auto* popup =
        root->ShowPopupImmediate<runmat::ConfirmationPopup>(runmat::ConfirmationPopup::Path, false);
    ASSERT_NE(popup, nullptr);
    int confirmed = 0;
    popup->Init(
        "Buy this car?", "Buy", "Cancel", [&] { ++confirmed; }, nullptr);
    eng::Ref<PopUpDialog> frame(root->GetDialog<PopUpDialog>("PopupDialog"));
    ASSERT_TRUE(frame);
    EXPECT_NEAR(frame->popupFrame->anchorMin().y, 0.24f, 1e-5f);
    EXPECT_FALSE(frame->closeButton->gameObject().activeSelf());
    EXPECT_EQ(popup->btnConfirm->buttonLabel()->text(), "Buy");
    // Twenty frames are a third of a second, which gives the opening animation time to finish
    // before the click.
    Frames(20);
    EXPECT_TRUE(eng::EventSystem::Get(world).ClickObject("ConfirmButton"));
    EXPECT_EQ(confirmed, 1);
    // The click runs the callback at once, but the frame is checked for removal after one further
    // step.
    Frames(1);
    EXPECT_FALSE(frame);
}

TEST_F(ToolkitTemplatesTest, ClosingThePopupFramePlaysItsAnimationThenCloses) {
    auto* frame = root->ShowDialog<PopUpDialog>("Dialogs/PopupDialog");
    eng::Ref<PopUpDialog> ref(frame);
    Frames(20);
    EXPECT_NEAR(frame->popupFrame->localScale().x, 1.0f, 1e-4f);
    frame->Close();
    EXPECT_TRUE(frame->isClosing());
    // Three frames are 0.05 s: the popup has begun to shrink but must still exist.
    Frames(3);
    EXPECT_TRUE(ref);
    EXPECT_LT(frame->popupFrame->localScale().x, 1.0f);
    // With these twelve, 15 frames or 0.25 s have passed since Close, and the dialog must have
    // left root's list too.
    Frames(12);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(root->dialogs.empty());
}

TEST_F(ToolkitTemplatesTest, EverySpriteAndSoundLoads) {
    for (const auto& path : runmat::content::SpritePaths()) {
        auto s = world.resources().Load<eng::Sprite>(path);
        ASSERT_TRUE(s) << path;
        // Holds the highest alpha found, so one nearly opaque pixel is enough to pass.
        float opaque = 0.0f;
        for (int y = 0; y < s->textureHeight(); ++y)
            for (int x = 0; x < s->textureWidth(); ++x)
                opaque = std::max(opaque, s->GetPixel(x, y).a);
        EXPECT_GT(opaque, 0.9f) << path;
    }
    EXPECT_TRUE(world.resources().Load<eng::Sprite>("Sprites/Panel")->HasBorder());
    for (const auto& name : runmat::content::SoundNames()) {
        auto clip = world.resources().Load<eng::AudioClip>("Audio/" + name);
        ASSERT_TRUE(clip) << name;
        EXPECT_GT(clip->length(), 0.0f);
        float peak = 0.0f;
        for (float v : clip->data())
            peak = std::max(peak, std::abs(v));
        EXPECT_GT(peak, 0.05f) << name;
        EXPECT_LE(peak, 1.0f) << name;
    }
    // The race's clips, the random steer's skid among them.
    for (const char* race : {"Hit", "Crash", "EngineLoop", "EngineRev", "Skid"}) {
        // begin and end come from separate calls, so SoundNames must hand out the same container
        // each time.
        EXPECT_NE(std::find(runmat::content::SoundNames().begin(),
                            runmat::content::SoundNames().end(), race),
                  runmat::content::SoundNames().end())
            << race;
    }
    EXPECT_LT(world.resources().Load<eng::AudioClip>("Audio/Skid")->length(), 0.6f)
        << "shorter than the time between two random steers";
    auto mixer = world.resources().Load<eng::AudioMixer>("Audio/Mixer");
    ASSERT_TRUE(mixer);
    // Plain decibel conversion of -80 gives 0.0001; the check for exactly 0 requires the mixer to
    // treat that level as full silence.
    EXPECT_TRUE(mixer->SetFloat("SoundsVolume", -80.0f));
    EXPECT_FLOAT_EQ(mixer->FindGroup("Sounds")->EffectiveGain(), 0.0f);
}

}  // namespace
