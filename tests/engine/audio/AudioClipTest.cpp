/*
 * Covers audio clips as WAV data and as generated sound. Tone supplies a sine clip that is written
 * to WAV bytes, which are then read back whole, damaged or cut short. The last test uses a
 * generator that counts its calls, to show when samples are made.
 */
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <span>

#include "support/LogCapture.h"

namespace {

// The data holds frames times channels values, and the sine runs over that index, so the two
// channels of a stereo tone differ.
std::shared_ptr<eng::AudioClip> Tone(int frames, int channels = 1) {
    auto clip = std::make_shared<eng::AudioClip>("tone", frames, channels, 22050);
    for (std::size_t i = 0; i < clip->data().size(); ++i)
        clip->data()[i] = 0.5f * std::sin(static_cast<float>(i) * 0.1f);
    return clip;
}

TEST(AudioClip, RoundTripsThroughWav) {
    auto clip = Tone(2205, 2);
    auto wav = clip->ToWav();
    auto back = eng::AudioClip::FromWav("back", wav);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->channels(), 2);
    EXPECT_EQ(back->frequency(), 22050);
    EXPECT_EQ(back->samples(), 2205);
    EXPECT_FLOAT_EQ(back->length(), 0.1f);
    // Every 97th value is compared, an odd stride that visits both channels. The tolerance is
    // about two steps of 16-bit sound.
    for (std::size_t i = 0; i < clip->data().size(); i += 97)
        EXPECT_NEAR(back->data()[i], clip->data()[i], 1.0f / 16000.0f);
}

TEST(AudioClip, RejectsBrokenFilesWithAClearError) {
    auto wav = Tone(100)->ToWav();
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Case> cases{{"empty", {}},
                            {"not riff", {'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}}};
    auto noData = wav;
    noData.resize(36);  // header and fmt only
    cases.push_back({"no data chunk", noData});
    auto badFormat = wav;
    badFormat[20] = 2;  // ADPCM
    cases.push_back({"unsupported format", badFormat});
    for (const auto& c : cases) {
        // A new capture for each case, so the clip's name must be logged by that very failure.
        testsupport::LogCapture log;
        EXPECT_FALSE(eng::AudioClip::FromWav("bad", c.bytes)) << c.what;
        EXPECT_TRUE(log.Contains("bad")) << c.what;
    }
}

TEST(AudioClip, KeepsTheReadablePartOfATruncatedFile) {
    auto wav = Tone(1000)->ToWav();
    // The header still announces 1000 frames; the reader must go by the 200 bytes present, at two
    // bytes a frame.
    wav.resize(44 + 200);  // 100 frames of 16-bit mono
    auto clip = eng::AudioClip::FromWav("cut", wav);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->samples(), 100);
}

}  // namespace

namespace {

TEST(AudioClip, ASynthesisedClipMakesItsSamplesWhenFirstReadOrInSlices) {
    int calls = 0;
    auto make = [&calls] {
        return std::make_shared<eng::AudioClip>(
            "ramp", 100, 2, 1000, [&calls](std::span<float> out, std::size_t first) {
                ++calls;
                for (std::size_t i = 0; i < out.size(); ++i)
                    out[i] = static_cast<float>(first + i) / 200.0f;
            });
    };
    auto read = make();
    EXPECT_FALSE(read->ready());
    EXPECT_EQ(calls, 0) << "nothing is made before it is needed";
    EXPECT_FLOAT_EQ(read->length(), 0.1f);
    EXPECT_FLOAT_EQ(read->data()[199], 199.0f / 200.0f);
    EXPECT_TRUE(read->ready());
    EXPECT_EQ(calls, 1);

    auto sliced = make();
    EXPECT_FALSE(sliced->Synthesise(30));
    EXPECT_FALSE(sliced->Synthesise(30));
    // 30, 30 and 50 add up to 110, so the last request must stop at the clip's 100 frames.
    EXPECT_TRUE(sliced->Synthesise(50)) << "frames, not samples: 100 frames of 2 channels";
    EXPECT_EQ(sliced->data(), read->data());
}

}  // namespace
