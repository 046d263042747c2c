#pragma once

#include <jni.h>

#include <atomic>
#include <string>
#include <string_view>
#include <thread>

#include "game/ads/IGameAdClient.h"

namespace parapet {

// The bridge to the ad service of an Android build, through JNI. At set-up it makes the game's
// listener (org.parapet.ads.AdListenerBridge, which implements the platform's listener interface
// "com.game.vantabridge.GameAdListener") and hands it to a new platform helper of class
// "com.game.vantabridge.GameAdHelper". Each operation calls the helper method of the same name;
// a Java exception is logged and swallowed, and a readiness query then answers false.
//
// The platform calls back on threads of its own. A callback that arrives on the game's thread
// raises its event at once; one from another thread waits in a queue (pushed by
// compare-and-swap, no lock) until the game's next frame hands it over (DispatchCallbacks).
class GameAndroidAdClient final : public IGameAdClient {
public:
    static constexpr std::string_view TAG = "GameAndroidAdClient";

    // Sets up on the calling thread, which is taken as the game's. The Java classes must be
    // reachable from it.
    explicit GameAndroidAdClient(JavaVM* vm);
    ~GameAndroidAdClient() override;
    GameAndroidAdClient(const GameAndroidAdClient&) = delete;
    GameAndroidAdClient& operator=(const GameAndroidAdClient&) = delete;

    // The platform's start-up: make the run's bridge on this JVM.
    static void InstallFor(JavaVM* vm);

    bool isRewardAdReady(std::string_view scenarioID) override;
    bool isInterAdReady() override;
    bool isVideoAdReady() override;
    void showReward(std::string_view param) override;
    void showBanner(std::string_view param) override;
    void hideBanner(std::string_view param) override;
    void showInter(std::string_view param) override;
    void showVideo(std::string_view param) override;
    void openPolicy() override;
    void DispatchCallbacks() override;

    // The callbacks the platform invokes (through the listener), in the listener's order.
    enum class Callback : int {
        onRewardedVideoAdLoaded,
        onRewardedVideoAdShow,
        onRewardedVideoAdClosed,
        onReward,
        onInterAdShow,
        onInterAdClose,
        onVideoAdShow,
        onVideoAdClose,
        onBannerAdShow,
    };
    void Receive(Callback callback, std::string param);

    // Global reference to the platform helper; null when set-up failed.
    jobject gameAdHelper = nullptr;

private:
    struct Pending {
        Callback callback;
        std::string param;
        Pending* next;
    };
    JNIEnv* Env();
    bool SetUp(JNIEnv* env);
    bool Query(const char* operation, std::string_view argument, bool hasArgument);
    void Call(const char* operation, std::string_view argument, bool hasArgument);
    // Clears a pending Java exception and logs it; false when there was none.
    bool Caught(JNIEnv* env, std::string_view operation, bool query);
    void Raise(Callback callback, const std::string& param);

    JavaVM* vm;
    jobject listener = nullptr;
    std::thread::id gameThread;
    std::atomic<Pending*> pending{nullptr};
};

}  // namespace parapet
