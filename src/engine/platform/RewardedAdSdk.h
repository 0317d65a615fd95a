#pragma once
// The rewarded-video part of a mobile advertising SDK, as the game uses it:
// initialise, create an advert for an ad unit, load it with a request, ask
// whether it is loaded, show it. An advert's listeners are called on the
// SDK's own thread; a game hands them on to its main thread itself.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

struct AdError {
    int code = 0;
    std::string message;
};

struct AdReward {
    std::string type;
    double amount = 0.0;
};

// A plain request has no keywords and no extras.
struct AdRequest {
    std::vector<std::string> keywords;
};

class RewardedAd {
  public:
    struct Listener {
        std::function<void()> loaded;
        std::function<void(const AdError&)> failedToLoad;
        std::function<void(const AdReward&)> earnedReward;
        std::function<void()> closed;
    };

    virtual ~RewardedAd() = default;
    // Before Load; events that find no listener are dropped.
    virtual void SetListener(Listener listener) = 0;
    virtual void Load(const AdRequest& request) = 0;
    // Any thread.
    virtual bool IsLoaded() const = 0;
    // Shows the loaded advert over everything. Main thread; throws std::logic_error when
    // nothing is loaded (a load that failed or is still running, or an advert shown already).
    virtual void Show() = 0;
    // The reporting object's full type name, for logs.
    virtual std::string TypeName() const = 0;
};

class RewardedAdSdk {
  public:
    virtual ~RewardedAdSdk() = default;
    // onComplete runs once, on the SDK's thread, when the SDK is ready.
    virtual void Initialize(std::function<void()> onComplete) = 0;
    virtual std::unique_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId) = 0;
};

}  // namespace eng
