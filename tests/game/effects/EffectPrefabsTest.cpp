/*
 * Loads the shipped effect prefabs from "fx/" and checks that they end on their own. Eight are
 * played from a pool and must switch off after each use, while the one made by Instantiate must
 * destroy itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/AssetDatabase.h"
#include "engine/data/ObjectCloner.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/runtime/Engine.h"
#include "game/effects/SpawnSystemHelper.h"
#include "tests/support/EngineFixture.h"

namespace parapet {
namespace {

// The battle's effect prefabs, as the enemies and projectiles take them from the pool.
class EffectPrefabsTest : public test::EngineFixture {};

TEST_F(EffectPrefabsTest, EachEffectLoadsPlaysAndSwitchesItselfOffEveryTime) {
    const char* names[] = {"HitSpark",  "Blood",         "DustLand",      "DeathPuff",
                           "Explosion", "FrozenShatter", "PoisonBubbles", "LightningFlash"};
    auto* pool = Create("Pool")->AddComponent<SpawnSystemHelper>();
    std::vector<GameObject*> templates;
    for (const char* name : names) {
        GameObject* t = engine().assets().LoadTemplate(std::string("fx/") + name);
        ASSERT_TRUE(t) << name;
        templates.push_back(t);
        pool->objectsToPreload.emplace_back(t);
        // One copy each, so the second use gets the same object back and shows that a finished
        // effect can start again.
        pool->objectsToPreloadTimes.push_back(1);
    }
    Step();  // preload
    for (size_t i = 0; i < templates.size(); ++i) {
        SCOPED_TRACE(names[i]);
        for (int use = 0; use < 2; ++use) {
            GameObject* copy = SpawnSystemHelper::GetNextObject(templates[i], true);
            ASSERT_TRUE(copy);
            copy->transform().SetPosition({2, -2.6f, 0});
            Step(2);
            EXPECT_TRUE(copy->activeSelf());
            // An effect without a particle system on its root is checked by its switching off
            // alone.
            if (const auto* ps = copy->GetComponent<ParticleSystem>()) {
                EXPECT_TRUE(ps->IsAlive());
                EXPECT_GT(ps->particleCount(), 0);
            }
            int frames = 2;
            // The count starts at 2 for the frames already stepped. The limit of 600 frames, 10 s,
            // ends the loop for an effect that never goes off.
            while (copy->activeSelf() && frames < 600) {
                Step();
                ++frames;
            }
            EXPECT_FALSE(copy->activeSelf()) << "still on after 10 s";
            EXPECT_GE(frames, 20);  // shows for a moment at least
        }
    }
    for (const auto& line : log.Lines()) EXPECT_LT(line.level, LogLevel::Warning) << line.text;
}

TEST_F(EffectPrefabsTest, TheOneByOneExplosionDestroysItself) {
    GameObject* t = engine().assets().LoadTemplate("fx/ExplosionOnce");
    ASSERT_TRUE(t);
    Ref<GameObject> copy(Instantiate(*t, Vector3(1, -2.6f, 0), Vector3()));
    ASSERT_TRUE(copy);
    // Still there after 1 s and gone after 3 s, so its life must end between the two.
    StepSeconds(1.0);
    EXPECT_TRUE(copy);
    StepSeconds(2.0);
    EXPECT_FALSE(copy);
    EXPECT_EQ(log.ErrorCount(), 0);
}

}  // namespace
}  // namespace parapet
