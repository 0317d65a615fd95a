#pragma once
// An install-attribution SDK: an instance for an API key, and a connect call
// made once at start-up. Nothing else of it is used.

#include <memory>
#include <string>

namespace eng {

class AttributionSdk {
  public:
    virtual ~AttributionSdk() = default;
    virtual void Connect() = 0;
};

}  // namespace eng
