#pragma once

#include <cstdint>

#include "game/enemies/WEAPON_EFFECT.h"

namespace parapet {

class Fields;

// The effect and damage range a weapon carries. One record is shared, never copied, between an
// archer type's upgrade data, the archer, the arrows it fires and the enemies' attacks: hold it
// as std::shared_ptr<WeaponEffect> and reflect it as a record (`f("weaponEffect", *effect)`).
class WeaponEffect {
public:
    WEAPON_EFFECT effectType = WEAPON_EFFECT::NONE;
    int32_t normalDamageMin = 30;
    int32_t normalDamageMax = 50;
    float poisonChance = 0.1f;
    float poisonTime = 5.0f;
    float poisonDamagePerSec = 80.0f;
    float freezeChance = 0.1f;
    float freezeTime = 5.0f;

    void Reflect(Fields& f);
};

}  // namespace parapet
