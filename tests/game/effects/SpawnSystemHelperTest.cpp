/*
 * Pins down how the effect pool hands out copies. Each template's copies are stored under its
 * instance ID and given out in turn by a cursor, whether or not the next one is still in use. The
 * static calls go through one current instance, so a pool has to have started before it can
 * answer, and a newer pool takes over from an older one. Requests that cannot be met return null,
 * and the tests match the logged text as well.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "game/effects/SpawnSystemHelper.h"
#include "tests/support/EngineFixture.h"

namespace parapet {
namespace {

// A scene pool over two templates that live outside the scene, as prefabs do.
class SpawnSystemHelperTest : public test::EngineFixture {
protected:
    // The 30 degree turn lets the rotation test see that copies keep their template's angle.
    SpawnSystemHelperTest() {
        spark = std::make_unique<GameObject>("Spark");
        spark->transform().SetEulerAngles({0, 0, 30});
        smoke = std::make_unique<GameObject>("Smoke");
    }
    // Fills both lists before the Step, because the pool reads them when it starts. The lists may
    // differ in length, which one test uses.
    SpawnSystemHelper* MakePool(std::vector<const GameObject*> templates, std::vector<int> times) {
        auto* pool = Create("Pool")->AddComponent<SpawnSystemHelper>();
        for (const GameObject* t : templates) pool->objectsToPreload.emplace_back(t);
        pool->objectsToPreloadTimes = std::move(times);
        Step();  // Start preloads
        return pool;
    }
    // Builds the text the pool is expected to log. The instance ID in it tells a template from a
    // copy of it.
    std::string NotPreloaded(const GameObject& t) {
        return "[Kovi_SpawnSystem.GetNextPoolObject()] Object hasn't been preloaded: " + t.name() +
               " (ID:" + std::to_string(t.GetInstanceID()) + ")";
    }
    std::unique_ptr<GameObject> spark;
    std::unique_ptr<GameObject> smoke;
};

TEST_F(SpawnSystemHelperTest, CopiesComeInStrictRotation) {
    SpawnSystemHelper* pool = MakePool({spark.get()}, {3});
    EXPECT_TRUE(SpawnSystemHelper::AllObjectsLoaded());
    const auto& copies = pool->instantiatedObjects.at(spark->GetInstanceID());
    ASSERT_EQ(copies.size(), 3u);
    for (const auto& copy : copies) {
        EXPECT_FALSE(copy->activeSelf());
        // Unused copies wait at height 100, inactive.
        EXPECT_EQ(copy->transform().position(), Vector3(0, 100, 0));
        EXPECT_NEAR(copy->transform().eulerAngles().z, 30.0f, 1e-4f);
    }
    std::vector<GameObject*> handed;
    // Four requests on three copies: the fourth wraps from index 2 back to 0.
    for (int i = 0; i < 4; ++i)
        handed.push_back(SpawnSystemHelper::GetNextObject(spark.get(), true));
    EXPECT_EQ(handed[0], copies[0].Get());
    EXPECT_EQ(handed[1], copies[1].Get());
    EXPECT_EQ(handed[2], copies[2].Get());
    EXPECT_EQ(handed[3], copies[0].Get());  // taken back although still active
    EXPECT_TRUE(handed[3]->activeSelf());
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(SpawnSystemHelperTest, ASecondPreloadAppendsAndTheRotationGoesOn) {
    SpawnSystemHelper* pool = MakePool({spark.get()}, {2});
    GameObject* first = SpawnSystemHelper::GetNextObject(spark.get(), false);
    // The cursor stands at 1 after the first request and appending does not reset it. With 2 + 3 =
    // 5 copies, the next requests give 1 and 2, the loop uses up 3 and 4, and the last one wraps
    // to 0.
    SpawnSystemHelper::PreloadObject(spark.get(), 3);
    const auto& copies = pool->instantiatedObjects.at(spark->GetInstanceID());
    ASSERT_EQ(copies.size(), 5u);
    EXPECT_EQ(first, copies[0].Get());
    EXPECT_FALSE(first->activeSelf());  // asked without activation
    EXPECT_EQ(SpawnSystemHelper::GetNextObject(spark.get(), false), copies[1].Get());
    EXPECT_EQ(SpawnSystemHelper::GetNextObject(spark.get(), false), copies[2].Get());
    for (int i = 0; i < 2; ++i) SpawnSystemHelper::GetNextObject(spark.get(), false);
    EXPECT_EQ(SpawnSystemHelper::GetNextObject(spark.get(), false), copies[0].Get());
}

TEST_F(SpawnSystemHelperTest, UnknownTemplatesAndEmptyPoolsAnswerNothing) {
    MakePool({spark.get(), smoke.get()}, {1, 0});
    // A copy of the template is another object: no pool.
    GameObject* copy = SpawnSystemHelper::GetNextObject(spark.get(), false);
    EXPECT_EQ(SpawnSystemHelper::GetNextObject(copy, true), nullptr);
    EXPECT_TRUE(log.Contains(NotPreloaded(*copy)));
    // Preloaded with none: an empty pool entry, a logged configuration error.
    EXPECT_EQ(SpawnSystemHelper::GetNextObject(smoke.get(), true), nullptr);
    EXPECT_TRUE(log.Contains("Object was preloaded with no copies: Smoke"));
    // A negative count adds no copies, so the pool stays empty and the answer stays null.
    SpawnSystemHelper::PreloadObject(smoke.get(), -2);
    EXPECT_EQ(SpawnSystemHelper::GetNextObject(smoke.get(), true), nullptr);
}

TEST_F(SpawnSystemHelperTest, UnloadingDestroysTheCopiesAndForgetsThePool) {
    SpawnSystemHelper* pool = MakePool({spark.get()}, {2});
    // Handed out and active, to show that unloading also destroys copies in use.
    Ref<GameObject> copy = SpawnSystemHelper::GetNextObject(spark.get(), true);
    SpawnSystemHelper::UnloadObjects(spark.get());
    EXPECT_FALSE(pool->instantiatedObjects.contains(spark->GetInstanceID()));
    // The cursor goes along with the copies, so no old position is left for a later preload of the
    // same template.
    EXPECT_FALSE(pool->poolCursors.contains(spark->GetInstanceID()));
    // Destruction takes effect during the frame, so the Ref is checked after a step.
    Step();
    EXPECT_FALSE(copy);
    // Cleared so that the message found next must come from the request below.
    log.Clear();
    EXPECT_EQ(SpawnSystemHelper::GetNextObject(spark.get(), true), nullptr);
    EXPECT_TRUE(log.Contains(NotPreloaded(*spark)));
    SpawnSystemHelper::UnloadObjects(spark.get());
    EXPECT_TRUE(
        log.Contains("[Kovi_SpawnSystem.removeObjectsFromPool()] There aren't any preloaded "
                     "object for: Spark (ID:" +
                     std::to_string(spark->GetInstanceID()) + ")"));
}

TEST_F(SpawnSystemHelperTest, ACopyDestroyedElsewhereComesBackEmptyInItsTurn) {
    SpawnSystemHelper* pool = MakePool({spark.get()}, {2});
    // The destroyed copy's slot stays in the rotation. Its turn yields null and still moves the
    // cursor, so the next request gets copy 1; a caller must be ready for null even from a
    // preloaded template.
    Object::Destroy(pool->instantiatedObjects.at(spark->GetInstanceID())[0].Get());
    Step();
    EXPECT_EQ(SpawnSystemHelper::GetNextObject(spark.get(), true), nullptr);
    GameObject* second = SpawnSystemHelper::GetNextObject(spark.get(), true);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->activeSelf());
    EXPECT_EQ(pool->instantiatedObjects.at(spark->GetInstanceID()).size(), 2u);
}

TEST_F(SpawnSystemHelperTest, UnequalPreloadListsPreloadTheCommonPart) {
    // Two templates but one count: the first pair is preloaded, and smoke, which has no count,
    // gets no entry at all. The pool still reports itself loaded.
    SpawnSystemHelper* pool = MakePool({spark.get(), smoke.get()}, {2});
    EXPECT_TRUE(log.Contains("objectsToPreload has 2 entries but objectsToPreloadTimes has 1"));
    EXPECT_EQ(pool->instantiatedObjects.size(), 1u);
    EXPECT_EQ(pool->instantiatedObjects.at(spark->GetInstanceID()).size(), 2u);
    EXPECT_TRUE(SpawnSystemHelper::AllObjectsLoaded());
}

TEST_F(SpawnSystemHelperTest, TheNewestPoolWins) {
    SpawnSystemHelper* first = MakePool({spark.get()}, {1});
    EXPECT_FALSE(log.Contains("There should only be one"));
    // The second pool logs the message and becomes the current instance. Static requests then see
    // its copies alone, so smoke is found and spark is not.
    SpawnSystemHelper* second = MakePool({smoke.get()}, {1});
    EXPECT_TRUE(log.Contains(
        "Kovi_SpawnSystem: There should only be one instance of Kovi_SpawnSystem per Scene!"));
    EXPECT_EQ(SpawnSystemHelper::instance.Get(), second);
    EXPECT_NE(first, second);
    EXPECT_NE(SpawnSystemHelper::GetNextObject(smoke.get(), false), nullptr);
    EXPECT_EQ(SpawnSystemHelper::GetNextObject(spark.get(), false), nullptr);  // the old pool's
}

TEST_F(SpawnSystemHelperTest, AskingBeforeThePoolStartsIsNotPreloaded) {
    // Built by hand because MakePool steps a frame, which would already start the pool.
    auto* pool = Create("Pool")->AddComponent<SpawnSystemHelper>();
    pool->objectsToPreload.emplace_back(spark.get());
    pool->objectsToPreloadTimes = {1};
    EXPECT_FALSE(SpawnSystemHelper::AllObjectsLoaded());
    EXPECT_EQ(SpawnSystemHelper::GetNextObject(spark.get(), true), nullptr);
    EXPECT_TRUE(log.Contains(NotPreloaded(*spark)));
    // The same request succeeds once Start has run, so the early failure leaves nothing behind.
    Step();
    EXPECT_NE(SpawnSystemHelper::GetNextObject(spark.get(), true), nullptr);
}

}  // namespace
}  // namespace parapet
