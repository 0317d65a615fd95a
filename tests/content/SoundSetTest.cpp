/*
 * Loads the registered sounds by name and checks that synthesis waits for playback, that peaks
 * stay in a usable range, and that the mixer groups have the intended gain.
 */
#include "content/SoundSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/World.h"

namespace runmat::content {
namespace {

// Loading is what building the scene does; playing is what reads the samples.
TEST(SoundSet, LoadingAClipSynthesisesNothingUntilItPlays) {
    eng::World world;
    RegisterSoundSet(world);
    for (const std::string& name : SoundNames()) {
        auto clip = world.resources().Load<eng::AudioClip>("Audio/" + name);
        ASSERT_TRUE(clip) << name;
        // The length must be known although no samples exist yet, so it cannot come from counting
        // them.
        EXPECT_FALSE(clip->ready()) << name;
        EXPECT_GT(clip->length(), 0.0f) << name;
    }
}

TEST(SoundSet, EveryEffectStaysBelowFullScale) {
    eng::World world;
    RegisterSoundSet(world);
    for (const std::string& name : SoundNames()) {
        if (name == "Music") continue;  // long; MusicLoopTest checks its level
        auto clip = world.resources().Load<eng::AudioClip>("Audio/" + name);
        float peak = 0.0f;
        // Asking for the data is what makes the samples here. The peak uses absolute values, so a
        // deep negative swing counts as well.
        for (float v : clip->data())
            peak = std::max(peak, std::abs(v));
        EXPECT_LT(peak, 0.95f) << name << " would clip once two of it overlap";
        EXPECT_GT(peak, 0.1f) << name << " is all but silent";
    }
}

TEST(SoundSet, TheMusicGroupLiftsTheQuietMusicPlayerAndTheSoundsGroupIsAtUnity) {
    eng::World world;
    RegisterSoundSet(world);
    auto mixer = world.resources().Load<eng::AudioMixer>("Audio/Mixer");
    ASSERT_TRUE(mixer);
    // The music player's fixed volume of 0.1 times the group's gain.
    const float musicGain = 0.1f * mixer->FindGroup("Music")->EffectiveGain();
    // Above 0.4 the group's own gain must exceed 4, about 12 dB; the limit of 1 caps it at 10, or
    // 20 dB, so the music is not raised above its recorded level.
    EXPECT_GT(musicGain, 0.4f);
    EXPECT_LE(musicGain, 1.0f);
    EXPECT_FLOAT_EQ(mixer->FindGroup("Sounds")->EffectiveGain(), 1.0f);
}

}  // namespace
}  // namespace runmat::content
