#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/ads/AdEvent.h"
#include "game/ads/IInterstitialAds.h"

namespace parapet {

class IGameAdClient;
class Routine;
struct GameAdEventArgs;

// The run's one ad manager, kept across scene loads: shows the banner, an interstitial after each
// battle and rewarded videos, and turns the platform's reward-earned and ad-closed callbacks into
// one result for the game. In test mode it calls no platform at all: the banner and the
// interstitial are drawn by the game, clearly marked, and a rewarded video pays after a second.
class AdsManager final : public Component, public IInterstitialAds {
public:
    // What the platform may send as JSON text; the names are the JSON keys.
    struct ParamData {
        bool auto_show_inter = false;
        int64_t auto_show_inter_cd = 0;  // seconds
        bool level_show_ad = false;
        void Reflect(Fields& f);
    };
    struct ParamBool {
        bool flag = false;
        void Reflect(Fields& f);
    };
    struct ParamLong {
        int64_t val = 0;  // seconds
        void Reflect(Fields& f);
    };
    // Each reader starts from `into` and changes only the members the text holds; bad text or a
    // member of the wrong kind is logged (naming `label` and the member) and gives nothing.
    static std::optional<ParamData> ReadParamData(std::string_view text, std::string_view label,
                                                  ParamData into);
    static std::optional<ParamBool> ReadParamBool(std::string_view text, std::string_view label,
                                                  ParamBool into);
    static std::optional<ParamLong> ReadParamLong(std::string_view text, std::string_view label,
                                                  ParamLong into);

    using RewardedAdResult = std::function<void(bool isSuccess, int rewarded)>;

    static inline AdsManager* Instance = nullptr;
    // A video's outcome. A handler waits for the next video: the one started after it was added.
    static inline AdEvent<bool, int> AdResult;
    // Set by the command line (--test-ads): every ad manager of the run starts in test mode.
    static inline bool testModeFromCommandLine = false;

    int getRewarded = 20;
    float currentGameTimer = 0.0f;
    float timeToShowInterstitial = 120.0f;
    bool hasBeenRewarded = false;
    bool shouldBeRewarded = false;
    bool isAutoShowInterstitial = false;
    bool isFreeCoinAd = false;
    bool isBoostAd = false;
    bool isHireManagerAd = false;
    bool isDoubleRewardAd = false;
    bool isSellManagerAd = false;
    std::string str_BannerID;
    std::string str_InterstitialID;
    std::string str_RewardID;
    bool isTesMode = false;
    ParamData customParam;

    // Test mode's own screens, drawn by the game (scene objects under this one).
    Ref<GameObject> testBanner;
    Ref<GameObject> testInterstitial;
    Ref<GameObject> testRewardedVideo;

    void ShowInterstitial() override;
    bool isRewardAdAvailable(std::string_view scenario);
    void ShowRewardAd();
    void showBannerAd();
    void showInterstitialAd();
    void showVideo(std::string_view scenario);
    void ResetAdData();
    void setGameCustomData(std::string_view param);
    void setAutoShowInter(std::string_view param);
    void setAutoShowInterInterval(std::string_view param);
    // The home menu's privacy-policy button: the platform's page, except in test mode, which
    // calls no platform.
    void openPolicy();
    // The close button of test mode's interstitial.
    void CloseTestInterstitial();
    // What a reward button does with a paid video: the coins go to the saved balance, with the
    // purchase sound.
    static void GrantCoins(int rewarded);

    void HandleRewardBasedVideoRewarded(IGameAdClient& sender, const GameAdEventArgs& args);
    void HandleRewardBasedVideoClosed(IGameAdClient& sender, const GameAdEventArgs& args);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Reflect(Fields& f) override;
    void Operations(OperationTable& ops) override;

private:
    Routine WaitAndReward(std::vector<RewardedAdResult> handlers);
    void StartReward();
    void ClearFlags();
    static void Show(const Ref<GameObject>& screen, bool show);

    bool duplicate = false;
    bool subscribed = false;
    IGameAdClient* bridge = nullptr;  // the one we subscribed to
    // The handlers the video in flight will answer: those added before it started.
    std::vector<RewardedAdResult> videoHandlers;
    bool videoClosed = false;  // the video in flight closed before its reward arrived
    // The last readiness answer written to the log; polled every frame, logged on a change.
    std::string loggedScenario;
    int loggedReady = -1;
};

}  // namespace parapet
