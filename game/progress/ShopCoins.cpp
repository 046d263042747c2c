#include "game/progress/ShopCoins.h"

#include <string>

#include "engine/data/Fields.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/progress/GlobalValue.h"
#include "game/progress/ShopText.h"

namespace parapet {

void ShopCoins::OnEnable() {
    shownAt = UINT64_MAX;
    Update();
}

void ShopCoins::Update() {
    // The balance is read again only when the saved settings changed.
    const uint64_t version = PlayerPrefs::Version();
    if (version == shownAt) return;
    shownAt = version;
    SetLabel(coinTxt, std::to_string(GlobalValue::SavedCoins()));
}

void ShopCoins::Reflect(Fields& f) {
    f("coinTxt", coinTxt);
}

}  // namespace parapet
