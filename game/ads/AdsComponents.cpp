// The component types of this folder, by the names scene data uses.
#include "engine/data/ComponentRegistry.h"
#include "game/GameComponents.h"
#include "game/ads/AdsManager.h"
#include "game/ads/GiftVideoAd.h"
#include "game/ads/VantaAdsitem.h"

namespace parapet {

void RegisterAdsComponents(ComponentRegistry& registry) {
    registry.Register<AdsManager>("AdsManager");
    registry.Register<VantaAdsitem>("VantaAdsitem");
    registry.Register<GiftVideoAd>("GiftVideoAd");
}

}  // namespace parapet
