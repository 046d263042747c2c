package com.game.vantabridge;

// Stand-in for the platform's ad listener interface, for the bridge's tests.
public interface GameAdListener {
    void onRewardedVideoAdLoaded(String param);
    void onRewardedVideoAdShow(String param);
    void onRewardedVideoAdClosed(String param);
    void onReward(String param);
    void onInterAdShow(String param);
    void onInterAdClose(String param);
    void onVideoAdShow(String param);
    void onVideoAdClose(String param);
    void onBannerAdShow(String param);
}
