/*
 * Polls the ad manager each frame to show or hide a button and keep its label current, and on a
 * press plays a rewarded video. The press leaves a handler in AdResult, which the manager calls
 * with the coins once the video has paid.
 */
#include "game/ads/VantaAdsitem.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/data/Fields.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/audio/SoundManager.h"
#include "game/localization/OsselLocalizedText.h"

namespace parapet {

void VantaAdsitem::Update() {
    AdsManager* ads = AdsManager::Instance;
    const bool available = ads && ads->isRewardAdAvailable("");
    if (GameObject* go = but.Get(); go && go->activeSelf() != available) go->SetActive(available);
    // The label changes only when what it says does: no string is built on a steady frame.
    const int reward = available ? ads->getRewarded : 0;
    // Both remembered values start at -1, so the first frame writes the label. With 20 coins the
    // state goes to 1 and 20 and the label reads "+20".
    if (shownState == static_cast<int>(available) && shownReward == reward) return;
    shownState = available;
    shownReward = reward;
    Text* t = rewardedTxt.Get();
    if (!t) return;
    if (available) {
        t->text.assign(1, '+');
        t->text += std::to_string(reward);
    } else {
        t->text = OsselLocalizedText::GetLocalizedValue("NO AD AVAILABLE NOW!");
    }
}

void VantaAdsitem::WatchVideoAd() {
    AdsManager* ads = AdsManager::Instance;
    if (!ads) return;
    SoundManager::Click();
    // The handler holds nothing of this button, so a reward still arrives after a scene change.
    const void* key = this;
    // Must precede ShowRewardAd, which takes the handlers waiting at that moment.
    AdsManager::AdResult.Add(key, [key](bool isSuccess, int rewarded) {
        AdsManager::AdResult.Remove(key);
        if (isSuccess) AdsManager::GrantCoins(rewarded);
    });
    ads->ShowRewardAd();
}

void VantaAdsitem::AdsManager_AdResult(bool isSuccess, int rewarded) {
    AdsManager::AdResult.Remove(this);
    if (isSuccess) AdsManager::GrantCoins(rewarded);
}

void VantaAdsitem::OnDestroy() {
    // Removes a handler no video has taken yet; those already taken are out of AdResult and
    // unaffected.
    AdsManager::AdResult.Remove(this);
}

void VantaAdsitem::Reflect(Fields& f) {
    f("but", but);
    f("rewardedTxt", rewardedTxt);
}

void VantaAdsitem::Operations(OperationTable& ops) {
    ops.Add("WatchVideoAd", [this] { WatchVideoAd(); });
}

}  // namespace parapet
