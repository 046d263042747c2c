/*
 * Shows a button while a rewarded video is ready and pays its coins through a handler left in
 * AdResult. A press hides the button, and the delayed AllowShow lets Update show it again.
 */
#include "game/ads/GiftVideoAd.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/data/Fields.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/audio/SoundManager.h"

namespace parapet {

void GiftVideoAd::Start() {
    if (!AdsManager::Instance) return;
    if (Text* t = rewardedTxt.Get()) t->text = std::to_string(AdsManager::Instance->getRewarded);
}

void GiftVideoAd::Update() {
    AdsManager* ads = AdsManager::Instance;
    // While allowShow is false the readiness question is not asked at all.
    const bool show = allowShow && ads && ads->isRewardAdAvailable("");
    if (GameObject* go = button.Get(); go && go->activeSelf() != show) go->SetActive(show);
}

void GiftVideoAd::WatchVideoAd() {
    SoundManager::Click();
    allowShow = false;
    const void* key = this;
    // Added before ShowRewardAd, which collects the waiting handlers. The key serves as an
    // identity only and is never dereferenced.
    AdsManager::AdResult.Add(key, [key](bool isSuccess, int rewarded) {
        AdsManager::AdResult.Remove(key);
        if (isSuccess) AdsManager::GrantCoins(rewarded);
    });
    if (AdsManager* ads = AdsManager::Instance) ads->ShowRewardAd();
    Invoke("AllowShow", 2.0f);
}

void GiftVideoAd::AllowShow() {
    allowShow = true;
}

void GiftVideoAd::AdsManager_AdResult(bool isSuccess, int rewarded) {
    AdsManager::AdResult.Remove(this);
    if (isSuccess) AdsManager::GrantCoins(rewarded);
}

void GiftVideoAd::OnDestroy() {
    // Drops only a handler still waiting; one already taken by ShowRewardAd still pays.
    AdsManager::AdResult.Remove(this);
}

void GiftVideoAd::Reflect(Fields& f) {
    f("rewardedTxt", rewardedTxt);
    f("button", button);
    f("allowShow", allowShow);
}

void GiftVideoAd::Operations(OperationTable& ops) {
    ops.Add("WatchVideoAd", [this] { WatchVideoAd(); });
    ops.Add("AllowShow", [this] { AllowShow(); });
}

}  // namespace parapet
