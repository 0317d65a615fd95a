/*
 * Tests audio sources on both the null and the OpenAL backend, then the OpenAL backend on its own.
 * The fixture adds the audio system before the source is created, and playback is followed by
 * stepping the world 0.1 s at a time, so both backends must agree on when a sound ends. Clips are
 * silent, since timing, gain and state are what is checked. The last tests drive voices directly
 * and show which thread generates the samples of long and short clips.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <span>
#include <thread>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/OpenALAudioBackend.h"
#include "engine/core/World.h"

namespace {

class AudioSourceTest : public ::testing::TestWithParam<eng::AudioBackendKind> {
  protected:
    void SetUp() override {
        world.AddSystem<eng::AudioSystem>(world, eng::AudioSystem::MakeBackend(GetParam()));
        eng::World::BuildScope scope(world);
        object = world.CreateObject("Speaker");
        source = object->AddComponent<eng::AudioSource>();
        source->playOnAwake = false;
    }
    // At 1000 samples a second, a length of 0.25 s is exactly 250 samples.
    static std::shared_ptr<eng::AudioClip> Clip(float seconds) {
        return std::make_shared<eng::AudioClip>("clip", static_cast<int>(seconds * 1000), 1, 1000);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Step(0.1);
    }
    eng::World world;
    eng::SceneObject* object = nullptr;
    eng::AudioSource* source = nullptr;
};

TEST_P(AudioSourceTest, PlaysForTheClipsLengthThenStops) {
    source->SetClip(Clip(0.5f));
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    Frames(4);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.4f, 1e-4f);
    Frames(1);
    EXPECT_FALSE(source->isPlaying());
}

TEST_P(AudioSourceTest, LoopsUntilTheLoopFlagIsCleared) {
    source->SetClip(Clip(0.25f));
    source->SetLoop(true);
    source->Play();
    // One second is four rounds of the clip.
    Frames(10);
    EXPECT_TRUE(source->isPlaying());
    source->SetLoop(false);
    // Clearing the flag lets the current round finish; 0.3 s is longer than any rest of a 0.25 s
    // round.
    Frames(3);
    EXPECT_FALSE(source->isPlaying());
}

TEST_P(AudioSourceTest, PitchScalesPlaybackTime) {
    source->SetClip(Clip(1.0f));
    source->SetPitch(2.0f);
    source->Play();
    // Half a second at double pitch uses up the whole 1 s clip.
    Frames(5);
    EXPECT_FALSE(source->isPlaying());
}

TEST_P(AudioSourceTest, DeactivatingTheObjectStopsTheSound) {
    source->SetClip(Clip(5.0f));
    source->Play();
    object->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    // Reactivating does not resume the sound; it has to be played again.
    object->SetActive(true);
    EXPECT_FALSE(source->isPlaying());
    source->Play();  // an inactive source cannot play; an active one can
    EXPECT_TRUE(source->isPlaying());
}

TEST_P(AudioSourceTest, OneShotsMixWithoutReplacingTheClip) {
    auto music = Clip(5.0f);
    source->SetClip(music);
    source->Play();
    source->PlayOneShot(Clip(0.3f), 0.5f);
    EXPECT_EQ(source->oneShotCount(), 1);
    EXPECT_EQ(source->clip(), music);
    // 0.4 s outlasts the 0.3 s one-shot but not the 5 s music, which must play on.
    Frames(4);
    EXPECT_EQ(source->oneShotCount(), 0);
    EXPECT_TRUE(source->isPlaying());
}

TEST_P(AudioSourceTest, MixerGroupAtMinus80DecibelsSilencesItsSources) {
    eng::AudioMixer mixer;
    auto sounds = mixer.CreateGroup("Sounds");
    mixer.ExposeParameter("SoundsVolume", sounds);
    source->outputAudioMixerGroup = sounds;
    source->SetVolume(0.5f);
    EXPECT_FLOAT_EQ(source->EffectiveGain(), 0.5f);
    EXPECT_TRUE(mixer.SetFloat("SoundsVolume", -6.0f));
    // -6 dB is a factor of 10^(-6/20), about 0.501, on top of the source's own volume of 0.5.
    EXPECT_NEAR(source->EffectiveGain(), 0.5f * 0.501f, 1e-3f);
    EXPECT_TRUE(mixer.SetFloat("SoundsVolume", -80.0f));
    EXPECT_FLOAT_EQ(source->EffectiveGain(), 0.0f);
    float db = 0.0f;
    EXPECT_TRUE(mixer.GetFloat("SoundsVolume", db));
    EXPECT_FLOAT_EQ(db, -80.0f);
    EXPECT_FALSE(mixer.SetFloat("Missing", 0.0f));
    // Gains multiply up the group chain, so a silent master mutes the source even with its own
    // group back at 0 dB.
    mixer.master()->volumeDb = -80.0f;
    mixer.SetFloat("SoundsVolume", 0.0f);
    EXPECT_FLOAT_EQ(source->EffectiveGain(), 0.0f);
}

TEST_P(AudioSourceTest, PlayClipAtPointPlaysOnceAtThePointThenWaitsForTheNextSound) {
    // Counts objects, to tell a reused source from a newly created one.
    std::size_t before = world.objectCount();
    auto* s =
        eng::AudioSource::PlayClipAtPoint(world, Clip(0.3f), eng::Vec3(1, 2, 3), 0.5f, {}, 25.0f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->minDistance, 25.0f);
    EXPECT_FALSE(s->loop());
    EXPECT_FLOAT_EQ(s->volume(), 0.5f);
    EXPECT_EQ(s->transform().position(), eng::Vec3(1, 2, 3));
    EXPECT_EQ(world.objectCount(), before + 1);
    // Changed on purpose: the next sound must start with pitch 1 again, not with what this caller
    // left behind.
    s->SetPitch(2.0f);
    Frames(5);
    EXPECT_FALSE(s->isPlaying());
    // The finished source plays the next sound, as it was first handed out.
    auto* again = eng::AudioSource::PlayClipAtPoint(world, Clip(0.3f), eng::Vec3(4, 5, 6));
    EXPECT_EQ(again, s);
    EXPECT_TRUE(again->isPlaying());
    EXPECT_FLOAT_EQ(again->pitch(), 1.0f);
    EXPECT_FLOAT_EQ(again->volume(), 1.0f);
    EXPECT_FLOAT_EQ(again->minDistance, 1.0f);
    EXPECT_EQ(again->transform().position(), eng::Vec3(4, 5, 6));
    // A sound while that one plays gets a source of its own.
    auto* other = eng::AudioSource::PlayClipAtPoint(world, Clip(0.3f), eng::Vec3(0, 0, 0));
    EXPECT_NE(other, again);
    EXPECT_TRUE(again->isPlaying());
    EXPECT_EQ(world.objectCount(), before + 2);
    Frames(5);
    EXPECT_FALSE(again->isPlaying());
    EXPECT_FALSE(other->isPlaying());
    // Finished sources stay in the world for reuse, so the count does not fall.
    EXPECT_EQ(world.objectCount(), before + 2);
}

TEST_P(AudioSourceTest, PlayClipAtPointMakesANewSourceWhenItsLastOneWasDestroyed) {
    auto* s = eng::AudioSource::PlayClipAtPoint(world, Clip(0.1f), eng::Vec3(0, 0, 0));
    // Lets the 0.1 s sound finish, so its source would be the one to reuse if it were not
    // destroyed next.
    Frames(2);
    world.Destroy(&s->gameObject());
    Frames(1);
    auto* next = eng::AudioSource::PlayClipAtPoint(world, Clip(0.1f), eng::Vec3(0, 0, 0));
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->isPlaying());
}

// Runs every TEST_P above once per backend and names the runs after it, so a failure shows which
// backend broke.
INSTANTIATE_TEST_SUITE_P(Backends, AudioSourceTest,
                         ::testing::Values(eng::AudioBackendKind::Null,
                                           eng::AudioBackendKind::OpenAL),
                         [](const auto& info) {
                             return info.param == eng::AudioBackendKind::Null ? "Null" : "OpenAL";
                         });

TEST(OpenALAudioBackend, OpensTheNullDriverDevice) {
    auto backend = eng::OpenALAudioBackend::Create();
    ASSERT_TRUE(backend);
    auto v = backend->CreateVoice();
    EXPECT_NE(v, 0u);
    auto clip = std::make_shared<eng::AudioClip>("c", 100, 2, 8000);
    backend->Play(v, clip, 0.0f, true);
    backend->SetGain(v, 0.5f);
    backend->Stop(v);
    backend->DestroyVoice(v);
}

// Seconds of music must not hold up the frame that starts them: the worker
// makes the samples while the voice waits, and the voice starts once they are in.
TEST(OpenALAudioBackend, ALongClipIsSynthesisedOffTheCallerWhileItsVoiceWaits) {
    auto backend = eng::OpenALAudioBackend::Create();
    ASSERT_TRUE(backend);
    // The worker may still be making the stopped clip's samples after the
    // test has returned: what the generator touches is its own.
    auto madeOnCallerFlag = std::make_shared<std::atomic<bool>>(false);
    std::atomic<bool>& madeOnCaller = *madeOnCallerFlag;
    // Kept so that the generator can tell whether it runs on the test's own thread.
    const auto caller = std::this_thread::get_id();
    auto synthesised = [&](float seconds) {
        // The generator copies the shared pointer and the thread id instead of referring to
        // locals, so it can outlive the test. Its flag is sticky: once a call on the caller's
        // thread sets it, it stays set.
        return std::make_shared<eng::AudioClip>(
            "synth", static_cast<int>(seconds * 8000), 1, 8000,
            [made = madeOnCallerFlag, caller](std::span<float> out, std::size_t first) {
                *made = *made || std::this_thread::get_id() == caller;
                for (std::size_t i = 0; i < out.size(); ++i)
                    out[i] = 0.25f * std::sin(static_cast<float>(first + i) * 0.05f);
            });
    };
    // One second over the limit for making samples inside Play, so the clip has to go to the
    // worker.
    const float longSeconds = eng::OpenALAudioBackend::kInlineSynthesisSeconds + 1.0f;
    auto music = synthesised(longSeconds);
    auto v = backend->CreateVoice();
    backend->Play(v, music, 0.0f, true);
    EXPECT_TRUE(backend->waiting(v));
    // Update is called on each round so the backend can start the voice once the samples are in;
    // yielding gives the worker time to run.
    while (backend->waiting(v)) {
        backend->Update(0.01f);
        std::this_thread::yield();
    }
    EXPECT_TRUE(music->ready());
    // Must be checked before the short clip below, which sets the flag for good.
    EXPECT_FALSE(madeOnCaller);

    // A short clip is made at its first play, and a stopped voice waits no more.
    auto effect = synthesised(0.1f);
    auto w = backend->CreateVoice();
    // 0.1 s is short enough to be made inside Play on this thread, so the voice never waits.
    backend->Play(w, effect, 0.0f, false);
    EXPECT_FALSE(backend->waiting(w));
    EXPECT_TRUE(effect->ready());
    EXPECT_TRUE(madeOnCaller);
    auto other = synthesised(longSeconds);
    // The same voice takes a new clip without a Stop in between and goes back to waiting.
    backend->Play(w, other, 0.0f, false);
    EXPECT_TRUE(backend->waiting(w));
    backend->Stop(w);
    EXPECT_FALSE(backend->waiting(w));
    backend->DestroyVoice(v);
    backend->DestroyVoice(w);
}

}  // namespace
