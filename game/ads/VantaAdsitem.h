#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace parapet {

class Text;

// A "watch a video for coins" button: shown only while a rewarded video can be played, with the
// coins it pays on its label ("NO AD AVAILABLE NOW!" otherwise). Put it beside the button
// object, not on it: the button object is what it hides.
class VantaAdsitem final : public Component {
public:
    Ref<GameObject> but;
    Ref<Text> rewardedTxt;

    void WatchVideoAd();
    void AdsManager_AdResult(bool isSuccess, int rewarded);

    void Update() override;
    void OnDestroy() override;
    void Reflect(Fields& f) override;
    void Operations(OperationTable& ops) override;

private:
    int shownState = -1;   // the label's last state: 0 no ad, 1 an ad
    int shownReward = -1;  // and the coins it read
};

}  // namespace parapet
