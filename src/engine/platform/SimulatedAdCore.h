#pragma once
// What the simulated SDK and its adverts share: the SDK's own thread on the
// world's clock, the settings and the load bookkeeping. Adverts keep it alive
// after the SDK's world system is gone; world is then null and Show fails.

#include <cstdint>
#include <optional>
#include <random>

#include "engine/core/Ref.h"
#include "engine/core/WorldTimeThread.h"
#include "engine/platform/AdOverlay.h"
#include "engine/platform/SimulatedAdSettings.h"

namespace eng {

class World;

struct SimulatedAdCore {
    explicit SimulatedAdCore(SimulatedAdSettings s)
        : settings(std::move(s)), random(settings.seed) {}

    // Main thread only, everything but the thread itself.
    SimulatedAdSettings settings;
    std::mt19937 random;
    std::int64_t loads = 0;
    std::optional<AdError> failNextLoad;
    World* world = nullptr;
    Ref<AdOverlay> overlay;
    WorldTimeThread thread;
};

}  // namespace eng
