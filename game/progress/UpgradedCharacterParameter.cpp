/*
 * Stores an archer type's upgrade progress as three saved values, each under its own key, and
 * applies the steps of the ladder to them. The reading methods supply defaults for a type never
 * upgraded, so nothing has to be set up before the first purchase. UpgradeCharacter reads the
 * current step, adds its bonuses to the saved totals and then advances the count.
 */
#include "game/progress/UpgradedCharacterParameter.h"

#include "engine/data/Fields.h"
#include "engine/platform/PlayerPrefs.h"

namespace parapet {

namespace {
constexpr const char* kCurrentUpgrade = "upgradeHealthCurrent";  // the step count, despite its name
constexpr const char* kRangeDamage = "UpgradeRangeDamage";
constexpr const char* kCriticalDamage = "UpgradeCriticalDamage";
}  // namespace

// Members are copied by hand, so a new one must be added to this list or copies will carry its
// default. The effect is cloned because copying the pointer would make both objects share one
// record.
UpgradedCharacterParameter::UpgradedCharacterParameter(const UpgradedCharacterParameter& other)
    : Component(other),
      ID(other.ID),
      price(other.price),
      criticalDamagePercent(other.criticalDamagePercent),
      numberOfArrow(other.numberOfArrow),
      weaponEffect(std::make_shared<WeaponEffect>(*other.weaponEffect)),
      UpgradeSteps(other.UpgradeSteps) {}

int UpgradedCharacterParameter::CurrentUpgrade() const {
    int stored = PlayerPrefs::GetInt(Key(kCurrentUpgrade), 0);
    if (stored < 0) stored = 0;
    return stored < static_cast<int>(UpgradeSteps.size()) ? stored : -1;
}

void UpgradedCharacterParameter::CurrentUpgrade(int steps) {
    PlayerPrefs::SetInt(Key(kCurrentUpgrade), steps);
}

int UpgradedCharacterParameter::UpgradeRangeDamage() const {
    return PlayerPrefs::GetInt(Key(kRangeDamage), 0);
}

void UpgradedCharacterParameter::UpgradeRangeDamage(int damage) {
    PlayerPrefs::SetInt(Key(kRangeDamage), damage);
}

// Until a first step is bought, the type's own percent is the answer. That purchase saves the
// total, base included: 10 with a step of 2 stores 12, and later changes to criticalDamagePercent
// no longer show.
float UpgradedCharacterParameter::UpgradeCriticalDamage() const {
    return PlayerPrefs::GetFloat(Key(kCriticalDamage), criticalDamagePercent);
}

void UpgradedCharacterParameter::UpgradeCriticalDamage(float percent) {
    PlayerPrefs::SetFloat(Key(kCriticalDamage), percent);
}

void UpgradedCharacterParameter::UpgradeCharacter() {
    const int k = CurrentUpgrade();
    // A complete or empty ladder has no next step, and -1 must not reach the index below.
    if (k == -1) return;
    const UpgradeStep& step = UpgradeSteps[static_cast<size_t>(k)];
    UpgradeRangeDamage(UpgradeRangeDamage() + step.rangeDamageStep);
    UpgradeCriticalDamage(UpgradeCriticalDamage() + static_cast<float>(step.criticalStep));
    CurrentUpgrade(k + 1);
}

void UpgradedCharacterParameter::Reflect(Fields& f) {
    f("ID", ID);
    f("price", price);
    f("criticalDamagePercent", criticalDamagePercent);
    f("numberOfArrow", numberOfArrow);
    f("weaponEffect", *weaponEffect);
    f("UpgradeSteps", UpgradeSteps);
}

}  // namespace parapet
