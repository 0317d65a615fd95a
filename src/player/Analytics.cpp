/*
 * Init checks the form of the key, then creates and connects one SDK object held in a
 * function-local static that instance and Reset also use. A malformed key or a standard exception
 * from the SDK is only logged, so start-up carries on without it.
 */
#include "player/Analytics.h"

#include <algorithm>
#include <memory>

#include "engine/core/Log.h"
#include "engine/platform/SimulatedAttributionSdk.h"

#ifndef RUNMAT_ATTRIBUTION_KEY
#error "RUNMAT_ATTRIBUTION_KEY is set by the build"
#endif

namespace runmat {
namespace {

std::unique_ptr<eng::AttributionSdk>& Instance() {
    static std::unique_ptr<eng::AttributionSdk> instance;
    return instance;
}

}  // namespace

std::string Analytics::ApiKey() {
    return RUNMAT_ATTRIBUTION_KEY;
}

bool Analytics::IsValidKey(const std::string& key) {
    return key.size() == 32 && std::all_of(key.begin(), key.end(), [](char c) {
               return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
           });
}

void Analytics::Init() {
    // A handle that is already set makes a repeated call do nothing; after Reset the next Init
    // starts afresh.
    if (Instance()) return;
    const std::string key = ApiKey();
    if (!IsValidKey(key)) {
        eng::Log::Error(
            "The attribution key (RUNMAT_ATTRIBUTION_KEY) is not 32 upper-case "
            "letters and digits; attribution stays off");
        return;
    }
    try {
        Instance() = eng::SimulatedAttributionSdk::GetInstance(key);
        Instance()->Connect();
    } catch (const std::exception& e) {
        eng::Log::Exception(e);
    }
}

eng::AttributionSdk* Analytics::instance() {
    return Instance().get();
}

void Analytics::Reset() {
    Instance().reset();
}

}  // namespace runmat
