/*
 * Sells packs of arrow boosts for coins. The item type picks both the price, taken in Start, and
 * the saved counter behind the two Owned overloads, so the rest of the code need not know which
 * boost it handles. UseCoin checks and charges the balance, then DoReward adds the pack to the
 * counter, refreshes the amount label and plays the purchase sound. The owned amount is not cached
 * here; UpdateAmount reads it from the saved progress.
 */
#include "game/progress/ShopItemReward.h"

#include <string>

#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/audio/SoundManager.h"
#include "game/localization/OsselLocalizedText.h"
#include "game/progress/GameMode.h"
#include "game/progress/GlobalValue.h"
#include "game/progress/NotEnoughCoins.h"
#include "game/progress/ShopText.h"

namespace parapet {

// The numbers must stay equal to the enumerators' values, and the spelling "Posion" is part of the
// name.
std::span<const EnumName> EnumNames(ShopItemReward::ItemType) {
    static constexpr EnumName names[] = {{"DoubleArrow", 0}, {"Posion", 1}, {"Freeze", 2}};
    return names;
}

// Poison and freeze have their own counters; every other value sells double arrows.
int ShopItemReward::Owned() const {
    switch (itemType) {
        case ItemType::Posion:
            return GlobalValue::ItemPoison();
        case ItemType::Freeze:
            return GlobalValue::ItemFreeze();
        default:
            return GlobalValue::ItemDoubleArrow();
    }
}

// Must pick the same counter as the reading overload for each type, or DoReward would add to one
// boost's count and store it as another's.
void ShopItemReward::Owned(int count) {
    switch (itemType) {
        case ItemType::Posion:
            GlobalValue::ItemPoison(count);
            break;
        case ItemType::Freeze:
            GlobalValue::ItemFreeze(count);
            break;
        default:
            GlobalValue::ItemDoubleArrow(count);
            break;
    }
}

// The price is settled before its label is written. Without a GameMode instance the card keeps the
// coinPrice it already has.
void ShopItemReward::Start() {
    // 1.
    if (const GameMode* mode = GameMode::Instance) {
        switch (itemType) {
            case ItemType::Posion:
                coinPrice = mode->poisonArrowPrice;
                break;
            case ItemType::Freeze:
                coinPrice = mode->freezeArrowPrice;
                break;
            default:
                coinPrice = mode->doubleArrowPrice;
                break;
        }
    }
    // 2.-5.
    UpdateAmount();
    SetLabel(rewardedAmountTxt, Joined({"x", std::to_string(rewardedUnit)}));
    SetLabel(coinTxt, std::to_string(coinPrice));
    SetLabel(nameTxt, OsselLocalizedText::GetLocalizedValue(itemName));
}

// The counter may have changed while the card was disabled, so the amount is read again when it is
// enabled.
void ShopItemReward::OnEnable() {
    UpdateAmount();
}

void ShopItemReward::UpdateAmount() {
    SetLabel(currentAmountTxt, Joined({OsselLocalizedText::GetLocalizedValue("current"), ": ",
                                       std::to_string(Owned())}));
}

// The balance may equal the price: 50 coins buy a pack costing 50 and leave 0. One coin fewer
// charges nothing and takes the branch for a shortage.
void ShopItemReward::UseCoin() {
    // 1.
    if (GlobalValue::SavedCoins() >= coinPrice) {
        GlobalValue::SavedCoins(GlobalValue::SavedCoins() - coinPrice);
        DoReward();
        return;
    }
    // 2. Short of coins.
    if (SoundManager::Instance) SoundManager::PlaySfx(SoundManager::Instance->soundNotEnoughCoin);
    // The popup is tried only if an ads manager exists and reports a reward ad; otherwise the
    // sound is the whole answer.
    if (AdsManager::Instance && AdsManager::Instance->isRewardAdAvailable(""))
        NotEnoughCoins::ShowUpIfPresent();
}

// Charges nothing itself; UseCoin has taken the coins before calling it. Owning 3 with a
// rewardedUnit of 2 stores 5, and the store comes first because UpdateAmount reads the counter
// back.
void ShopItemReward::DoReward() {
    Owned(Owned() + rewardedUnit);
    UpdateAmount();
    if (SoundManager::Instance) SoundManager::PlaySfx(SoundManager::Instance->soundPurchased);
}

void ShopItemReward::Reflect(Fields& f) {
    f("itemName", itemName);
    f("itemType", itemType);
    f("rewardedUnit", rewardedUnit);
    f("nameTxt", nameTxt);
    f("rewardedAmountTxt", rewardedAmountTxt);
    f("currentAmountTxt", currentAmountTxt);
    f("coinPrice", coinPrice);
    f("coinTxt", coinTxt);
}

void ShopItemReward::Operations(OperationTable& ops) {
    ops.Add("UseCoin", [this] { UseCoin(); });
    ops.Add("DoReward", [this] { DoReward(); });
    ops.Add("UpdateAmount", [this] { UpdateAmount(); });
}

}  // namespace parapet
