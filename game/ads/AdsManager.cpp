/*
 * Turns each ShowRewardAd request into at most one payout, and shows the banner and interstitials
 * beside it. Buttons put a handler in AdResult and call ShowRewardAd, which resets the flags,
 * takes the waiting handlers and asks the bridge for a video. The bridge then reports the reward
 * and the close in either order, and whichever comes second calls StartReward. That starts a
 * coroutine which waits a second and calls the handlers. In test mode ShowRewardAd goes to
 * StartReward directly.
 */
#include "game/ads/AdsManager.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/data/Fields.h"
#include "engine/routine/Routine.h"
#include "game/ads/IGameAdClient.h"
#include "game/audio/SoundManager.h"
#include "game/progress/GlobalValue.h"

namespace parapet {

void AdsManager::Awake() {
    SceneManager::DontDestroyOnLoad(&gameObject());
    // A reloaded first scene brings a second manager: the first one stays, this one goes.
    if (Instance && Instance != this) {
        // Start and Update may still be reached on the duplicate: Start stops at this flag, and
        // Update finds the bridge still null.
        duplicate = true;
        Object::Destroy(&gameObject());
        return;
    }
    Instance = this;
    IInterstitialAds::Instance = this;
    // The command line can only turn test mode on; a manager whose own data asks for it keeps it
    // either way.
    if (testModeFromCommandLine) isTesMode = true;
    // The test screens start hidden, however the scene left them.
    Show(testBanner, false);
    Show(testInterstitial, false);
    Show(testRewardedVideo, false);
}

void AdsManager::Start() {
    if (duplicate) return;
    bridge = &IGameAdClient::Instance();
    // Both handlers are filed under this manager's address, the key OnDestroy uses to remove them.
    bridge->onRewardEvent.Add(this, [this](IGameAdClient& sender, const GameAdEventArgs& args) {
        HandleRewardBasedVideoRewarded(sender, args);
    });
    bridge->onRewardAdCloseEvent.Add(this,
                                     [this](IGameAdClient& sender, const GameAdEventArgs& args) {
                                         HandleRewardBasedVideoClosed(sender, args);
                                     });
    subscribed = true;
    // Comes after the subscriptions, so they are in place before the first call that shows an ad.
    showBannerAd();
}

void AdsManager::Update() {
    // IsCurrent only compares addresses, so a bridge that Install has replaced and destroyed is
    // not touched here.
    if (IGameAdClient::IsCurrent(bridge)) bridge->DispatchCallbacks();
}

void AdsManager::OnDestroy() {
    // The events live inside the bridge: if it has been replaced, they went with it and there is
    // nothing to remove.
    if (subscribed && IGameAdClient::IsCurrent(bridge)) {
        bridge->onRewardEvent.Remove(this);
        bridge->onRewardAdCloseEvent.Remove(this);
    }
    subscribed = false;
    // A duplicate being destroyed must not clear the pointers to the manager that stayed, hence
    // both comparisons.
    if (Instance == this) Instance = nullptr;
    if (IInterstitialAds::Instance == this) IInterstitialAds::Instance = nullptr;
}

void AdsManager::Show(const Ref<GameObject>& screen, bool show) {
    // A screen that is not set in the scene is skipped without an error.
    if (GameObject* go = screen.Get()) go->SetActive(show);
}

void AdsManager::showBannerAd() {
    if (isTesMode) {
        Show(testBanner, true);
        return;
    }
    IGameAdClient::Instance().showBanner("");
}

void AdsManager::ShowInterstitial() {
    Log::Info("show inter");
    if (isTesMode) {
        Show(testInterstitial, true);
        return;
    }
    // The readiness check is made here and not in showInterstitialAd, which asks the bridge
    // directly.
    if (IGameAdClient::Instance().isInterAdReady()) showInterstitialAd();
}

void AdsManager::showInterstitialAd() {
    IGameAdClient::Instance().showInter("");
}

void AdsManager::openPolicy() {
    if (!isTesMode) IGameAdClient::Instance().openPolicy();
}

void AdsManager::CloseTestInterstitial() {
    Show(testInterstitial, false);
}

bool AdsManager::isRewardAdAvailable(std::string_view scenario) {
    if (isTesMode) return true;
    const bool ready = IGameAdClient::Instance().isRewardAdReady(scenario);
    // The reward buttons ask every frame: the two lines are written when the answer changes,
    // not sixty times a second.
    if (loggedReady != static_cast<int>(ready) || loggedScenario != scenario) {
        Log::Info("Developer isReady ?....");
        Log::Info("Developer isReady video....", ready ? "True" : "False");
        loggedReady = ready;
        loggedScenario.assign(scenario);
    }
    return ready;
}

// hasBeenRewarded, shouldBeRewarded and videoClosed together describe one video and must be reset
// together: a stale hasBeenRewarded would block the next payout, and a stale videoClosed would pay
// it before the video closes.
void AdsManager::ClearFlags() {
    hasBeenRewarded = false;
    shouldBeRewarded = false;
    isFreeCoinAd = false;
    isBoostAd = false;
    isHireManagerAd = false;
    isDoubleRewardAd = false;
    isSellManagerAd = false;
    videoClosed = false;
}

void AdsManager::ShowRewardAd() {
    ClearFlags();
    // This video answers the handlers added for it; those still waiting on an earlier video
    // that closed without its reward are dropped, so they cannot be paid by this one.
    videoHandlers = AdResult.TakeAll();
    if (!isTesMode) {
        IGameAdClient::Instance().showReward("");
        return;
    }
    // Both flags are set as if the reward had been earned and paid, so a late platform callback
    // cannot pay this video again.
    hasBeenRewarded = true;
    shouldBeRewarded = true;
    Show(testRewardedVideo, true);
    StartReward();
}

void AdsManager::HandleRewardBasedVideoRewarded(IGameAdClient&, const GameAdEventArgs&) {
    // In the usual order the reward comes first: this flag is set, nothing is paid while the video
    // is open, and the close handler pays.
    shouldBeRewarded = true;
    Log::Info("Developer onReward------");
    // Some networks report the reward only after the video has closed: pay it then, once.
    if (videoClosed && !hasBeenRewarded) {
        hasBeenRewarded = true;
        StartReward();
    }
}

void AdsManager::HandleRewardBasedVideoClosed(IGameAdClient&, const GameAdEventArgs&) {
    if (shouldBeRewarded && !hasBeenRewarded) {
        hasBeenRewarded = true;
        StartReward();
        return;
    }
    // Closed without the reward (yet): nothing is paid and no result is raised.
    videoClosed = true;
}

void AdsManager::StartReward() {
    // Joins the handlers held for this video with those waiting in AdResult at this moment.
    // showVideo takes no handlers itself, so its handlers are found here.
    std::vector<RewardedAdResult> handlers = std::move(videoHandlers);
    // A moved-from vector has no promised content, so it is emptied explicitly.
    videoHandlers.clear();
    for (RewardedAdResult& h : AdResult.TakeAll()) handlers.push_back(std::move(h));
    StartCoroutine(WaitAndReward(std::move(handlers)));
}

// The handlers are taken by value so that the coroutine owns them across the wait; a reference to
// StartReward's local would dangle. Owning them also lets a handler change AdResult without
// disturbing the loop.
Routine AdsManager::WaitAndReward(std::vector<RewardedAdResult> handlers) {
    co_await WaitForSeconds(1.0f);
    Show(testRewardedVideo, false);
    // The amount is read after the wait, so a change to getRewarded during that second counts.
    // With the default of 20 each handler receives (true, 20).
    for (const RewardedAdResult& handler : handlers) handler(true, getRewarded);
}

void AdsManager::GrantCoins(int rewarded) {
    // Adds to the stored balance: 50 coins and a reward of 20 store 70.
    GlobalValue::SavedCoins(GlobalValue::SavedCoins() + rewarded);
    if (SoundManager::Instance) SoundManager::PlaySfx(SoundManager::Instance->soundPurchased);
}

// Does not reset the flags. After an earlier video has paid, ResetAdData must come first, or
// hasBeenRewarded stops both callbacks from paying this one.
void AdsManager::showVideo(std::string_view scenario) {
    Log::Info("Developer show reward....", scenario);
    if (!isTesMode) IGameAdClient::Instance().showReward(scenario);
}

void AdsManager::ResetAdData() {
    ClearFlags();
}

void AdsManager::setGameCustomData(std::string_view param) {
    Log::Info("setGameCustomData:", param);
    ParamData start = customParam;
    // The live settings are copied in first, because setAutoShowInter and setAutoShowInterInterval
    // change them without updating customParam. A key absent from the text then keeps its current
    // value.
    start.auto_show_inter = isAutoShowInterstitial;
    // Whole seconds only: 90.5 goes in as 90 and, if the text has no interval, comes back as 90.
    start.auto_show_inter_cd = static_cast<int64_t>(timeToShowInterstitial);
    const std::optional<ParamData> read = ReadParamData(param, "setGameCustomData", start);
    // Text that fails to read leaves every setting as it was.
    if (!read) return;
    customParam = *read;
    isAutoShowInterstitial = customParam.auto_show_inter;
    timeToShowInterstitial = static_cast<float>(customParam.auto_show_inter_cd);
}

void AdsManager::setAutoShowInter(std::string_view param) {
    Log::Info("setAutoShowInter:", param);
    if (const auto read = ReadParamBool(param, "setAutoShowInter", {isAutoShowInterstitial}))
        isAutoShowInterstitial = read->flag;
}

void AdsManager::setAutoShowInterInterval(std::string_view param) {
    Log::Info("setAutoShowInterInterval:", param);
    // The current interval is the starting value, so text without "val" keeps it, less any
    // fraction of a second.
    const ParamLong start{static_cast<int64_t>(timeToShowInterstitial)};
    if (const auto read = ReadParamLong(param, "setAutoShowInterInterval", start))
        timeToShowInterstitial = static_cast<float>(read->val);
}

// customParam is not listed; the two of its values used here have their own entries,
// isAutoShowInterstitial and timeToShowInterstitial.
void AdsManager::Reflect(Fields& f) {
    f("getRewarded", getRewarded);
    f("currentGameTimer", currentGameTimer);
    f("timeToShowInterstitial", timeToShowInterstitial);
    f("hasBeenRewarded", hasBeenRewarded);
    f("shouldBeRewarded", shouldBeRewarded);
    f("isAutoShowInterstitial", isAutoShowInterstitial);
    f("isFreeCoinAd", isFreeCoinAd);
    f("isBoostAd", isBoostAd);
    f("isHireManagerAd", isHireManagerAd);
    f("isDoubleRewardAd", isDoubleRewardAd);
    f("isSellManagerAd", isSellManagerAd);
    f("str_BannerID", str_BannerID);
    f("str_InterstitialID", str_InterstitialID);
    f("str_RewardID", str_RewardID);
    f("isTesMode", isTesMode);
    f("testBanner", testBanner);
    f("testInterstitial", testInterstitial);
    f("testRewardedVideo", testRewardedVideo);
}

// The entries capture this manager, so they must not be called after it is destroyed.
void AdsManager::Operations(OperationTable& ops) {
    ops.Add("ShowInterstitial", [this] { ShowInterstitial(); });
    ops.Add("ShowRewardAd", [this] { ShowRewardAd(); });
    ops.Add("showBannerAd", [this] { showBannerAd(); });
    ops.Add("showInterstitialAd", [this] { showInterstitialAd(); });
    ops.Add("ResetAdData", [this] { ResetAdData(); });
    ops.Add("CloseTestInterstitial", [this] { CloseTestInterstitial(); });
    ops.Add("openPolicy", [this] { openPolicy(); });
    ops.AddWithArg("showVideo", [this](const OpArg& a) { showVideo(a.text); });
    ops.AddWithArg("setGameCustomData", [this](const OpArg& a) { setGameCustomData(a.text); });
    ops.AddWithArg("setAutoShowInter", [this](const OpArg& a) { setAutoShowInter(a.text); });
    ops.AddWithArg("setAutoShowInterInterval",
                   [this](const OpArg& a) { setAutoShowInterInterval(a.text); });
}

}  // namespace parapet
