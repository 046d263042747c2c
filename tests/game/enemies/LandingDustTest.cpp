/*
 * Checks that a falling body leaves one puff of pooled dust where its fall ends, and none if it
 * starts on the ground. A small component pushes the body down through the controller every frame
 * until the ground stops it, and each test counts the pool's dust copies that are switched on. The
 * fixture fills the pool before a test creates its body.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "game/effects/SpawnSystemHelper.h"
#include "game/enemies/Controller2D.h"
#include "game/enemies/LandingDust.h"
#include "tests/support/EngineFixture.h"

namespace parapet {
namespace {

// Pulls its body down each frame through the controller, as a falling enemy's own step does.
class Faller : public Component {
public:
    void Update() override {
        // A steady 0.05 units a frame with no acceleration, so 2.0 units take about 40 frames and
        // 1.0 unit about 20.
        if (Controller2D* c = GetComponent<Controller2D>()) c->Move({0.0f, -0.05f, 0.0f}, {});
    }
};

// Bodies over a flat ground at y = 0, with a pooled dust template.
class LandingDustTest : public test::EngineFixture {
protected:
    void SetUp() override {
        test::EngineFixture::SetUp();
        GameObject* ground = Create("Ground");
        ground->layer = LayerMask::NameToLayer("Ground");
        const std::vector<Vector2> flat{{-20, 0}, {20, 0}};
        ground->AddComponent<EdgeCollider2D>()->SetPoints(flat);
        dust = std::make_unique<GameObject>("Dust");
        pool = Create("Pool")->AddComponent<SpawnSystemHelper>();
        // One entry goes into each list, pairing this template with a count of 2. The fixture's
        // unique_ptr owns the template.
        pool->objectsToPreload.emplace_back(dust.get());
        pool->objectsToPreloadTimes.push_back(2);
    }
    LandingDust* Body(float height) {
        GameObject* go = Create("Paratrooper");
        go->layer = LayerMask::NameToLayer("Enemy");
        go->transform().SetPosition({2.0f, height});
        go->AddComponent<BoxCollider2D>()->SetOffset({0.0f, 0.5f});
        auto* c = go->AddComponent<Controller2D>();
        c->collisionMask = LayerMask::GetMask({"Ground"});
        go->AddComponent<Faller>();
        auto* landing = go->AddComponent<LandingDust>();
        landing->dustFX = Ref<GameObject>(dust.get());
        landing->offset = {0.1f, 0.0f};
        return landing;
    }
    // The pool's copies of the dust now switched on.
    std::vector<GameObject*> DustShown() {
        std::vector<GameObject*> shown;
        for (auto& [key, copies] : pool->instantiatedObjects)
            for (const Ref<GameObject>& copy : copies)
                if (copy && copy->activeSelf()) shown.push_back(copy.Get());
        return shown;
    }
    std::unique_ptr<GameObject> dust;
    SpawnSystemHelper* pool = nullptr;
};

TEST_F(LandingDustTest, PuffsOnceWhereTheFallEnds) {
    LandingDust* landing = Body(2.0f);
    // About 1.5 of the 2.0 units are covered here; the next 30 frames finish the fall and leave
    // time on the ground.
    Step(30);
    EXPECT_EQ(DustShown().size(), 0u) << "still in the air";
    Step(30);
    const std::vector<GameObject*> shown = DustShown();
    // Must be fatal, as shown[0] below would otherwise read an empty vector.
    ASSERT_EQ(shown.size(), 1u);
    // The body's x of 2.0 plus the offset's 0.1.
    EXPECT_NEAR(shown[0]->transform().position().x, 2.1f, 1e-4f);
    EXPECT_NEAR(shown[0]->transform().position().y, landing->transform().position().y, 1e-4f);
    EXPECT_NEAR(shown[0]->transform().position().y, 0.0f, 0.05f);
    Step(60);  // standing: no second puff
    EXPECT_EQ(DustShown().size(), 1u);
}

TEST_F(LandingDustTest, StartingOnTheGroundNeverPuffs) {
    Body(0.0f);
    Step(60);
    EXPECT_EQ(DustShown().size(), 0u);
}

TEST_F(LandingDustTest, APooledCopyLandsAgainWhenSwitchedOnInTheAir) {
    LandingDust* landing = Body(1.0f);
    Step(60);
    ASSERT_EQ(DustShown().size(), 1u);
    GameObject& body = landing->gameObject();
    body.SetActive(false);
    body.transform().SetPosition({2.0f, 1.0f});
    body.SetActive(true);
    Step(60);
    // The first copy is still on, so the second landing brings the count to 2.
    EXPECT_EQ(DustShown().size(), 2u);
}

}  // namespace
}  // namespace parapet
