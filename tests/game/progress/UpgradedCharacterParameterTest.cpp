/*
 * Checks how a character's bought upgrades are counted, saved and turned into bonuses. The count
 * of bought steps lives in PlayerPrefs under a key that begins with the ID, and the bonuses are
 * sums over the steps bought so far. The tests build a ladder, buy with UpgradeCharacter and read
 * back through CurrentUpgrade, which answers -1 when no step is left to buy.
 */
#include "game/progress/UpgradedCharacterParameter.h"

#include <gtest/gtest.h>

#include "engine/platform/PlayerPrefs.h"
#include "tests/support/EngineFixture.h"

namespace parapet {
namespace {

class UpgradedCharacterParameterTest : public test::EngineFixture {
protected:
    // Step i costs 100 * (i + 1) and adds 2 + i range damage and 5 critical percent, so a ladder
    // of three adds 2, 3 and 4 damage.
    UpgradedCharacterParameter* MakeType(const char* id, int steps) {
        auto* type = Create(id)->AddComponent<UpgradedCharacterParameter>();
        type->ID = id;
        for (int i = 0; i < steps; ++i) type->UpgradeSteps.push_back({100 * (i + 1), 2 + i, 5});
        return type;
    }
};

TEST_F(UpgradedCharacterParameterTest, FreshLadderReadsAsNothingBought) {
    UpgradedCharacterParameter* type = MakeType("Archer1", 3);
    type->criticalDamagePercent = 12.5f;
    EXPECT_EQ(type->CurrentUpgrade(), 0);
    EXPECT_EQ(type->UpgradeRangeDamage(), 0);
    EXPECT_FLOAT_EQ(type->UpgradeCriticalDamage(), 12.5f);
    EXPECT_EQ(MakeType("Empty", 0)->CurrentUpgrade(), -1);
}

TEST_F(UpgradedCharacterParameterTest, BuyingEveryStepSumsBonusesAndThenIgnoresMore) {
    UpgradedCharacterParameter* type = MakeType("Archer1", 3);
    // Five purchases on three steps: the last two must leave the saved count at 3.
    for (int i = 0; i < 5; ++i) type->UpgradeCharacter();
    EXPECT_EQ(type->CurrentUpgrade(), -1);
    EXPECT_EQ(PlayerPrefs::GetInt("Archer1upgradeHealthCurrent"), 3);
    EXPECT_EQ(type->UpgradeRangeDamage(), 2 + 3 + 4);
    EXPECT_FLOAT_EQ(type->UpgradeCriticalDamage(), 10.0f + 15.0f);
    EXPECT_EQ(PlayerPrefs::GetInt("Archer1UpgradeRangeDamage"), 9);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Archer1UpgradeCriticalDamage"), 25.0f);
}

TEST_F(UpgradedCharacterParameterTest, SameIdSharesOneSavedState) {
    UpgradedCharacterParameter* a = MakeType("Shared", 3);
    UpgradedCharacterParameter* b = MakeType("Shared", 3);
    a->UpgradeCharacter();
    EXPECT_EQ(b->CurrentUpgrade(), 1);
    EXPECT_EQ(b->UpgradeRangeDamage(), 2);
}

TEST_F(UpgradedCharacterParameterTest, DamagedSavedCountReadsAsNearestValidStep) {
    struct Case {
        int stored;
        int reads;
    };
    // On a ladder of three, a stored 3 or more reads as finished and a negative count as nothing
    // bought.
    for (Case c : {Case{-7, 0}, Case{0, 0}, Case{2, 2}, Case{3, -1}, Case{1 << 30, -1}}) {
        UpgradedCharacterParameter* type = MakeType("Damaged", 3);
        type->CurrentUpgrade(c.stored);
        EXPECT_EQ(type->CurrentUpgrade(), c.reads) << "stored " << c.stored;
        type->UpgradeCharacter();  // never reads outside the ladder
    }
}

}  // namespace
}  // namespace parapet
