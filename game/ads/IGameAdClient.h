#pragma once

#include <memory>
#include <string_view>

#include "game/ads/AdEvent.h"
#include "game/ads/GameAdEventArgs.h"

namespace parapet {

class IGameAdClient;

// A bridge event's handlers take the bridge that raised it and the platform's text.
using GameAdEvent = AdEvent<IGameAdClient&, const GameAdEventArgs&>;

// The bridge to the platform's ad service: the game asks through these operations, and the
// platform answers through the nine events. Which ad networks stand behind it is the platform's
// business. The desktop build's bridge shows no ads and answers "not ready".
class IGameAdClient {
public:
    virtual ~IGameAdClient() = default;

    virtual bool isRewardAdReady(std::string_view scenarioID) = 0;
    virtual bool isInterAdReady() = 0;
    virtual bool isVideoAdReady() = 0;
    virtual void showReward(std::string_view param) = 0;
    virtual void showBanner(std::string_view param) = 0;
    virtual void hideBanner(std::string_view param) = 0;
    virtual void showInter(std::string_view param) = 0;
    virtual void showVideo(std::string_view param) = 0;
    virtual void openPolicy() = 0;

    // Hands the game, on its own thread, the callbacks that arrived on the platform's thread.
    // Called once a frame by the ad manager; bridges that answer on the game's thread need not.
    virtual void DispatchCallbacks() {}

    GameAdEvent onRewardAdLoadEvent;
    GameAdEvent onRewardAdShowEvent;
    GameAdEvent onRewardAdCloseEvent;
    GameAdEvent onRewardEvent;
    GameAdEvent onInterAdShowEvent;
    GameAdEvent onInterAdCloseEvent;
    GameAdEvent onVideoAdShowEvent;
    GameAdEvent onVideoAdCloseEvent;
    GameAdEvent onBannerAdShowEvent;

    // The run's bridge: the one installed by the platform's start-up, or else the desktop one,
    // made at first use.
    static IGameAdClient& Instance();
    // Puts a bridge in place (the platform's start-up; tests). Null goes back to the desktop one.
    static void Install(std::unique_ptr<IGameAdClient> client);
    // Whether `client` is still the run's bridge (one replaced by Install is gone).
    static bool IsCurrent(const IGameAdClient* client);
};

}  // namespace parapet
