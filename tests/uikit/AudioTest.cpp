/*
 * Tests the sound service, the music player and the random sound effect controller in a simulated
 * world with a null audio backend, so nothing is heard. The fixture registers short clips and
 * hooks the sound setting to a flag; the tests then step frames or seconds and read source state,
 * volumes and counters. MusicTest adds a music player with two sources that take turns.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "UikitFixture.h"
#include "app/LoggerToEngine.h"
#include "common/logging/LogHub.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Random.h"
#include "support/LogCapture.h"
#include "uikit/audio/AudioService.h"
#include "uikit/audio/MusicPlayer.h"
#include "uikit/audio/SoundEffectController2D.h"

namespace {

// The length is given as seconds times 1000 next to a rate of 1000, so 0.5 seconds becomes 500.
std::shared_ptr<eng::AudioClip> Clip(const std::string& name, float seconds) {
    return std::make_shared<eng::AudioClip>(name, static_cast<int>(seconds * 1000), 1, 1000);
}

class AudioTest : public uikittest::UikitFixture {
  protected:
    void SetUp() override {
        UikitFixture::SetUp();
        world.AddSystem<eng::AudioSystem>(world, std::make_unique<eng::NullAudioBackend>());
        world.resources().Register<eng::AudioClip>("Audio/CurrencyCounter",
                                                   Clip("CurrencyCounter", 0.2f));
        world.resources().Register<eng::AudioClip>("Audio/cha-ching", Clip("cha-ching", 0.5f));
        // The hook reads the flag at each call, so a test can switch sound midway. It captures the
        // fixture, which is why TearDown has to clear this static before the fixture goes away.
        runmat::AudioService::IsSoundOn = [this] { return soundOn; };
        runmat::LogHub::Init({std::make_shared<runmat::LoggerToEngine>()});
    }
    void TearDown() override {
        runmat::LogHub::ResetToDefault();
        runmat::AudioService::IsSoundOn = nullptr;
        UikitFixture::TearDown();
    }
    runmat::AudioService& service() { return runmat::AudioService::instance(world); }
    bool soundOn = true;
};

TEST_F(AudioTest, SoundOffPlaysNothingButAMissingClipIsStillReported) {
    soundOn = false;
    testsupport::LogCapture log;
    service().PlaySoundEffect("cha-ching");
    EXPECT_EQ(service().defaultAudioSource()->oneShotCount(), 0);
    // Sound is still off here, so the clip lookup and its error report must come before the sound
    // setting can end the call.
    service().PlaySoundEffect("no-such-sound");
    EXPECT_TRUE(log.Contains("Audio clip is null"));
    soundOn = true;
    service().PlaySoundEffect("cha-ching");
    EXPECT_EQ(service().defaultAudioSource()->oneShotCount(), 1);
}

TEST_F(AudioTest, ServiceIsRecreatedAfterItsObjectIsDestroyed) {
    runmat::AudioService* first = &service();
    EXPECT_EQ(first->gameObject().name(), "AudioService");
    EXPECT_EQ(first->defaultAudioSource()->gameObject().name(), "DefaultAudioSource");
    world.Destroy(&first->gameObject());
    Frames(1);
    runmat::AudioService* second = &service();
    EXPECT_NE(second, nullptr);
    // An empty clip pool is what shows a new service: comparing addresses would prove nothing, as
    // the new object may reuse the old memory.
    EXPECT_TRUE(second->audioClipPool.audioClips.empty());
}

TEST_F(AudioTest, NumberSoundKeepsLoopingUntilTheLastStop) {
    auto* counter = Node("Counter");
    service().PlayNumberChangeSound(counter);
    service().PlayNumberChangeSound(counter);
    eng::AudioSource* source = service().numberAudioSource();
    EXPECT_TRUE(source->isPlaying());
    service().StopNumberChangeSound(counter);
    // Two starts and one stop leave a count of 1. One second outlasts both registered clips (0.2
    // and 0.5 seconds), so a source still playing must be looping.
    Seconds(1.0);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(service().numberSoundCount, 1);
    service().StopNumberChangeSound(counter);
    Frames(2);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FALSE(service().isWatching());
}

TEST_F(AudioTest, SecondOwnerRestartsTheNumberSound) {
    auto* a = Node("A");
    auto* b = Node("B");
    service().PlayNumberChangeSound(a);
    service().PlayNumberChangeSound(a);
    service().PlayNumberChangeSound(b);
    EXPECT_EQ(service().registeredDialogObj.get(), b);
    // The count starts over for the new owner: two starts by A and one by B give 1, not 3.
    EXPECT_EQ(service().numberSoundCount, 1);
    service().StopNumberChangeSound(a);  // not the owner: ignored
    EXPECT_EQ(service().numberSoundCount, 1);
}

TEST_F(AudioTest, DestroyingTheOwnerStopsTheNumberSoundOnTheNextFrame) {
    auto* counter = Node("Counter");
    service().PlayNumberChangeSound(counter);
    Frames(1);
    world.Destroy(counter);
    // The owner never calls stop; the service has to notice by itself, while frames run, that the
    // object is gone.
    Frames(2);
    EXPECT_FALSE(service().numberAudioSource()->isPlaying());
    EXPECT_FALSE(service().registeredDialogObj);
}

class MusicTest : public AudioTest {
  protected:
    void SetUp() override {
        AudioTest::SetUp();
        auto* o = Node("Music");
        eng::World::BuildScope scope(world);
        music = o->AddComponent<runmat::MusicPlayer>();
        // With playOnAwake off, a source that plays can only have been started by the music player
        // under test.
        for (auto** s : {&a, &b}) {
            *s = world.CreateObject("Source", &o->transform())->AddComponent<eng::AudioSource>();
            (*s)->playOnAwake = false;
        }
        music->audioSource1 = a;
        music->audioSource2 = b;
        music->gameMusicClip = Clip("music", 60.0f);
        music->Init();
    }
    runmat::MusicPlayer* music = nullptr;
    eng::AudioSource* a = nullptr;
    eng::AudioSource* b = nullptr;
};

TEST_F(MusicTest, FirstMusicStartsAtFullMusicVolumeWithoutAFade) {
    music->PlayGameMusic();
    // Source b has index 1, so the first music does not start on index 0. Later switches alternate
    // from there.
    EXPECT_TRUE(b->isPlaying());
    EXPECT_FLOAT_EQ(b->volume(), 0.1f);
    EXPECT_FLOAT_EQ(music->musicVolume, 0.1f);
    music->PlayGameMusic();  // the same clip keeps playing
    EXPECT_EQ(music->currentAudioSourceIndex, 1);
    EXPECT_FALSE(a->isPlaying());
}

TEST_F(MusicTest, NewClipCrossFadesOverOneSecond) {
    music->PlayGameMusic();
    Frames(1);
    music->PlayAudio(Clip("other", 60.0f), true);
    EXPECT_EQ(music->currentAudioSourceIndex, 0);
    EXPECT_FLOAT_EQ(a->volume(), 0.0f);
    Seconds(0.5);
    // Halfway through the fade both sources stand at half of 0.1. The tolerance of 0.003 equals
    // 0.03 seconds of fade, which allows for whole frame steps.
    EXPECT_NEAR(a->volume(), 0.05f, 0.003f);
    EXPECT_NEAR(b->volume(), 0.05f, 0.003f);
    // Brings the total to 1.05 seconds, just past the end of the fade.
    Seconds(0.55);
    EXPECT_FLOAT_EQ(a->volume(), 0.1f);
    EXPECT_FALSE(b->isPlaying());  // faded to 0 and stopped
}

TEST_F(MusicTest, AfterStopTheMusicRestartsOnTheOtherSourceAtOnce) {
    music->PlayGameMusic();
    music->Stop();
    music->PlayGameMusic();
    // Stop does not reset the index, so the restart moves from 1 to 0. With nothing left to fade
    // out, the volume is full at once.
    EXPECT_EQ(music->currentAudioSourceIndex, 0);
    EXPECT_FLOAT_EQ(a->volume(), 0.1f);
    EXPECT_FLOAT_EQ(music->musicVolume, 0.1f);
}

TEST_F(MusicTest, FadeToVolumeLeavesTheSourcePlayingSilentlyAndBringsItBack) {
    music->PlayGameMusic();
    music->FadeToVolume(0.0f, 1.0f);
    Seconds(0.5);
    EXPECT_NEAR(b->volume(), 0.05f, 0.003f);
    Seconds(0.6);
    EXPECT_FLOAT_EQ(b->volume(), 0.0f);
    EXPECT_TRUE(b->isPlaying());
    // musicVolume is still 0.1 although the source is silent: the fade changes the source's volume
    // and leaves the target to return to.
    music->FadeToVolume(music->musicVolume, 1.0f);
    Seconds(1.1);
    EXPECT_FLOAT_EQ(b->volume(), 0.1f);
}

// The null backend, noting the name of every clip it is asked to play.
class PlayedClips : public eng::NullAudioBackend {
  public:
    // Keeps a reference, so the vector must outlive every Play call on this backend.
    explicit PlayedClips(std::vector<std::string>& names) : names_(names) {}
    void Play(Voice, const std::shared_ptr<const eng::AudioClip>& clip, float, bool) override {
        names_.push_back(clip->name());
    }

  private:
    std::vector<std::string>& names_;
};

TEST_F(AudioTest, SoundEffectControllerNeverPicksTheLastOfSeveralClips) {
    std::vector<std::string> played;
    eng::AudioSystem::Get(world).ReplaceBackend(std::make_unique<PlayedClips>(played));
    // A fixed seed makes the picks the same in every run.
    eng::Random::InitState(11);
    auto* c = Add<runmat::SoundEffectController2D>(Node("Fx"));
    c->PlaySound();  // empty: nothing
    EXPECT_TRUE(played.empty());

    // A single clip is the exception to the rule: it is the last one, yet it is played each time.
    c->audioClipsToPlay = {Clip("one", 10.0f)};
    for (int i = 0; i < 5; ++i)
        c->PlaySound();
    EXPECT_EQ(played, std::vector<std::string>(5, "one"));

    played.clear();
    c->audioClipsToPlay = {Clip("first", 1.0f), Clip("second", 1.0f), Clip("last", 1.0f)};
    // With three clips drawn evenly, 60 picks would miss the last one by chance only about once in
    // 37 billion runs, so its absence means it is excluded.
    for (int i = 0; i < 60; ++i)
        c->PlaySound();
    ASSERT_EQ(played.size(), 60u);
    const std::set<std::string> picked(played.begin(), played.end());
    EXPECT_EQ(picked, (std::set<std::string>{"first", "second"}));
}

}  // namespace
