#pragma once
// Starts the install-attribution SDK once at start-up with the game's key, a
// build setting (a 32-character upper-case alphanumeric token). Nothing else
// in the game calls the attribution SDK. Static state, main thread.

#include <string>

namespace eng {
class AttributionSdk;
}

namespace runmat {

class Analytics {
  public:
    static void Init();
    static std::string ApiKey();
    // A key of 32 upper-case letters and digits.
    static bool IsValidKey(const std::string& key);
    // The SDK's handle, nullptr before Init.
    static eng::AttributionSdk* instance();
    static void Reset();
};

}  // namespace runmat
