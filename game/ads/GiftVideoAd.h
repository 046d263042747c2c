#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace parapet {

class Text;

// A gift button that plays a rewarded video for coins. After a press it stays hidden for two
// seconds, so the video has time to open. Put it beside the button object, not on it.
class GiftVideoAd final : public Component {
public:
    Ref<Text> rewardedTxt;
    Ref<GameObject> button;
    bool allowShow = true;

    void WatchVideoAd();
    void AllowShow();
    void AdsManager_AdResult(bool isSuccess, int rewarded);

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Reflect(Fields& f) override;
    void Operations(OperationTable& ops) override;
};

}  // namespace parapet
