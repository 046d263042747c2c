/*
 * Binds each setting of a weapon effect to its data name; renaming a string here breaks the link
 * to data using the old one.
 */
#include "game/enemies/WeaponEffect.h"

#include "engine/data/Fields.h"

namespace parapet {

void WeaponEffect::Reflect(Fields& f) {
    f("effectType", effectType);
    f("normalDamageMin", normalDamageMin);
    f("normalDamageMax", normalDamageMax);
    f("poisonChance", poisonChance);
    f("poisonTime", poisonTime);
    f("poisonDamagePerSec", poisonDamagePerSec);
    f("freezeChance", freezeChance);
    f("freezeTime", freezeTime);
}

}  // namespace parapet
