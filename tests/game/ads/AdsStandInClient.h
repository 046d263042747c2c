/*
 * Takes the place of the platform's ad bridge: game code calls it through IGameAdClient, and a
 * test reads `calls` to see what was asked. A show call only records itself, so the test has to
 * raise the reward and the close in the order it wants to try.
 */
#pragma once

#include <string>
#include <vector>

#include "game/ads/IGameAdClient.h"

namespace parapet::test {

// A platform bridge for tests: answers readiness as told, writes down every call, and lets the
// test play the platform's callbacks.
class AdsStandInClient final : public IGameAdClient {
public:
    bool rewardReady = true;
    bool interReady = true;
    std::vector<std::string> calls;

    // Queries are recorded too, so a test that compares the whole list has to filter or clear
    // them.
    bool isRewardAdReady(std::string_view id) override {
        calls.push_back("isRewardAdReady(" + std::string(id) + ")");
        return rewardReady;
    }
    bool isInterAdReady() override {
        calls.push_back("isInterAdReady");
        return interReady;
    }
    bool isVideoAdReady() override { return false; }
    void showReward(std::string_view p) override { Call("showReward", p); }
    void showBanner(std::string_view p) override { Call("showBanner", p); }
    void hideBanner(std::string_view p) override { Call("hideBanner", p); }
    void showInter(std::string_view p) override { Call("showInter", p); }
    void showVideo(std::string_view p) override { Call("showVideo", p); }
    void openPolicy() override { calls.push_back("openPolicy"); }

    void Reward() { onRewardEvent.Raise(*this, GameAdEventArgs{"reward"}); }
    void Close() { onRewardAdCloseEvent.Raise(*this, GameAdEventArgs{"close"}); }

private:
    // Gives "showReward(gift)" for "gift" and "showBanner()" for an empty parameter.
    void Call(const char* name, std::string_view p) {
        calls.push_back(std::string(name) + "(" + std::string(p) + ")");
    }
};

}  // namespace parapet::test
