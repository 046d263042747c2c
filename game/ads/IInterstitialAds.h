#pragma once

namespace parapet {

// The part of the ad manager a battle uses: a full-screen ad when a battle ends.
class IInterstitialAds {
public:
    virtual ~IInterstitialAds() = default;
    virtual void ShowInterstitial() = 0;

    // The live ad manager, or nullptr when there is none.
    static inline IInterstitialAds* Instance = nullptr;
};

}  // namespace parapet
