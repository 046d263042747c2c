/*
 * Fills a shop card from an archer type's saved upgrade state and sells the next step of its
 * ladder. Start sets the badges, builds the row of dots and then calls UpdateParameter, which
 * needs the dots to exist so that SetDots can light them. The card keeps no copy of the progress:
 * UpdateParameter reads it from the type each time, and Upgrade charges the coins, lets the type
 * record the step and repaints. Without a characterID the card logs an error at the start, and
 * later calls return early.
 */
#include "game/progress/ShopCharacterUpgrade.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Fields.h"
#include "engine/data/ObjectCloner.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/localization/OsselLocalizedText.h"
#include "game/progress/GlobalValue.h"
#include "game/progress/ShopText.h"
#include "game/progress/UpgradedCharacterParameter.h"
#include "game/ui/battle/ShowObject.h"

namespace parapet {

void ShopCharacterUpgrade::Start() {
    UpgradedCharacterParameter* type = characterID.Get();
    if (!type) {
        Log::Error("ShopCharacterUpgrade '", gameObject().name(), "': no characterID set");
        return;
    }
    // 1. The badges of what this type shoots.
    ShowObject(doubleArrow, type->numberOfArrow == NumberArrow::Double);
    ShowObject(poisonFX, type->weaponEffect->effectType == WEAPON_EFFECT::POISON);
    ShowObject(freezeFX, type->weaponEffect->effectType == WEAPON_EFFECT::FREEZE);
    // 2. One dot per step, and at least one.
    MakeDots(static_cast<int>(type->UpgradeSteps.size()));
    // 3.
    UpdateParameter();
}

// Builds the list that SetDots later paints. The placed dot is always entry 0, so a count of 0 or
// 1 makes no copies and a count of 5 makes four. With no dot set the list stays empty and SetDots
// has nothing to do.
void ShopCharacterUpgrade::MakeDots(int count) {
    upgradeDots.clear();
    GameObject* first = dot.Get();
    if (!first) {
        Log::Error("ShopCharacterUpgrade '", gameObject().name(), "': no dot set");
        return;
    }
    if (!first->GetComponent<Image>())
        Log::Error("ShopCharacterUpgrade '", gameObject().name(), "': the dot has no Image");
    // A dot without an image still takes its place in the list, so that a dot's index keeps
    // matching its step's index; SetDots passes over it.
    upgradeDots.push_back(first->GetComponent<Image>());
    std::vector<GameObject*> row{first};
    GameObject* holder = dotHoder.Get();
    for (int i = 1; i < count; ++i) {
        // Copies go under the holder when one is set, otherwise beside the first dot under the
        // same parent.
        GameObject* copy =
            Instantiate(*first, holder ? &holder->transform() : first->transform().parent());
        upgradeDots.push_back(copy->GetComponent<Image>());
        row.push_back(copy);
    }
    // Nothing lays children out by itself: stand the dots in a row about the first one's place.
    auto* rect = first->GetComponent<RectTransform>();
    if (!rect) return;
    const float spacing = dotSpacing > 0.0f ? dotSpacing : rect->sizeDelta.x + 6.0f;
    const Vector2 centre = rect->anchoredPosition();
    // Half of the row's total width lies to each side of the centre. With five dots 20 wide,
    // dotSpacing 0 and a centre at x = 100, the spacing is 26, the start is 100 - 26 * 4 / 2 = 48,
    // and the dots stand at 48, 74, 100, 126 and 152. The centre was read before the loop because
    // the first dot is moved too.
    const float start = centre.x - spacing * static_cast<float>(row.size() - 1) * 0.5f;
    for (size_t i = 0; i < row.size(); ++i)
        if (auto* r = row[i]->GetComponent<RectTransform>())
            r->SetAnchoredPosition({start + spacing * static_cast<float>(i), centre.y});
}

void ShopCharacterUpgrade::UpdateParameter() {
    UpgradedCharacterParameter* type = characterID.Get();
    if (!type) return;
    const WeaponEffect& effect = *type->weaponEffect;
    // The saved bonus is a sum over the bought steps and shifts both ends alike: a base of 30 to
    // 50 with a bonus of 4 shows 34~54.
    const int bonus = type->UpgradeRangeDamage();
    // 1. "DAMAGE: 34~54"
    SetLabel(currentRangeDamage, Joined({OsselLocalizedText::GetLocalizedValue("DAMAGE"), ": ",
                                         std::to_string(effect.normalDamageMin + bonus), "~",
                                         std::to_string(effect.normalDamageMax + bonus)}));
    // 2. "CRIT: 12.5%"
    SetLabel(currentCritical, Joined({OsselLocalizedText::GetLocalizedValue("CRIT"), ": ",
                                      GeneralFloat(type->UpgradeCriticalDamage()), "%"}));
    // The number of bought steps doubles as the index of the next one. With two of five steps
    // bought, k is 2: UpgradeSteps[2] supplies the price and bonuses, and SetDots(2) lights dots 0
    // and 1. A type with an empty ladder gives -1 as well, so its card reads MAX with its one dot
    // lit.
    const int k = type->CurrentUpgrade();
    if (k != -1) {
        // 3. The next step.
        const UpgradeStep& step = type->UpgradeSteps[static_cast<size_t>(k)];
        SetLabel(price, std::to_string(step.price));
        SetLabel(upgradeRangeDamageStep, Joined({"+", std::to_string(step.rangeDamageStep)}));
        SetLabel(upgradeCriticleStep, Joined({"+", std::to_string(step.criticalStep)}));
        SetDots(k);
    } else {
        // 4. Maxed: every dot lit.
        SetLabel(price, OsselLocalizedText::GetLocalizedValue("MAX"));
        if (Text* t = upgradeRangeDamageStep.Get()) t->gameObject().SetActive(false);
        if (Text* t = upgradeCriticleStep.Get()) t->gameObject().SetActive(false);
        SetDots(static_cast<int>(upgradeDots.size()));
    }
}

// Repaints the whole row, not just the newest dot, so the result depends on the number alone and
// repeated calls do no harm.
void ShopCharacterUpgrade::SetDots(int number) {
    for (size_t i = 0; i < upgradeDots.size(); ++i)
        if (Image* image = upgradeDots[i].Get())
            image->sprite = static_cast<int>(i) < number ? dotImageOn : dotImageOff;
}

// The step's price is read before UpgradeCharacter runs, since that call moves the saved count on
// and CurrentUpgrade would then point at the following step.
void ShopCharacterUpgrade::Upgrade() {
    UpgradedCharacterParameter* type = characterID.Get();
    if (!type) return;
    // 1.
    const int k = type->CurrentUpgrade();
    if (k == -1) return;
    // 2. Short of coins: nothing happens.
    const int cost = type->UpgradeSteps[static_cast<size_t>(k)].price;
    // A balance equal to the cost is enough and leaves 0 coins.
    if (GlobalValue::SavedCoins() < cost) return;
    // 3.
    GlobalValue::SavedCoins(GlobalValue::SavedCoins() - cost);
    // 4.
    if (SoundManager::Instance) SoundManager::PlaySfx(SoundManager::Instance->soundUpgrade);
    // 5.
    type->UpgradeCharacter();
    // Must follow UpgradeCharacter, so that the labels and dots show the state after the purchase.
    UpdateParameter();
}

// Each name is a string separate from its member, so renaming a member in code leaves its entry
// here as it was.
void ShopCharacterUpgrade::Reflect(Fields& f) {
    f("characterID", characterID);
    f("currentRangeDamage", currentRangeDamage);
    f("upgradeRangeDamageStep", upgradeRangeDamageStep);
    f("currentCritical", currentCritical);
    f("upgradeCriticleStep", upgradeCriticleStep);
    f("price", price);
    f("dot", dot);
    f("dotHoder", dotHoder);
    f("dotImageOn", dotImageOn);
    f("dotImageOff", dotImageOff);
    f("doubleArrow", doubleArrow);
    f("poisonFX", poisonFX);
    f("freezeFX", freezeFX);
    f("dotSpacing", dotSpacing);
}

void ShopCharacterUpgrade::Operations(OperationTable& ops) {
    ops.Add("Upgrade", [this] { Upgrade(); });
    ops.Add("UpdateParameter", [this] { UpdateParameter(); });
}

}  // namespace parapet
