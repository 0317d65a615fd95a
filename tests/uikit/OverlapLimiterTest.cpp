#include "uikit/audio/OverlapLimiter.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioClip.h"

namespace runmat {
namespace {

TEST(OverlapLimiter, CopiesOfAClipStartedTogetherAddLessAndLess) {
    auto crash = std::make_shared<eng::AudioClip>("Crash", 10, 1, 1000);
    auto hit = std::make_shared<eng::AudioClip>("Hit", 10, 1, 1000);
    OverlapLimiter limiter;
    struct Case {
        const eng::AudioClip* clip;
        double time;
        float level;
    };
    const double soon = OverlapLimiter::kWindowSeconds / 3;
    const Case cases[] = {
        {crash.get(), 1.0, 0.8f},         // the first at its level
        {crash.get(), 1.0 + soon, 0.4f},  // the second at half
        {hit.get(), 1.0 + soon, 0.8f},    // another clip is counted apart
        {crash.get(), 1.0 + 2 * soon, 0.8f / 3},
        {crash.get(), 1.0 + 2 * soon, 0.2f},  // still heard, at a quarter
        {crash.get(), 1.0 + OverlapLimiter::kWindowSeconds + 0.01, 0.8f},  // a new window
        {crash.get(), 0.5, 0.8f},  // a clock that went back starts afresh
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(limiter.Level(c.clip, c.time, 0.8f), c.level)
            << c.clip->name() << " at " << c.time;
}

}  // namespace
}  // namespace runmat
