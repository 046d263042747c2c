/*
 * Checks the contract by which a hit carries damage and a status effect to whatever it strikes.
 * Target plays the receiver: its TakeDamage cuts the damage to whole points and asks EffectOfHit
 * which effect applies, so tests can read both results back from its fields. Armed owns a record
 * through a shared pointer and exposes the record's contents to scene data. The tests go from the
 * bare rule, through a record's defaults, to a hit delivered by interface lookup, and end with a
 * record loaded from JSON and held by two owners.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/data/ComponentRegistry.h"
#include "engine/data/Fields.h"
#include "game/enemies/ICanTakeDamage.h"
#include "tests/support/EngineFixture.h"

namespace parapet {
namespace {

// A receiver that keeps what reached it, applying the contract's rule for status effects.
class Target : public Component, public ICanTakeDamage {
public:
    void TakeDamage(float damage, Vector2, Vector2, GameObject*, BODYPART,
                    const std::shared_ptr<WeaponEffect>& weaponEffect,
                    WEAPON_EFFECT forceEffect) override {
        // The cast drops the fraction before subtracting, so 30.9 damage takes 30 and leaves 70 of
        // 100.
        health -= static_cast<int>(damage);
        effect = EffectOfHit(weaponEffect, forceEffect);
    }
    int health = 100;
    WEAPON_EFFECT effect = WEAPON_EFFECT::NONE;
};

// Holds a record the way upgrade data and archers do.
class Armed : public Component {
public:
    std::shared_ptr<WeaponEffect> weaponEffect = std::make_shared<WeaponEffect>();
    // Passes the record itself rather than the pointer, so the pointer must already be set; that
    // is why the field starts with a fresh record.
    void Reflect(Fields& f) override { f("weaponEffect", *weaponEffect); }
};

using DamageContractTest = test::EngineFixture;

TEST_F(DamageContractTest, TheHitsEffectFollowsTheReceiverRule) {
    auto freeze = std::make_shared<WeaponEffect>();
    freeze->effectType = WEAPON_EFFECT::FREEZE;
    struct Case {
        std::shared_ptr<WeaponEffect> record;
        WEAPON_EFFECT forced;
        WEAPON_EFFECT expected;
    };
    const Case cases[] = {
        {nullptr, WEAPON_EFFECT::POISON, WEAPON_EFFECT::NONE},  // no record, no effect
        {nullptr, WEAPON_EFFECT::NONE, WEAPON_EFFECT::NONE},
        {freeze, WEAPON_EFFECT::POISON, WEAPON_EFFECT::POISON},  // forced wins
        {freeze, WEAPON_EFFECT::NONE, WEAPON_EFFECT::FREEZE},
        {std::make_shared<WeaponEffect>(), WEAPON_EFFECT::NONE, WEAPON_EFFECT::NONE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ICanTakeDamage::EffectOfHit(c.record, c.forced), c.expected)
            << static_cast<int>(c.forced);
}

TEST_F(DamageContractTest, ANewRecordCarriesNoEffectAndThirtyToFifty) {
    const WeaponEffect fresh;
    EXPECT_EQ(fresh.effectType, WEAPON_EFFECT::NONE);
    EXPECT_EQ(fresh.normalDamageMin, 30);
    EXPECT_EQ(fresh.normalDamageMax, 50);
    EXPECT_FLOAT_EQ(fresh.poisonChance, 0.1f);
    EXPECT_FLOAT_EQ(fresh.freezeTime, 5.0f);
}

TEST_F(DamageContractTest, AttackersFindTheReceiverByInterface) {
    GameObject* enemy = Create("enemy");
    enemy->AddComponent<Target>();
    GameObject* rock = Create("rock");
    ICanTakeDamage* found = enemy->GetComponent<ICanTakeDamage>();
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(rock->GetComponent<ICanTakeDamage>(), nullptr);  // nothing to hurt: ignored
    auto poison = std::make_shared<WeaponEffect>();
    poison->effectType = WEAPON_EFFECT::POISON;
    found->TakeDamage(30.9f, {}, {}, rock, BODYPART::NONE, poison, WEAPON_EFFECT::NONE);
    EXPECT_EQ(enemy->GetComponent<Target>()->health, 70);
    EXPECT_EQ(enemy->GetComponent<Target>()->effect, WEAPON_EFFECT::POISON);
    Ref<ICanTakeDamage> kept(found);
    // The component goes with its object, so after a frame the kept reference must test false
    // instead of pointing at a dead receiver.
    Object::Destroy(enemy);
    Step();
    EXPECT_FALSE(kept);
}

TEST_F(DamageContractTest, RecordsLoadByNameAndAreSharedNotCopied) {
    // The name has to be registered before the load, because the JSON asks for the component by
    // that string.
    engine().components().Register<Armed>("Armed");
    ASSERT_TRUE(LoadScene(R"({"objects": [{"name": "archer", "components": [{"type": "Armed",
        "weaponEffect": {"effectType": "FREEZE", "normalDamageMin": 12, "freezeChance": 0.5}}]}]})"));
    Armed* armed = GameObject::Find("archer")->GetComponent<Armed>();
    EXPECT_EQ(armed->weaponEffect->effectType, WEAPON_EFFECT::FREEZE);
    EXPECT_EQ(armed->weaponEffect->normalDamageMin, 12);
    EXPECT_FLOAT_EQ(armed->weaponEffect->freezeChance, 0.5f);
    // Copies only the pointer, so the change to POISON made on the archer's side must show through
    // the arrow's copy.
    std::shared_ptr<WeaponEffect> arrow = armed->weaponEffect;  // what an arrow keeps
    armed->weaponEffect->effectType = WEAPON_EFFECT::POISON;
    EXPECT_EQ(arrow->effectType, WEAPON_EFFECT::POISON);
    EXPECT_EQ(log.ErrorCount(), 0);
}

}  // namespace
}  // namespace parapet
