/*
 * Sells steps of wall strength for coins and shows how many are bought. The state is two saved
 * values, the step count and the accumulated extra strength, which Upgrade raises together.
 * UpdateStatus turns the step count into the card's look, including the maxed state, and runs at
 * the start, after a purchase, and when Upgrade finds the ladder already complete.
 */
#include "game/progress/ShopItemUpgrade.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/data/Fields.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/audio/SoundManager.h"
#include "game/localization/OsselLocalizedText.h"
#include "game/progress/GameMode.h"
#include "game/progress/GlobalValue.h"
#include "game/progress/NotEnoughCoins.h"
#include "game/progress/ShopText.h"

namespace parapet {

// UpdateStatus has to come last: on a completed wall it replaces the price just written to coinTxt
// with MAX.
void ShopItemUpgrade::Start() {
    // 1.
    if (GameMode::Instance) coinPrice = GameMode::Instance->upgradeFortressPrice;
    // 2.
    SetLabel(nameTxt, OsselLocalizedText::GetLocalizedValue(itemName));
    SetLabel(inforTxt, OsselLocalizedText::GetLocalizedValue(infor));
    SetLabel(coinTxt, std::to_string(coinPrice));
    // 3.
    UpdateStatus();
}

void ShopItemUpgrade::UpdateStatus() {
    // 1.
    int n = GlobalValue::UpgradeStrongWall();
    // 2. Maxed: the price reads MAX and the button is no longer drawn.
    if (n >= maxUpgrade) {
        SetLabel(coinTxt, OsselLocalizedText::GetLocalizedValue("MAX"));
        if (Button* button = upgradeButton.Get()) {
            button->interactable = false;
            // Only the button's image is disabled, not its object, so the object stays active.
            if (auto* image = button->GetComponent<Image>()) image->SetEnabled(false);
        }
        // A saved count above the limit is shown as the limit: 7 with a maxUpgrade of 5 becomes 5.
        n = maxUpgrade;
    }
    // 3.
    SetDots(n);
}

// Dots below the number are lit, and those at or past maxUpgrade are hidden. With seven dots, a
// maxUpgrade of 5 and a number of 2, dots 0 and 1 are lit, 2 to 4 are unlit, and 5 and 6
// disappear.
void ShopItemUpgrade::SetDots(int number) {
    for (size_t i = 0; i < upgradeDots.size(); ++i) {
        Image* image = upgradeDots[i].Get();
        if (!image) continue;
        const int index = static_cast<int>(i);
        image->sprite = index < number ? dotImageOn : dotImageOff;
        if (index >= maxUpgrade) image->gameObject().SetActive(false);
    }
}

void ShopItemUpgrade::Upgrade() {
    // A second card of the same wall may still offer a step the first one has just bought:
    // past the last step nothing is sold.
    if (GlobalValue::UpgradeStrongWall() >= maxUpgrade) {
        UpdateStatus();
        return;
    }
    if (GlobalValue::SavedCoins() >= coinPrice) {
        // 1.
        if (SoundManager::Instance) SoundManager::PlaySfx(SoundManager::Instance->soundUpgrade);
        GlobalValue::SavedCoins(GlobalValue::SavedCoins() - coinPrice);
        GlobalValue::UpgradeStrongWall(GlobalValue::UpgradeStrongWall() + 1);
        // The strength is saved as a running sum, not derived from the step count. At 0.2 per
        // step, three purchases starting from 0 give about 0.6, and a later change to
        // StrongPerUpgrade affects only the steps bought after it.
        GlobalValue::StrongWallExtra(GlobalValue::StrongWallExtra() + StrongPerUpgrade);
        // Reads the saved count again, so it must follow the writes above; after the last step it
        // switches the card to its maxed look.
        UpdateStatus();
        return;
    }
    // 2. Short of coins.
    if (SoundManager::Instance) SoundManager::PlaySfx(SoundManager::Instance->soundNotEnoughCoin);
    if (AdsManager::Instance && AdsManager::Instance->isRewardAdAvailable(""))
        NotEnoughCoins::ShowUpIfPresent();
}

void ShopItemUpgrade::Reflect(Fields& f) {
    f("itemName", itemName);
    f("infor", infor);
    f("maxUpgrade", maxUpgrade);
    f("upgradeDots", upgradeDots);
    f("dotImageOn", dotImageOn);
    f("dotImageOff", dotImageOff);
    f("nameTxt", nameTxt);
    f("inforTxt", inforTxt);
    f("coinTxt", coinTxt);
    f("coinPrice", coinPrice);
    f("upgradeButton", upgradeButton);
    f("StrongPerUpgrade", StrongPerUpgrade);
}

void ShopItemUpgrade::Operations(OperationTable& ops) {
    ops.Add("Upgrade", [this] { Upgrade(); });
    ops.Add("UpdateStatus", [this] { UpdateStatus(); });
}

}  // namespace parapet
