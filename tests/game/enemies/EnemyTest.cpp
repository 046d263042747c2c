/*
 * Exercises an enemy's status effects, death, rewards and health bar with a working game manager,
 * sound manager and animator around it. Set-up that the enemy's start must see comes first, then
 * Begin runs that start; from there tests act through Hit or the effect calls and often step time
 * just short of a deadline and then just past it. Outcomes are read from the enemy's fields, the
 * animator's bools and the count of named clips played. Much of it concerns effects that overlap,
 * where the end of an older one must not disturb what came later.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "game/audio/SoundManager.h"
#include "game/battle/GameManager.h"
#include "game/effects/SpawnSystemHelper.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/GiveCoinWhenDie.h"
#include "game/enemies/GiveExpWhenDie.h"
#include "game/enemies/HealthBarEnemyNew.h"
#include "game/progress/GlobalValue.h"
#include "tests/support/EngineFixture.h"

namespace parapet {
namespace {

using Clips = std::vector<std::shared_ptr<AudioClip>>;

// Returns a list of one because the enemy's sound fields hold lists; the name is what the audio
// history is counted by.
Clips MakeClip(const char* name) {
    return {std::make_shared<AudioClip>(name, 1, std::vector<int16_t>(480, 0))};
}

// An enemy that counts its deaths, as a subclass sees them.
class CountingEnemy : public Enemy {
public:
    // Counts before handing on to the base, so a repeated call shows up in deaths even if the base
    // would do nothing the second time.
    void Die() override {
        ++deaths;
        Enemy::Die();
    }
    int deaths = 0;
};

// One enemy on its own object with an animator that offers the effect looks, a sound manager
// and a game manager; the enemy's own health bar comes from the game's "HealthBar" resource.
class EnemyTest : public test::EngineFixture {
protected:
    // Builds everything but leaves the enemy's first frame to Begin, so a test can still add
    // components or change fields before it. The run values are global and outlive a test, hence
    // the reset here and again in the destructor.
    EnemyTest() {
        GlobalValue::ResetRunValues();
        Create("Sound")->AddComponent<SoundManager>();
        manager = Create("GameManager")->AddComponent<GameManager>();
        body = Create("Enemy");
        animator = body->AddComponent<Animator>();
        animator->controller = Looks();
        enemy = body->AddComponent<CountingEnemy>();
        enemy->soundHit = MakeClip("hit");
        enemy->soundDie = MakeClip("die");
        enemy->soundDieBlow = MakeClip("blow");
    }
    ~EnemyTest() override { GlobalValue::ResetRunValues(); }

    static std::shared_ptr<AnimatorController> Looks() {
        auto c = std::make_shared<AnimatorController>();
        for (const char* name : {"isFreezing", "isLighting", "isPoisoning"})
            c->parameters.push_back({name, AnimatorParameterType::Bool, 0.0f});
        c->parameters.push_back({"spawn", AnimatorParameterType::Trigger, 0.0f});
        c->states.push_back({"Idle", nullptr, 1.0f});
        return c;
    }
    // Health has to be assigned before the frame, since the enemy takes its currentHealth from it
    // when it starts.
    void Begin(int healthPoints = 100) {
        enemy->health = healthPoints;
        Step();  // Start
    }
    bool Look(const char* name) const { return animator->GetBool(name); }
    // The chance goes to both freeze and poison; 1 makes them certain and 0 rules them out.
    static std::shared_ptr<WeaponEffect> Record(WEAPON_EFFECT type, float chance = 1.0f) {
        auto r = std::make_shared<WeaponEffect>();
        r->effectType = type;
        r->freezeChance = chance;
        r->poisonChance = chance;
        return r;
    }
    void Hit(float damage, const std::shared_ptr<WeaponEffect>& record = nullptr,
             WEAPON_EFFECT forced = WEAPON_EFFECT::NONE) {
        enemy->TakeDamage(damage, {}, {0.5f, 0.5f}, nullptr, BODYPART::NONE, record, forced);
    }

    GameManager* manager = nullptr;
    GameObject* body = nullptr;
    Animator* animator = nullptr;
    CountingEnemy* enemy = nullptr;
};

// ---- status effects ---------------------------------------------------------------------------

enum class Op { Freeze, Lighting, Burning, Poison, Shoking };

// One row of the table: the effect already present, the call made on top of it, and the effect
// expected afterwards. A refused call can still change the state, because the old effect may be
// cleared before the new one fails.
struct EffectCase {
    ENEMYEFFECT inForce;
    Op op;
    bool allowed;  // the enemy's can-be flag for the operation (lightning has none)
    ENEMYEFFECT result;
    const char* note;
};

TEST_F(EnemyTest, EachEffectStartsOrYieldsByTheEffectInForce) {
    using E = ENEMYEFFECT;
    const EffectCase cases[] = {
        {E::NONE, Op::Freeze, true, E::FREEZE, "freeze applies"},
        {E::FREEZE, Op::Freeze, true, E::FREEZE, "already frozen: nothing"},
        {E::SHOKING, Op::Freeze, true, E::FREEZE, "shock cleared, then frozen"},
        {E::BURNING, Op::Freeze, false, E::NONE, "burning cleared though the freeze fails"},
        {E::POISON, Op::Freeze, true, E::FREEZE, "poison is replaced, not cleared"},
        {E::NONE, Op::Freeze, false, E::NONE, "cannot be frozen"},
        {E::FREEZE, Op::Lighting, true, E::FREEZE, "a frozen body is not struck again"},
        {E::BURNING, Op::Lighting, true, E::FREEZE, "lightning holds the body like a freeze"},
        {E::POISON, Op::Lighting, true, E::FREEZE, ""},
        {E::BURNING, Op::Burning, true, E::BURNING, "already burning: nothing"},
        {E::SHOKING, Op::Burning, false, E::NONE, "shock cleared though burning fails"},
        {E::FREEZE, Op::Burning, true, E::BURNING, "unfrozen first"},
        {E::FREEZE, Op::Burning, false, E::NONE, "unfrozen though burning fails"},
        {E::POISON, Op::Burning, true, E::BURNING, ""},
        {E::BURNING, Op::Poison, true, E::BURNING, "burning bodies are not poisoned"},
        {E::POISON, Op::Poison, true, E::POISON, "already poisoned: nothing"},
        {E::FREEZE, Op::Poison, true, E::POISON, "unfrozen first"},
        {E::SHOKING, Op::Poison, false, E::NONE, "shock cleared though poison fails"},
        {E::SHOKING, Op::Shoking, true, E::SHOKING, "already shocked: nothing"},
        {E::BURNING, Op::Shoking, false, E::NONE, "burning cleared though shock fails"},
        {E::FREEZE, Op::Shoking, true, E::SHOKING, "unfrozen first"},
        {E::POISON, Op::Shoking, true, E::SHOKING, ""},
    };
    Begin(100000);
    for (const EffectCase& c : cases) {
        SCOPED_TRACE(c.note);
        // Puts the state in place without raising its look, so each row starts from a known effect
        // whatever the row before left. That is why a body already frozen is expected to show no
        // freezing look when Freeze does nothing.
        enemy->SetEnemyEffect(c.inForce);
        enemy->canBeFreeze = enemy->canBeBurn = enemy->canBePoison = enemy->canBeShock = c.allowed;
        switch (c.op) {
            case Op::Freeze:
                enemy->Freeze(5.0f, nullptr);
                break;
            case Op::Lighting:
                enemy->Lighting(0.5f, nullptr);
                break;
            case Op::Burning:
                enemy->Burning(0.0f, nullptr);
                break;
            case Op::Poison:
                enemy->Poison(0.0f, 5.0f, nullptr);
                break;
            case Op::Shoking:
                enemy->Shoking(0.0f, nullptr);
                break;
        }
        EXPECT_EQ(enemy->enemyEffect, c.result) << static_cast<int>(c.inForce);
        // The look of an effect that began shows at once; one that did not begin shows nothing.
        const ENEMYEFFECT own = c.op == Op::Freeze || c.op == Op::Lighting ? E::FREEZE
                                : c.op == Op::Poison                       ? E::POISON
                                                                           : E::NONE;
        // Lightning counts FREEZE as its own effect, as it holds the body the same way. A row such
        // as FREEZE followed by Freeze ends in its own effect without having begun, so its look
        // must stay down. Burning and shock have no look here, and for them the value goes unused.
        const bool began = c.result == own && c.inForce != own;
        const char* look = c.op == Op::Freeze     ? "isFreezing"
                           : c.op == Op::Lighting ? "isLighting"
                           : c.op == Op::Poison   ? "isPoisoning"
                                                  : nullptr;
        if (look) {
            EXPECT_EQ(Look(look), began) << look;
        }
        // Stopping the coroutines also stops the ends that would have lowered the looks, so they
        // are lowered by hand for the next row.
        enemy->StopAllCoroutines();
        for (const char* name : {"isFreezing", "isLighting", "isPoisoning"})
            animator->SetBool(name, false);
    }
}

TEST_F(EnemyTest, AHitsEffectDecidesWhetherTheBodyReacts) {
    using W = WEAPON_EFFECT;
    struct Case {
        ENEMYEFFECT inForce;
        W record;
        W forced;
        float chance;
        bool reacts;
        ENEMYEFFECT result;
        const char* note;
    };
    const Case cases[] = {
        {ENEMYEFFECT::NONE, W::NONE, W::NONE, 1.0f, true, ENEMYEFFECT::NONE, "plain hit"},
        {ENEMYEFFECT::NONE, W::FREEZE, W::NONE, 0.0f, false, ENEMYEFFECT::NONE,
         "a freeze that fails its chance: no reaction"},
        {ENEMYEFFECT::NONE, W::FREEZE, W::NONE, 1.0f, false, ENEMYEFFECT::FREEZE, "frozen"},
        {ENEMYEFFECT::NONE, W::FREEZE, W::POISON, 1.0f, false, ENEMYEFFECT::POISON,
         "the forced effect wins"},
        {ENEMYEFFECT::FREEZE, W::LIGHTING, W::NONE, 1.0f, true, ENEMYEFFECT::FREEZE,
         "lightning on a frozen body: still reacts"},
        {ENEMYEFFECT::NONE, W::LIGHTING, W::NONE, 1.0f, true, ENEMYEFFECT::FREEZE, "struck"},
    };
    // The hit sound stands for the reaction throughout: a row that should not react must play
    // none. Health is large because the rows share one enemy.
    Begin(100000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        enemy->SetEnemyEffect(c.inForce);
        audio().ClearHistory();
        Hit(1.0f, Record(c.record, c.chance), c.forced);
        EXPECT_EQ(audio().Count("hit"), c.reacts ? 1 : 0);
        EXPECT_EQ(enemy->enemyEffect, c.result);
        enemy->StopAllCoroutines();
    }
    // No record: nothing applies, whatever is forced.
    enemy->SetEnemyEffect(ENEMYEFFECT::NONE);
    Hit(1.0f, nullptr, W::POISON);
    EXPECT_EQ(enemy->enemyEffect, ENEMYEFFECT::NONE);
    // Less than a whole point takes nothing, yet the body still reacts.
    const int before = enemy->currentHealth;
    audio().ClearHistory();
    Hit(0.9f);
    EXPECT_EQ(enemy->currentHealth, before);
    EXPECT_EQ(audio().Count("hit"), 1);
}

TEST_F(EnemyTest, AFreezeEndsAfterItsTimeAndTakesItsLookAlong) {
    Begin();
    enemy->Freeze(2.0f, nullptr);
    // 1.9 s and then 2.1 s bracket the end at 2 s, leaving a tenth for frame rounding.
    StepSeconds(1.9);
    EXPECT_EQ(enemy->enemyEffect, ENEMYEFFECT::FREEZE);
    EXPECT_TRUE(Look("isFreezing"));
    StepSeconds(0.2);
    EXPECT_EQ(enemy->enemyEffect, ENEMYEFFECT::NONE);
    EXPECT_FALSE(Look("isFreezing"));
}

TEST_F(EnemyTest, AnOldFreezeTimerDoesNotEndALaterFreeze) {
    Begin(100000);
    enemy->Freeze(5.0f, nullptr);  // its timer is due at 5 s
    StepSeconds(1.0);
    // Ends the freeze early while its timer is still due, which sets up the case: at 5.5 s that
    // time has passed, and the second freeze must still hold.
    enemy->Poison(1.0f, 1.0f, nullptr);  // unfreezes; the poison ends at 2 s
    StepSeconds(2.0);
    ASSERT_EQ(enemy->enemyEffect, ENEMYEFFECT::NONE);
    enemy->Freeze(5.0f, nullptr);  // at 3 s, due at 8 s
    StepSeconds(2.5);              // past the first freeze's timer
    EXPECT_EQ(enemy->enemyEffect, ENEMYEFFECT::FREEZE);
    EXPECT_TRUE(Look("isFreezing"));
    StepSeconds(2.6);
    EXPECT_EQ(enemy->enemyEffect, ENEMYEFFECT::NONE);
}

TEST_F(EnemyTest, EveryLookEndsWithItsEffectWhateverEndedIt) {
    Begin(100000);
    enemy->Lighting(0.5f, nullptr);
    ASSERT_TRUE(Look("isLighting"));
    // Lightning holds the body as a freeze but has its own look, so clearing the hold has to lower
    // isLighting too, not just isFreezing.
    enemy->Shoking(0.0f, nullptr);  // ends the strike early
    EXPECT_FALSE(Look("isLighting"));
    StepSeconds(2.5);  // the shock wears off
    enemy->Freeze(1.0f, nullptr);
    enemy->Burning(0.0f, nullptr);  // ends the freeze early
    EXPECT_FALSE(Look("isFreezing"));
    EXPECT_EQ(enemy->enemyEffect, ENEMYEFFECT::BURNING);
}

// ---- poison -----------------------------------------------------------------------------------

TEST_F(EnemyTest, PoisonTicksOncePerSecondWeakenedByResistance) {
    struct Case {
        float resist;
        int minTick;
        int maxTick;
    };
    // 80 damage a second; a tick is 80 x r %, r drawn in [90 - resist, 100 - resist].
    const Case cases[] = {{10.0f, 64, 72}, {0.0f, 72, 80}, {95.0f, 0, 4}, {100.0f, 0, 0}};
    Begin(100000);
    // With 10 percent resistance r lies between 80 and 90, so a tick takes 64 to 72. At 95 it lies
    // between -5 and 5, so negative draws have to be held at 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resist);
        enemy->resistPoisonPercent = c.resist;
        // Repeated because r is drawn at random, giving eight chances to leave the range.
        for (int round = 0; round < 8; ++round) {
            const int before = enemy->currentHealth;
            // A 1 s poison has a single tick at its very end, so that tick, the restored speed and
            // the lowered look arrive together.
            enemy->Poison(80.0f, 1.0f, nullptr);
            StepSeconds(0.95);
            EXPECT_EQ(enemy->currentHealth, before);  // nothing before the first second
            EXPECT_FLOAT_EQ(enemy->multipleSpeed, 0.3f);
            StepSeconds(0.1);
            const int tick = before - enemy->currentHealth;
            EXPECT_GE(tick, c.minTick);  // never a heal, however resistant
            EXPECT_LE(tick, c.maxTick);
            EXPECT_EQ(enemy->enemyEffect, ENEMYEFFECT::NONE);
            EXPECT_FLOAT_EQ(enemy->multipleSpeed, 1.0f);
            EXPECT_FALSE(Look("isPoisoning"));
        }
    }
}

TEST_F(EnemyTest, ThePoisonRunsItsTicksThenRestoresTheBody) {
    Begin(1000);
    enemy->Poison(80.0f, 5.0f, nullptr);
    // Four ticks are in and the fifth is due at 5 s, which is also the end. The total then lies
    // between 5 x 64 = 320 and 5 x 72 = 360, the 10 percent row of the table above, as no
    // resistance is set here.
    StepSeconds(4.95);
    EXPECT_EQ(enemy->enemyEffect, ENEMYEFFECT::POISON);
    StepSeconds(0.1);
    EXPECT_GE(1000 - enemy->currentHealth, 5 * 64);
    EXPECT_LE(1000 - enemy->currentHealth, 5 * 72);
    EXPECT_EQ(enemy->enemyEffect, ENEMYEFFECT::NONE);

    // Shorter than a second: slowed and restored at once, unharmed.
    const int before = enemy->currentHealth;
    enemy->Poison(80.0f, 0.9f, nullptr);
    // No frame has run since the call: with no whole second to tick, slowing and restoring both
    // happen inside Poison.
    EXPECT_FLOAT_EQ(enemy->multipleSpeed, 1.0f);
    EXPECT_FALSE(Look("isPoisoning"));
    StepSeconds(2.0);
    EXPECT_EQ(enemy->currentHealth, before);
}

TEST_F(EnemyTest, APoisonReplacedByAFreezeStillRestoresSpeedAndLookAtItsEnd) {
    Begin(1000);
    enemy->Poison(80.0f, 2.0f, nullptr);
    StepSeconds(0.5);
    // Takes over the state while the poison goes on ticking beneath it, at 1 s and 2 s.
    enemy->Freeze(10.0f, nullptr);
    StepSeconds(2.0);  // both ticks taken while frozen
    EXPECT_LE(enemy->currentHealth, 1000 - 2 * 64);
    EXPECT_EQ(enemy->enemyEffect, ENEMYEFFECT::FREEZE);  // the freeze goes on
    EXPECT_FLOAT_EQ(enemy->multipleSpeed, 1.0f);
    EXPECT_FALSE(Look("isPoisoning"));
    EXPECT_TRUE(Look("isFreezing"));
}

TEST_F(EnemyTest, AnOldPoisonsEndLeavesALaterPoisoningAlone) {
    Begin(100000);
    enemy->Poison(10.0f, 3.0f, nullptr);  // ends at 3 s
    StepSeconds(0.5);
    // A freeze in between is needed, since poisoning a body already in POISON does nothing; once
    // it has thawed, the second poisoning starts while the first is still running.
    enemy->Freeze(0.5f, nullptr);
    StepSeconds(1.0);                     // thawed at 1 s
    enemy->Poison(10.0f, 5.0f, nullptr);  // a second poisoning, until 6.5 s
    StepSeconds(2.0);                     // the first one's end has passed
    // At 3.5 s the first poisoning is over. Had its end reset the shared speed and look without
    // regard to the later one, the body would be back at full speed here.
    EXPECT_EQ(enemy->enemyEffect, ENEMYEFFECT::POISON);
    EXPECT_FLOAT_EQ(enemy->multipleSpeed, 0.3f);
    EXPECT_TRUE(Look("isPoisoning"));
}

// ---- death and rewards ------------------------------------------------------------------------

TEST_F(EnemyTest, RewardsArePaidOncePerDeathAndKeptAfterALoss) {
    auto* coin = body->AddComponent<GiveCoinWhenDie>();
    coin->coinGiveMin = coin->coinGiveMax = 5;
    auto* exp = body->AddComponent<GiveExpWhenDie>();
    // The upper bound is left out of the draw, so 4 to 5 pays 4; the coin range above, with equal
    // ends, pays exactly 5.
    exp->expMin = 4;
    exp->expMax = 5;
    Begin(300);
    manager->currentExp = 0;
    const int coinsBefore = GlobalValue::SavedCoins();
    // Leaves ticks pending at the time of death. The first takes 64 to 72 of 300, the hit of 1000
    // kills, and the 5 s that follow cover the remaining ticks, none of which may pay again.
    enemy->Poison(80.0f, 5.0f, nullptr);
    StepSeconds(1.05);
    Hit(1000.0f);  // killed between two poison ticks
    StepSeconds(5.0);
    EXPECT_EQ(enemy->deaths, 1);
    EXPECT_EQ(GlobalValue::SavedCoins(), coinsBefore + 5);
    EXPECT_EQ(manager->currentExp, 4);
    manager->GameOver();
    EXPECT_EQ(GlobalValue::SavedCoins(), coinsBefore + 5);  // in the store already
}

TEST_F(EnemyTest, APoisonTickThatKillsDiesOnce) {
    Begin(100);
    // Ticks of 64 to 72 leave 28 to 36 of 100 after the first, so the second kills at 2 s.
    // Stepping to 6 s passes the three ticks that were still due, which must not call Die again.
    enemy->Poison(80.0f, 5.0f, nullptr);
    StepSeconds(6.0);
    EXPECT_EQ(enemy->deaths, 1);
    EXPECT_EQ(enemy->enemyState, ENEMYSTATE::DEATH);
    EXPECT_FLOAT_EQ(enemy->multipleSpeed, 1.0f);
}

TEST_F(EnemyTest, ABlownUpEnemyExplodesWithBloodAndItsOwnSound) {
    auto blood = std::make_unique<GameObject>("Blood");
    auto boom = std::make_unique<GameObject>("Boom");
    auto* pool = Create("Pool")->AddComponent<SpawnSystemHelper>();
    pool->objectsToPreload = {blood.get(), boom.get()};
    // Eight and four copies are more than the most that may show, 5 puddles and 2 explosions.
    pool->objectsToPreloadTimes = {8, 4};
    enemy->dieBehavior = DIEBEHAVIOR::BLOWUP;
    enemy->bloodPuddleFX = blood.get();
    enemy->explosionFX = {boom.get()};
    body->transform().SetPosition({3.0f, 1.0f, 0.0f});
    Begin(50);
    audio().ClearHistory();
    Hit(60.0f);
    EXPECT_EQ(enemy->enemyEffect, ENEMYEFFECT::EXPLOSION);
    EXPECT_EQ(audio().Count("blow"), 1);
    EXPECT_EQ(audio().Count("die"), 0);
    // Pooled copies exist whether used or not, so only active ones count as spawned.
    auto active = [&](const GameObject& t) {
        int n = 0;
        for (const auto& copy : pool->instantiatedObjects.at(t.GetInstanceID()))
            if (copy->activeSelf()) ++n;
        return n;
    };
    // One puddle from the hit itself, then 2 to 4 around the body.
    EXPECT_GE(active(*blood), 3);
    EXPECT_LE(active(*blood), 5);
    EXPECT_GE(active(*boom), 1);
    EXPECT_LE(active(*boom), 2);
    for (const auto& copy : pool->instantiatedObjects.at(boom->GetInstanceID()))
        if (copy->activeSelf()) {
            EXPECT_EQ(copy->transform().position(), Vector3(3.0f, 1.0f, 0.0f));
        }
    EXPECT_EQ(enemy->deaths, 1);
}

TEST_F(EnemyTest, ADeadEnemyTakesNoHitsAndDoesNotWalkAgain) {
    Begin(10);
    // The chase would begin after 1 s. Death comes at 0.1 s, and the last 1.5 s run past that
    // moment to show that the pending walk does not replace DEATH.
    enemy->DetectPlayer(1.0f);
    StepSeconds(0.1);
    EXPECT_EQ(enemy->enemyState, ENEMYSTATE::IDLE);  // waits before the chase
    Hit(20.0f);
    ASSERT_EQ(enemy->enemyState, ENEMYSTATE::DEATH);
    audio().ClearHistory();
    Hit(5.0f);
    // 10 - 20 is kept as -10, not raised to 0; a second hit taken would show as -15.
    EXPECT_EQ(enemy->currentHealth, -10);
    EXPECT_EQ(audio().Count("hit"), 0);
    StepSeconds(1.5);
    EXPECT_EQ(enemy->enemyState, ENEMYSTATE::DEATH);
}

TEST_F(EnemyTest, ALostBattleLeavesItIdle) {
    Begin();
    // Confirms it was walking, so that the IDLE below is a change made by the loss.
    ASSERT_EQ(enemy->enemyState, ENEMYSTATE::WALK);
    manager->GameOver();
    EXPECT_FALSE(enemy->isPlaying);
    EXPECT_EQ(enemy->enemyState, ENEMYSTATE::IDLE);
}

// ---- health bar -------------------------------------------------------------------------------

TEST_F(EnemyTest, TheBarShowsOnAHitAndFadesASecondLater) {
    body->transform().SetPosition({2.0f, 0.0f, 0.0f});
    Begin(100);
    HealthBarEnemyNew* bar = enemy->healthBar.Get();
    ASSERT_NE(bar, nullptr);
    Step();  // the bar's own start
    SpriteRenderer* fill = bar->barImage.Get();
    SpriteRenderer* frame = bar->backgroundImage.Get();
    ASSERT_TRUE(fill && frame);
    EXPECT_FLOAT_EQ(fill->color.a, 0.0f);  // invisible until something changes
    EXPECT_EQ(bar->transform().position(), Vector3(2.0f, 1.5f, 0.0f));

    Hit(25.0f);
    EXPECT_FLOAT_EQ(fill->color.a, 1.0f);
    EXPECT_FLOAT_EQ(bar->healthBar->localScale().x, 0.75f);
    StepSeconds(0.5);
    // Comes 0.5 s after the first hit, so 0.9 s later the first hit is 1.4 s old and its bar would
    // be fading; full alpha there proves the restart. Counted from this hit, 1.25 s falls within
    // the fade and 1.6 s after it.
    Hit(25.0f);  // restarts the timer
    StepSeconds(0.9);
    EXPECT_FLOAT_EQ(fill->color.a, 1.0f);
    EXPECT_FLOAT_EQ(frame->color.a, 1.0f);
    StepSeconds(0.35);  // fading
    EXPECT_GT(fill->color.a, 0.0f);
    EXPECT_LT(fill->color.a, 1.0f);
    StepSeconds(0.35);
    EXPECT_FLOAT_EQ(fill->color.a, 0.0f);
    EXPECT_FLOAT_EQ(frame->color.a, 0.0f);

    // Health goes from 50 to -10, but the fill stops at 0 instead of turning negative.
    Hit(60.0f);  // the killing hit: gone at once, no fade
    EXPECT_FLOAT_EQ(bar->healthBar->localScale().x, 0.0f);
    EXPECT_FALSE(bar->gameObject().activeSelf());
}

TEST_F(EnemyTest, TheBarTurnsWithTheBody) {
    Begin();
    HealthBarEnemyNew* bar = enemy->healthBar.Get();
    ASSERT_NE(bar, nullptr);
    // The bar picks the turn up when a frame runs, so a step must come between the change and the
    // check.
    body->transform().SetLocalScale({-1.0f, 1.0f, 1.0f});
    Step();
    EXPECT_LT(bar->transform().localScale().x, 0.0f);
    body->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
    Step();
    EXPECT_GT(bar->transform().localScale().x, 0.0f);
}

// The quick answers for the usual turns agree with the general rule everywhere.
TEST(EnemyFacing, TheUsualTurnsAnswerAsTheGeneralRule) {
    // 180, -180 and 540 all reduce to 180, while 179.6 and 179.4 lie on either side of the
    // half-degree tolerance. NaN fails the comparison and so counts as not facing right.
    const float turns[] = {0.0f,
                           -0.0f,
                           180.0f,
                           -180.0f,
                           540.0f,
                           -540.0f,
                           360.0f,
                           720.0f,
                           179.6f,
                           180.4f,
                           179.4f,
                           180.6f,
                           1e-40f,
                           -1e-40f,
                           179.9999f,
                           90.0f,
                           -179.6f,
                           1e30f,
                           std::numeric_limits<float>::quiet_NaN(),
                           std::numeric_limits<float>::infinity()};
    for (float y : turns)
        EXPECT_EQ(Enemy::FacesRight(y), std::fabs(Mathf::Repeat(y, 360.0f) - 180.0f) < 0.5f) << y;
    // Agreement alone would not fix which way is which, so two answers are pinned.
    EXPECT_TRUE(Enemy::FacesRight(180.0f));
    EXPECT_FALSE(Enemy::FacesRight(0.0f));
}

}  // namespace
}  // namespace parapet
