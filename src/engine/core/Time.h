#pragma once
// The World's clock, read by behaviours. During FixedUpdate deltaTime is the
// fixed step, as game code expects; elsewhere it is the frame's length.
// Game time stands still while timeScale is 0 or anyone holds it (holds > 0);
// a hold leaves timeScale as its owner set it, so two freezes never undo
// each other.

#include <cstdint>

namespace eng {

struct Time {
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1.0f;
    int holds = 0;
    // Game seconds since the world started; double so long sessions stay exact.
    double time = 0.0;
    double fixedTime = 0.0;
    double realtimeSinceStartup = 0.0;
    std::int64_t frameCount = 0;
    bool inFixedStep = false;

    float effectiveScale() const { return holds > 0 ? 0.0f : timeScale; }
};

}  // namespace eng
