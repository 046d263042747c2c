/*
 * Shoots arrows in a small battle scene and checks how they strike, land, stick and end. A test
 * takes an arrow made from the shipped template, gives it its shot through Init, then steps frames
 * until isHit is set or the arrow ends. Positions at a hit are measured at the child named "head",
 * the tip, and not at the arrow's origin. An arrow made for one shot destroys itself at its end,
 * so tests follow it through a Ref; a pooled arrow is switched off and used again, so nothing of
 * its last shot may remain.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/LayerMask.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetDatabase.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "game/archer/ArrowProjectile.h"
#include "game/audio/SoundManager.h"
#include "game/battle/GameManager.h"
#include "game/effects/SpawnSystemHelper.h"
#include "game/ui/battle/FloatingText.h"
#include "game/ui/battle/FloatingTextManager.h"
#include "tests/support/EngineFixture.h"

namespace parapet {
namespace {

// Keeps what hurt it.
class Dummy : public Component, public ICanTakeDamage {
public:
    // Keeps the damage and both effect arguments, and drops the rest. It neither dies nor reacts,
    // so the number of entries in `taken` is the number of hits.
    void TakeDamage(float damage, Vector2, Vector2, GameObject*, BODYPART,
                    const std::shared_ptr<WeaponEffect>& effect, WEAPON_EFFECT forced) override {
        taken.push_back(damage);
        lastEffect = effect;
        lastForced = forced;
    }
    std::vector<float> taken;
    std::shared_ptr<WeaponEffect> lastEffect;
    WEAPON_EFFECT lastForced = WEAPON_EFFECT::NONE;
};

// The battle around the arrows: listeners, the pool (impact sparks, floating texts), sounds.
constexpr const char* kBattle = R"({"objects": [
  {"name": "GameManager", "components": [{"type": "GameManager"}]},
  {"name": "Sound", "components": [{"type": "SoundManager"}]},
  {"name": "Pool", "components": [{"type": "SpawnSystemHelper",
    "objectsToPreload": [{"prefab": "FloatingText"}, {"prefab": "fx/HitSpark"}],
    "objectsToPreloadTimes": [4, 4]}]},
  {"name": "Texts", "components": [{"type": "FloatingTextManager",
    "FloatingText": {"prefab": "FloatingText"}}]}
]})";

class ArrowProjectileTest : public test::EngineFixture {
protected:
    ArrowProjectileTest() {
        // EXPECT and not ASSERT, because gtest's fatal assertions cannot be used in a constructor.
        EXPECT_TRUE(LoadScene(kBattle));
        // The template itself, never a flying arrow: it is const, and each shot gets its own
        // object from Take().
        shape = Resources::LoadTemplate("arrows/Arrow")->GetComponent<ArrowProjectile>();
        Step();  // the pool preloads
    }

    // `at` is the centre, so the near face lies half a width before it: a box at x 4 with width
    // 0.4 begins at 3.8, the figure the tip is checked against.
    GameObject* Box(const char* name, const char* layer, Vector2 at, Vector2 size) {
        GameObject* go = Create(name);
        go->layer = LayerMask::NameToLayer(layer);
        go->transform().SetPosition({at.x, at.y, 0});
        go->AddComponent<BoxCollider2D>()->SetSize(size);
        return go;
    }
    // An arrow flying from `at` with `velocity`, no gravity unless asked.
    ArrowProjectile* Loose(Vector2 at, Vector2 velocity, float gravityScale = 0.0f,
                           bool critical = false, float floor = -1.0f) {
        ArrowProjectile* a = ArrowProjectile::Take(*shape, {at.x, at.y, 0});
        // The upper bound is left out of the draw, so 30 and 31 always give 30 damage and the
        // tests can compare exactly. A floor of -1 means that the arrow has none.
        a->Init(30, 31, velocity, gravityScale, critical, nullptr, WEAPON_EFFECT::NONE, floor);
        return a;
    }
    // Texts of earlier hits may still be showing, so callers compare counts before and after
    // instead of expecting an empty list.
    std::vector<std::string> ShownTexts() {
        std::vector<FloatingText*> texts;
        scene().FindObjectsOfType(texts);
        std::vector<std::string> out;
        for (FloatingText* t : texts) out.push_back(t->floatingText->text);
        return out;
    }
    // Selected by name, since the arrows carry a ParticleSystem of their own for the trail. The
    // prefix also matches copies whose name has something added.
    int ActiveSparks() {
        std::vector<ParticleSystem*> systems;
        scene().FindObjectsOfType(systems);
        int n = 0;
        for (ParticleSystem* s : systems)
            if (s->gameObject().name().starts_with("HitSpark")) ++n;
        return n;
    }
    // Out of play: switched off, or destroyed (an arrow made for its shot destroys itself).
    static bool Ended(const Ref<GameObject>& arrow) { return !arrow || !arrow->activeSelf(); }
    // The x of the point that meets a surface; it lies ahead of the arrow's own position.
    static float TipX(const ArrowProjectile* a) {
        return a->transform().Find("head")->position().x;
    }
    GameManager& manager() { return *GameManager::Instance; }

    const ArrowProjectile* shape = nullptr;
};

// Each row flies one arrow from the origin at 12 units a second towards a box whose face is at
// 3.8, so it arrives in under a third of a second.
TEST_F(ArrowProjectileTest, WhatItHitsDecidesDamageTextAndEnd) {
    struct Case {
        const char* what;
        bool damageable;
        bool critical;
        bool crit;          // "CRIT!" shows
        const char* sound;  // played at the hit
        float endsAfter;    // seconds from the hit
    };
    const Case cases[] = {
        {"an enemy", true, false, false, "hit", 0.0f},
        {"an enemy, critical", true, true, true, "hit", 0.0f},
        {"a wall, critical", false, true, false, "arrow_thud", 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* thing = Box("Thing", c.damageable ? "Enemy" : "Ground", {4, 0}, {0.4f, 2});
        Dummy* dummy = c.damageable ? thing->AddComponent<Dummy>() : nullptr;
        // Emptied for each row, so that the count of 1 below belongs to this hit alone.
        audio().ClearHistory();
        const std::vector<std::string> before = ShownTexts();
        // A "CRIT!" from the row before may still be up, hence the difference taken later.
        const auto crits = std::count(before.begin(), before.end(), "CRIT!");
        ArrowProjectile* a = Loose({0, 0}, {12, 0}, 0.0f, c.critical);
        // Counted before the hit; the end of the arrow must add exactly one.
        const int sparks = ActiveSparks();
        int frames = 0;
        while (!a->isHit && frames++ < 120) Step();
        ASSERT_TRUE(a->isHit);
        // The tip sits on the surface it struck.
        EXPECT_NEAR(TipX(a), 3.8f, 1e-3f);
        EXPECT_EQ(audio().Count(c.sound), 1);
        if (dummy) {
            ASSERT_EQ(dummy->taken.size(), 1u);
            // The critical row expects the same 30: the flag brings up the text and does not raise
            // the damage.
            EXPECT_EQ(dummy->taken[0], 30.0f);
            EXPECT_EQ(a->arrowImage->sprite->assetName(), "arrow_plain_blood");
        } else {
            EXPECT_EQ(a->arrowImage->sprite->assetName(), "arrow_plain");
        }
        const std::vector<std::string> texts = ShownTexts();
        EXPECT_EQ(std::count(texts.begin(), texts.end(), "CRIT!") - crits, c.crit ? 1 : 0);
        // Stuck: it no longer moves, and ends on time with its impact spark.
        const Vector3 stuck = a->transform().position();
        // The arrow may destroy itself during the next steps, and the Ref then reads as empty,
        // whereas `a` would dangle.
        const Ref<GameObject> arrow = &a->gameObject();
        // For the wall this steps 2.95 of the 3 seconds and finds the arrow still there; the four
        // frames below cover the rest. For an enemy nothing is stepped, which shows that the arrow
        // lasts out the frame of its hit.
        if (c.endsAfter > 0.0f) StepSeconds(c.endsAfter - 0.05);
        EXPECT_FALSE(Ended(arrow));
        EXPECT_EQ(a->transform().position(), stuck);
        Step(4);
        EXPECT_TRUE(Ended(arrow));
        EXPECT_EQ(ActiveSparks(), sparks + 1);
        Object::Destroy(thing);
        StepSeconds(1.0);  // the sparks play out
    }
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(ArrowProjectileTest, AThinWallCrossedInOneStepIsHitOnItsSurface) {
    Box("Wall", "Ground", {1.5f, 0}, {0.05f, 2});
    ArrowProjectile* a = Loose({0, 0}, {0, 0});
    // One frame at rest, so that the arrow has a last position from which its next move can be
    // measured.
    Step();
    // Three units in one frame, past the wall.
    a->transform().SetPosition({3, 0, 0});
    Step();
    ASSERT_TRUE(a->isHit);
    EXPECT_NEAR(TipX(a), 1.475f, 1e-3f);
    EXPECT_EQ(audio().Count("arrow_thud"), 1);
}

TEST_F(ArrowProjectileTest, AStuckArrowMovesWithWhatItHitWhenParented) {
    for (bool parent : {true, false}) {
        SCOPED_TRACE(parent ? "parented" : "left in place");
        GameObject* wall = Box("Crate", "Ground", {2, 0}, {0.5f, 1});
        ArrowProjectile* a = Loose({0, 0}, {10, 0});
        // Has to be set before the hit, when the arrow either becomes a child of the crate or does
        // not.
        a->parentToHitObject = parent;
        while (!a->isHit) Step();
        const Vector3 stuck = a->transform().position();
        // Only the crate is moved. A parented arrow must shift by the same (1, 0.5), the other
        // must stay where it stuck.
        wall->transform().Translate({1, 0.5f, 0});
        Step();
        const Vector3 expected = parent ? stuck + Vector3{1, 0.5f, 0} : stuck;
        EXPECT_NEAR(a->transform().position().x, expected.x, 1e-4f);
        EXPECT_NEAR(a->transform().position().y, expected.y, 1e-4f);
        Object::Destroy(wall);
        Step();
    }
}

TEST_F(ArrowProjectileTest, ItLandsTheFirstFrameItFallsBelowItsFloor) {
    struct Case {
        const char* what;
        // A height in world units; the first row's -1 stands for no floor and is not a height to
        // land on.
        float floor;
        Vector2 from, velocity;
        bool lands;
    };
    const Case cases[] = {
        {"no floor", -1.0f, {0, 1}, {2, 0}, false},
        {"falling from above it", 0.0f, {0, 1}, {2, 0}, true},
        // Loosed from below its floor: it rises past it first, and lands on the way down.
        {"rising from below it", 0.0f, {0, -0.5f}, {2, 4}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        audio().ClearHistory();
        ArrowProjectile* a = Loose(c.from, c.velocity, 1.0f, false, c.floor);
        // Raised far beyond the 120 frames, so that an arrow cannot end by age before it has
        // landed or fallen past.
        a->timeToLiveCounter = 100.0f;
        float before = c.from.y, highest = c.from.y;
        for (int i = 0; i < 120 && !a->isHit; ++i) {
            // `before` ends up as the height one frame ahead of the landing. At or above the floor
            // there and below it afterwards means that it landed in the very frame it crossed.
            before = a->transform().position().y;
            highest = std::max(highest, before);
            Step();
        }
        EXPECT_EQ(a->isHit, c.lands);
        EXPECT_EQ(audio().Count("arrow_thud"), c.lands ? 1 : 0);
        if (!c.lands) {
            EXPECT_LT(a->transform().position().y, -10.0f);  // fell on through every height
            // Without a floor nothing would stop this arrow soon, so it is switched off before the
            // next row.
            a->gameObject().SetActive(false);
            continue;
        }
        // Matters for the arrow loosed at -0.5: being below the floor at the start must not count
        // as landing.
        EXPECT_GT(highest, c.floor);
        EXPECT_GE(before, c.floor);
        EXPECT_LT(a->transform().position().y, c.floor);
        const Ref<GameObject> arrow = &a->gameObject();
        // 2.9 and then 0.2 seconds put the three-second stay between two checks.
        StepSeconds(2.9);
        EXPECT_FALSE(Ended(arrow));
        StepSeconds(0.2);
        EXPECT_TRUE(Ended(arrow));
    }
}

TEST_F(ArrowProjectileTest, AnyDamageStopsItAtOnceAndEndsItTheNextFrame) {
    ArrowProjectile* a = Loose({0, 0}, {5, 3}, 1.0f);
    Step(3);
    // A single point is enough, as the arrow has no health to wear down. It stops within the call
    // but stays in the scene until the next frame.
    a->TakeDamage(1, {}, {}, nullptr, BODYPART::NONE, nullptr, WEAPON_EFFECT::NONE);
    EXPECT_TRUE(a->rig->isKinematic());
    EXPECT_EQ(a->rig->velocity(), Vector2());
    const Ref<GameObject> arrow = &a->gameObject();
    EXPECT_FALSE(Ended(arrow));
    Step();
    EXPECT_TRUE(Ended(arrow));
}

TEST_F(ArrowProjectileTest, DamageIsDrawnBelowTheUpperBound) {
    ArrowProjectile* a = Loose({0, 0}, {0, 0});
    std::set<int> seen;
    // The range 10 to 12 can give only 10 and 11. With 200 draws it is practically certain that
    // both turn up, while a 12 would show that the upper bound is included.
    for (int i = 0; i < 200; ++i) {
        a->Init(10, 12, {}, 0, false, nullptr, WEAPON_EFFECT::NONE, -1);
        seen.insert(a->Damage);
    }
    EXPECT_EQ(seen, (std::set<int>{10, 11}));
    // Equal bounds leave an empty range, and the draw must then give the bound itself.
    a->Init(10, 10, {}, 0, false, nullptr, WEAPON_EFFECT::NONE, -1);
    EXPECT_EQ(a->Damage, 10);
}

TEST_F(ArrowProjectileTest, EffectsPassThroughToTheTarget) {
    GameObject* thing = Box("Enemy", "Enemy", {2, 0}, {0.4f, 2});
    Dummy* dummy = thing->AddComponent<Dummy>();
    auto effect = std::make_shared<WeaponEffect>();
    ArrowProjectile* a = ArrowProjectile::Take(*shape, {0, 0, 0});
    a->Init(30, 31, {10, 0}, 0, false, effect, WEAPON_EFFECT::FREEZE, -1);
    while (!a->isHit) Step();
    // Compares the pointers: the target gets the very effect object the arrow was given, not a
    // copy.
    EXPECT_EQ(dummy->lastEffect, effect);
    EXPECT_EQ(dummy->lastForced, WEAPON_EFFECT::FREEZE);
}

// Arrows made for a shot destroy themselves at their end; pool copies go back to the pool. Either
// way an ended arrow is out of the battle's listeners, and the object count stays flat.
TEST_F(ArrowProjectileTest, EndedArrowsLeaveTheSceneAndTheListeners) {
    // The order matters: once the template is preloaded, Take() hands out pool copies, so the
    // arrows made per shot have to come first.
    for (bool pooled : {false, true}) {
        SCOPED_TRACE(pooled ? "pooled" : "made per shot");
        if (pooled) SpawnSystemHelper::PreloadObject(&shape->gameObject(), 3);
        Step();
        // Read after the preload, so the idle pool copies are part of the count that must be
        // reached again.
        const size_t objects = scene().ObjectCount();
        const size_t listeners = manager().listeners.size();
        std::vector<ArrowProjectile*> taken;
        for (int i = 0; i < 4; ++i) {
            ArrowProjectile* a = Loose({0, 0}, {1, 0});
            EXPECT_EQ(a->destroysWhenEnded(), !pooled);
            taken.push_back(a);
        }
        // The pool holds three, so its fourth shot takes back a flying arrow and adds no listener:
        // three more in all, against four for arrows made per shot.
        EXPECT_EQ(manager().listeners.size(), listeners + (pooled ? 3 : 4));
        // The fourth pooled arrow is the first again, called back from its flight.
        if (pooled) {
            EXPECT_EQ(taken[3], taken[0]);
        }
        for (ArrowProjectile* a : taken)
            if (a->gameObject().activeInHierarchy())
                a->TakeDamage(1, {}, {}, nullptr, BODYPART::NONE, nullptr, WEAPON_EFFECT::NONE);
        // An arrow ends in the frame after its damage; the second frame leaves room for the
        // removal to be complete.
        Step(2);
        EXPECT_EQ(manager().listeners.size(), listeners);
        EXPECT_EQ(scene().ObjectCount(), objects);
    }
}

TEST_F(ArrowProjectileTest, APoolCopyTakenBackLeavesWhatItStuckIn) {
    // A pool of one forces the next shot to take back the same arrow while it is still stuck in
    // the crate.
    SpawnSystemHelper::PreloadObject(&shape->gameObject(), 1);
    Step();
    GameObject* crate = Box("Crate", "Ground", {2, 0}, {0.5f, 1});
    ArrowProjectile* a = Loose({0, 0}, {10, 0});
    while (!a->isHit) Step();
    ASSERT_EQ(a->transform().parent(), &crate->transform());
    ArrowProjectile* again = Loose({-3, 2}, {0, 0});
    ASSERT_EQ(again, a);
    // Keeps the arrow from ending by age during the 3.5 seconds below, so only a leftover of the
    // old ending could switch it off.
    again->timeToLiveCounter = 100.0f;
    EXPECT_EQ(again->transform().parent(), nullptr);
    EXPECT_FALSE(again->isHit);
    // The world position must be right although the arrow was a child of the crate a moment ago.
    EXPECT_EQ(again->transform().position(), (Vector3{-3, 2, 0}));
    // Its old 3-second ending is gone with its last shot; its own ending leaves it at the top.
    StepSeconds(3.5);
    EXPECT_TRUE(again->gameObject().activeInHierarchy());
    // Flown again without a new Init. The way from (-3, 2) to the origin stays left of the crate,
    // whose near face is at x 1.75, so the move itself strikes nothing.
    again->transform().SetPosition({0, 0, 0});
    again->rig->SetVelocity({10, 0});
    while (!again->isHit) Step();
    ASSERT_EQ(again->transform().parent(), &crate->transform());
    again->TakeDamage(1, {}, {}, nullptr, BODYPART::NONE, nullptr, WEAPON_EFFECT::NONE);
    Step();
    EXPECT_FALSE(again->gameObject().activeSelf());
    // A copy that stayed a child of the crate would be destroyed along with it and be lost to the
    // pool.
    EXPECT_EQ(again->transform().parent(), nullptr);
}

// Each shipped arrow flies, finds its hits and looks its part.
TEST_F(ArrowProjectileTest, EveryShippedArrowCarriesWhatItNeeds) {
    struct Case {
        const char* prefab;
        const char* image;
    };
    for (Case c : {Case{"arrows/Arrow", "arrow_plain"}, Case{"arrows/ArrowPoison", "arrow_poison"},
                   Case{"arrows/ArrowFrost", "arrow_frost"}}) {
        SCOPED_TRACE(c.prefab);
        // The checks read the template itself; no arrow is made or flown here.
        const GameObject* t = Resources::LoadTemplate(c.prefab);
        ASSERT_NE(t, nullptr);
        const ArrowProjectile* a = t->GetComponent<ArrowProjectile>();
        ASSERT_NE(a, nullptr);
        EXPECT_NE(t->GetComponent<Rigidbody2D>(), nullptr);
        const Transform* tip = t->transform().Find("head");
        ASSERT_NE(tip, nullptr);
        EXPECT_NEAR(tip->localPosition().x, 0.3f, 1e-4f);  // the picture's point
        EXPECT_TRUE(a->LayerCollision.Contains(LayerMask::NameToLayer("Ground")));
        EXPECT_TRUE(a->LayerCollision.Contains(LayerMask::NameToLayer("Enemy")));
        // Arrows have to pass through this layer, so a mask that simply held every layer would be
        // wrong.
        EXPECT_FALSE(a->LayerCollision.Contains(LayerMask::NameToLayer("Fortress")));
        ASSERT_TRUE(a->arrowImage && a->arrowImage->sprite);
        EXPECT_EQ(a->arrowImage->sprite->assetName(), c.image);
        ASSERT_TRUE(a->hitImageBlood);
        // The struck picture is named after the flying one: arrow_frost needs arrow_frost_blood.
        EXPECT_EQ(a->hitImageBlood->assetName(), std::string(c.image) + "_blood");
        EXPECT_NE(t->GetComponentInChildren<ParticleSystem>(true), nullptr) << "a trail";
        EXPECT_TRUE(a->soundHitEnemy && a->soundHitNothing);
    }
    EXPECT_EQ(log.ErrorCount(), 0);
}

}  // namespace
}  // namespace parapet
