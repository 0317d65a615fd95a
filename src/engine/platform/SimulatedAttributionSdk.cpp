/*
 * Plays the attribution service without contacting one: connecting sets a flag and writes a log
 * line once.
 */
#include "engine/platform/SimulatedAttributionSdk.h"

#include "engine/core/Log.h"

namespace eng {

std::unique_ptr<AttributionSdk> SimulatedAttributionSdk::GetInstance(const std::string& apiKey) {
    return std::make_unique<SimulatedAttributionSdk>(apiKey);
}

void SimulatedAttributionSdk::Connect() {
    if (connected_) return;
    connected_ = true;
    // A key of four characters or fewer is left out entirely, since its tail would be the whole
    // key.
    const std::string tail = apiKey_.size() > 4 ? apiKey_.substr(apiKey_.size() - 4) : "";
    Log::Info("Attribution SDK (simulated) connected with key ..." + tail);
}

}  // namespace eng
