#pragma once
// The attribution SDK of desktop and headless runs: connecting only logs one
// info line (with the key's last four characters, never the whole key).

#include <memory>
#include <string>

#include "engine/platform/AttributionSdk.h"

namespace eng {

class SimulatedAttributionSdk : public AttributionSdk {
  public:
    static std::unique_ptr<AttributionSdk> GetInstance(const std::string& apiKey);
    explicit SimulatedAttributionSdk(std::string apiKey) : apiKey_(std::move(apiKey)) {}
    void Connect() override;
    bool connected() const { return connected_; }

  private:
    std::string apiKey_;
    bool connected_ = false;
};

}  // namespace eng
