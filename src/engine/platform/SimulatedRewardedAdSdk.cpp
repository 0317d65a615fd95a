/*
 * Ties the simulated adverts to a world. Get finds the world's instance or adds one, the adverts
 * it creates share its core, and EndFrame moves the core's clock on, which is what brings delayed
 * callbacks due.
 */
#include "engine/platform/SimulatedRewardedAdSdk.h"

#include "engine/core/World.h"
#include "engine/platform/SimulatedRewardedAd.h"

namespace eng {

SimulatedRewardedAdSdk& SimulatedRewardedAdSdk::Get(World& world) {
    if (auto* existing = world.GetSystem<SimulatedRewardedAdSdk>()) return *existing;
    return *world.AddSystem<SimulatedRewardedAdSdk>(world);
}

SimulatedRewardedAdSdk::SimulatedRewardedAdSdk(World& world)
    : world_(world), core_(std::make_shared<SimulatedAdCore>(SimulatedAdSettings{})) {
    core_->world = &world;
}

SimulatedRewardedAdSdk::~SimulatedRewardedAdSdk() {
    // An advert may outlive this system through the shared core; without the null, Show would open
    // an overlay in a destroyed world.
    core_->world = nullptr;
}

void SimulatedRewardedAdSdk::Initialize(std::function<void()> onComplete) {
    core_->thread.After(core_->settings.initSeconds, std::move(onComplete));
}

std::unique_ptr<RewardedAd> SimulatedRewardedAdSdk::CreateRewardedAd(const std::string& adUnitId) {
    return std::make_unique<SimulatedRewardedAd>(core_, adUnitId);
}

void SimulatedRewardedAdSdk::EndFrame() {
    core_->thread.AdvanceTo(world_.time().realtimeSinceStartup);
}

}  // namespace eng
