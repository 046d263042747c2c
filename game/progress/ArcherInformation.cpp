/*
 * Fills an archer panel from the character record it points to. Start reads the price, adds the
 * range-damage upgrade to the weapon's damage range, writes both as labelled text and lights the
 * icons for the traits the record has. The code here does not refresh the panel later, so an
 * upgrade bought while it is up leaves the shown numbers as they were.
 */
#include "game/progress/ArcherInformation.h"

#include <string>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Fields.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/localization/OsselLocalizedText.h"
#include "game/progress/ShopText.h"
#include "game/progress/UpgradedCharacterParameter.h"

namespace parapet {

namespace {
// Lit: as drawn; unlit: a faint dark shape.
void Light(const Ref<Image>& icon, bool lit) {
    if (Image* image = icon.Get()) image->color = lit ? Color{1, 1, 1, 1} : Color{0, 0, 0, 0.25f};
}
}  // namespace

void ArcherInformation::Start() {
    const UpgradedCharacterParameter* type = upgradedCharacterID.Get();
    if (!type) {
        Log::Error("ArcherInformation '", gameObject().name(), "': no upgradedCharacterID set");
        return;
    }
    const WeaponEffect& effect = *type->weaponEffect;
    // The bonus shifts both ends of the range alike: 30 to 50 with a bonus of 6 reads 36~56.
    const int bonus = type->UpgradeRangeDamage();
    // 1. "EXP = 40"
    SetLabel(priceTxt, Joined({OsselLocalizedText::GetLocalizedValue("EXP"), " = ",
                               std::to_string(type->price)}));
    // 2. "DAMAGE = 36~56"
    SetLabel(damageTxt, Joined({OsselLocalizedText::GetLocalizedValue("DAMAGE"), " = ",
                                std::to_string(effect.normalDamageMin + bonus), "~",
                                std::to_string(effect.normalDamageMax + bonus)}));
    // 3.
    Light(doubleIco, type->numberOfArrow == NumberArrow::Double);
    // effectType holds one value, so at most one of the freeze and poison icons is lit.
    Light(iceIco, effect.effectType == WEAPON_EFFECT::FREEZE);
    Light(poisonIco, effect.effectType == WEAPON_EFFECT::POISON);
}

void ArcherInformation::Reflect(Fields& f) {
    f("upgradedCharacterID", upgradedCharacterID);
    f("priceTxt", priceTxt);
    f("damageTxt", damageTxt);
    f("doubleIco", doubleIco);
    f("iceIco", iceIco);
    f("poisonIco", poisonIco);
}

}  // namespace parapet
