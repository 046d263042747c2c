/*
 * Checks the shipped archer prefabs, first as data and then in play. The two tables list what each
 * prefab should carry; the first two tests load the templates without instantiating them and
 * compare their components, animator and upgrade records with the tables and with one another. The
 * last test loads the real battle scene for each defender, clears it of other archers and lets the
 * defender face one grunt. The log is cleared before each load or fight, so an error counted
 * afterwards belongs to the prefab named in the trace.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/ObjectCloner.h"
#include "game/archer/ArrowProjectile.h"
#include "game/archer/CheckTargetHelper.h"
#include "game/archer/Player_Archer.h"
#include "game/battle/GameManager.h"
#include "game/battle/TheFortrest.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/WeaponEffect.h"
#include "game/progress/UpgradedCharacterParameter.h"
#include "tests/support/EngineFixture.h"

namespace parapet {
namespace {

// The shipped defenders: the wall slot's chain, weakest first, then the two characters.
struct Defender {
    const char* prefab;
    // Both the upgrade record and the archer itself have to hold this value, and likewise the
    // effect below.
    NumberArrow arrows;
    WEAPON_EFFECT effect;
};

// The order matters: the tier test compares each entry with the one before it, so a new tier
// belongs at its place in strength.
const Defender kChain[] = {
    {"archers/ArcherTier1", NumberArrow::Single, WEAPON_EFFECT::NONE},
    {"archers/ArcherTier2", NumberArrow::Single, WEAPON_EFFECT::NONE},
    {"archers/ArcherTier3", NumberArrow::Single, WEAPON_EFFECT::NONE},
    {"archers/ArcherTier4", NumberArrow::Double, WEAPON_EFFECT::NONE},
    {"archers/ArcherTier5", NumberArrow::Double, WEAPON_EFFECT::NONE},
};
const Defender kCharacters[] = {
    {"archers/PoisonArcher", NumberArrow::Single, WEAPON_EFFECT::POISON},
    {"archers/FrostArcher", NumberArrow::Single, WEAPON_EFFECT::FREEZE},
};

// What the archer (and the enemy core it derives from) writes into its animator.
const char* const kParameters[] = {"speed",      "isRunning",  "isStunning", "shoot", "isLoading",
                                   "hit",        "stun",       "isDead",     "die2",  "victory",
                                   "isFreezing", "isLighting", "isPoisoning"};

// Matches the clip's own name and not the state's, and skips states without a clip. The first
// match wins; the pointer stays owned by the controller, and null means that no state plays such a
// clip.
const AnimationClip* ClipNamed(const AnimatorController& c, std::string_view name) {
    for (const AnimatorState& s : c.states)
        if (s.clip && s.clip->clipName() == name) return s.clip.get();
    return nullptr;
}

class DefenderPrefabsTest : public test::EngineFixture {
protected:
    // Gives failure messages the text behind a bare error count; empty when nothing was logged as
    // an error.
    std::string FirstError() const {
        for (const auto& line : log.Lines())
            if (line.level == LogLevel::Error) return line.text;
        return "";
    }
    // Clearing the log first makes the error count that of this load alone. The result may still
    // be null, so callers assert on it before reaching for components.
    GameObject* Template(const char* prefab) {
        log.Clear();
        GameObject* t = engine().assets().LoadTemplate(prefab);
        EXPECT_EQ(log.ErrorCount(), 0) << FirstError();
        return t;
    }
};

TEST_F(DefenderPrefabsTest, EveryDefenderCarriesWhatItsComponentsAskOfIt) {
    std::vector<Defender> all(std::begin(kChain), std::end(kChain));
    all.insert(all.end(), std::begin(kCharacters), std::end(kCharacters));
    for (const Defender& d : all) {
        // Names the prefab in each failure below, since the same checks run for seven of them.
        SCOPED_TRACE(d.prefab);
        GameObject* t = Template(d.prefab);
        ASSERT_NE(t, nullptr);
        auto* archer = t->GetComponent<Player_Archer>();
        auto* record = t->GetComponent<UpgradedCharacterParameter>();
        // These two stop the test on failure because the lines below dereference both pointers.
        ASSERT_NE(archer, nullptr);
        ASSERT_NE(record, nullptr);
        // The archer has to point at the record on its own object; one from another prefab would
        // give it that unit's damage and prices.
        EXPECT_EQ(archer->upgradedCharacterID.Get(), record);
        EXPECT_TRUE(
            archer->isFacingRight());  // the wall is on the left, the enemies come from the right
        EXPECT_NE(archer->checkTargetHelper.Get(), nullptr);
        EXPECT_NE(archer->firePostion.Get(), nullptr);
        EXPECT_NE(archer->arrow.Get(), nullptr);
        EXPECT_FALSE(archer->soundShoot.empty());
        for (GameObject* badge :
             {archer->iconIce.Get(), archer->iconPoison.Get(), archer->iconDoubleArrow.Get()}) {
            ASSERT_NE(badge, nullptr);
            EXPECT_FALSE(badge->activeSelf());  // shown by the archer at start when they apply
        }
        // The badges read the archer's own effect; the upgrade record's replaces it at start.
        EXPECT_EQ(record->numberOfArrow, d.arrows);
        EXPECT_EQ(archer->numberArrow, d.arrows);
        EXPECT_EQ(record->weaponEffect->effectType, d.effect);
        ASSERT_TRUE(archer->weaponEffect);
        EXPECT_EQ(archer->weaponEffect->effectType, d.effect);
        // An upgrade ladder whose steps cost more the higher they go.
        ASSERT_FALSE(record->UpgradeSteps.empty());
        // Starts at 1 to compare each step with the one before. Prices must rise strictly, so two
        // equal steps fail.
        for (size_t i = 1; i < record->UpgradeSteps.size(); ++i)
            EXPECT_GT(record->UpgradeSteps[i].price, record->UpgradeSteps[i - 1].price) << i;

        auto* animator = t->GetComponent<Animator>();
        ASSERT_TRUE(animator && animator->controller);
        const AnimatorController& c = *animator->controller;
        // A missing parameter gives a negative index. The archer sets these by name from code, so
        // the controller has to know each of them even if no transition uses it.
        for (const char* p : kParameters) EXPECT_GE(c.FindParameter(p), 0) << p;
        const AnimationClip* die = ClipNamed(c, "Die");
        ASSERT_NE(die, nullptr);  // the body is switched off this long after its death
        EXPECT_GT(die->length, 0.5f);
        EXPECT_FALSE(die->loop);
        for (const char* look : {"Idle", "Draw", "Hold", "Release", "Hit", "Stun", "Die2"})
            EXPECT_NE(ClipNamed(c, look), nullptr) << look;
        // The arrows leave from code on "shoot"; a "Shoot" event would start a shot of its own.
        for (const AnimatorState& s : c.states)
            EXPECT_TRUE(s.clip && s.clip->events.empty()) << s.name;
    }
}

TEST_F(DefenderPrefabsTest, EachTierOfTheChainCostsMoreHitsHarderAndSeesFurther) {
    // Points into the previous tier's template, which therefore has to stay loaded while the next
    // one is read. It is null for the first tier, which has nothing to be compared with.
    const Player_Archer* before = nullptr;
    for (const Defender& d : kChain) {
        SCOPED_TRACE(d.prefab);
        GameObject* t = Template(d.prefab);
        ASSERT_NE(t, nullptr);
        const auto* archer = t->GetComponent<Player_Archer>();
        ASSERT_TRUE(archer && archer->upgradedCharacterID && archer->checkTargetHelper);
        if (before) {
            const UpgradedCharacterParameter& now = *archer->upgradedCharacterID;
            const UpgradedCharacterParameter& was = *before->upgradedCharacterID;
            EXPECT_GT(now.price, was.price);
            EXPECT_GT(now.weaponEffect->normalDamageMin, was.weaponEffect->normalDamageMin);
            EXPECT_GT(now.weaponEffect->normalDamageMax, was.weaponEffect->normalDamageMax);
            EXPECT_GT(now.criticalDamagePercent, was.criticalDamagePercent);
            EXPECT_GT(archer->checkTargetHelper->size.x, before->checkTargetHelper->size.x);
            // shootRate is the wait between shots, so a stronger tier has the smaller value.
            EXPECT_LT(archer->shootRate, before->shootRate);
            // Saved upgrades are stored under keys that begin with the ID, so two tiers sharing
            // one would also share their upgrades.
            EXPECT_NE(now.ID, was.ID);  // each tier keeps its own upgrade state
        }
        before = archer;
    }
}

// Each defender alone on the battle's wall shoots down a grunt walking in from the first spawn
// point before it reaches the wall: its zone reaches out far enough and its arcs land.
TEST_F(DefenderPrefabsTest, EachDefenderOnTheWallShootsAGruntDown) {
    std::vector<Defender> all(std::begin(kChain), std::end(kChain));
    all.insert(all.end(), std::begin(kCharacters), std::end(kCharacters));
    for (const Defender& d : all) {
        SCOPED_TRACE(d.prefab);
        // A fresh load for each defender, so wall damage, arrows and enemies from the previous
        // fight do not carry over.
        ASSERT_TRUE(engine().scenes().LoadNow("Playing"));
        // Cleared after the load, so the check at the end counts what the fight itself logs.
        log.Clear();
        // Without the spawner the grunt placed below is the one enemy to deal with. A scene
        // lacking this object is accepted.
        if (GameObject* spawner = scene().Find("LevelEnemyManager")) Object::Destroy(spawner);
        std::vector<Player_Archer*> others;
        scene().FindObjectsOfType(others, true);
        for (Player_Archer* other : others) Object::Destroy(&other->gameObject());
        GameObject* t = engine().assets().LoadTemplate(d.prefab);
        GameObject* g = engine().assets().LoadTemplate("enemies/EnemyGrunt");
        ASSERT_TRUE(t && g);
        // The half turn about y makes the archer face right, towards the grunt, which starts 14.95
        // units away at x = 9.4.
        Instantiate(*t, {-5.55f, 0.8f, 0.0f}, {0.0f, 180.0f, 0.0f});
        GameObject* grunt = Instantiate(*g, {9.4f, 1.4f, 0.0f}, {0.0f, 0.0f, 0.0f});
        ASSERT_NE(grunt, nullptr);
        auto* foe = grunt->GetComponent<Enemy>();
        ASSERT_NE(foe, nullptr);
        TheFortrest* wall = scene().FindObjectOfType<TheFortrest>();
        ASSERT_NE(wall, nullptr);
        Step();
        // Read after one step, so the baseline is the wall's health once its components have
        // started.
        const float full = wall->currentHealth;
        const double until = Time::time() + 60.0;
        // Ends on whichever comes first: the grunt is dead, the wall has lost health, or sixty
        // seconds of game time have passed. The checks below tell these apart.
        while (Time::time() < until && foe->currentHealth > 0 && wall->currentHealth >= full)
            Step();
        EXPECT_LE(foe->currentHealth, 0);

        // Compared exactly, because even one small hit on the wall means that the grunt arrived.
        EXPECT_EQ(wall->currentHealth, full);
        EXPECT_EQ(log.ErrorCount(), 0) << FirstError();
    }
}

}  // namespace
}  // namespace parapet
