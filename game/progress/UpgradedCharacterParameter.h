#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/enemies/WeaponEffect.h"
#include "game/progress/NumberArrow.h"
#include "game/progress/UpgradeStep.h"

namespace parapet {

// One archer type: its battle price, its arrows, and its upgrade ladder with the bought state.
// The state lives only in the saved settings, under keys made of `ID` and a fixed suffix, so
// every object carrying the same `ID`, in any scene, sees the same values at once.
class UpgradedCharacterParameter final : public Component {
public:
    std::string ID = "unique ID";
    int price = 50;  // battle experience, in the archer slot
    float criticalDamagePercent = 10.0f;
    NumberArrow numberOfArrow = NumberArrow::Single;
    std::shared_ptr<WeaponEffect> weaponEffect = std::make_shared<WeaponEffect>();
    std::vector<UpgradeStep> UpgradeSteps;

    UpgradedCharacterParameter() = default;
    // A copy of a template gets its own effect record, as a separately placed type would.
    UpgradedCharacterParameter(const UpgradedCharacterParameter& other);

    // Steps bought, which is the index of the next step; -1 once the ladder is complete.
    // A damaged saved count reads as the nearest valid step: below 0 as 0, past the end as done.
    int CurrentUpgrade() const;
    void CurrentUpgrade(int steps);
    int UpgradeRangeDamage() const;  // sum of the bought steps' damage bonuses
    void UpgradeRangeDamage(int damage);
    float UpgradeCriticalDamage() const;  // the critical-hit percent now
    void UpgradeCriticalDamage(float percent);

    // Takes the next step's bonuses (the caller has charged the coins).
    void UpgradeCharacter();

    void Reflect(Fields& f) override;

private:
    std::string Key(const char* suffix) const { return ID + suffix; }
};

}  // namespace parapet
