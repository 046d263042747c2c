#pragma once

#include "game/ads/IGameAdClient.h"

namespace parapet {

// The bridge of a build with no ad service: nothing is ever ready, nothing is shown, and no
// callback ever comes.
class GameDesktopAdClient final : public IGameAdClient {
public:
    bool isRewardAdReady(std::string_view) override { return false; }
    bool isInterAdReady() override { return false; }
    bool isVideoAdReady() override { return false; }
    void showReward(std::string_view) override {}
    void showBanner(std::string_view) override {}
    void hideBanner(std::string_view) override {}
    void showInter(std::string_view) override {}
    void showVideo(std::string_view) override {}
    void openPolicy() override {}
};

}  // namespace parapet
