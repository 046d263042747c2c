/*
 * Runs the small effect components frame by frame: switching off or destroying after a time, a
 * clip or the last particle, dropping items by chance, and sounding on use. Most tests register
 * templates with a scene pool, step one frame so that the pool makes its copies, then take a copy
 * and count frames until it goes. The counts rest on 60 frames a second, so 300 frames stand for 5
 * s. Many checks come in pairs, one frame before the change and one at it, to pin the exact frame.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/audio/SoundManager.h"
#include "game/effects/AnimDisableAuto.h"
#include "game/effects/AnimationHelper.h"
#include "game/effects/AutoDestroy.h"
#include "game/effects/AutoDisableParticleSystemHelper.h"
#include "game/effects/EffectSound.h"
#include "game/effects/SpawnItemHelper.h"
#include "game/effects/SpawnSystemHelper.h"
#include "tests/support/EngineFixture.h"

namespace parapet {
namespace {

// Effect templates outside the scene, as prefabs are, handed out by a scene pool.
class EffectHelpersTest : public test::EngineFixture {
protected:
    // A template whose components `setUp` adds, pooled with `copies` copies.
    template <class F>
    GameObject* Pooled(std::string_view name, F setUp, int copies = 2) {
        // The pointer is taken before setUp runs, because setUp may push another template; the
        // object itself stays put when the vector grows. Components are added here, ahead of the
        // preload, so the copies have them too. The pool is made at the first call, and its two
        // lists grow together because entry i of one belongs to entry i of the other.
        templates.push_back(std::make_unique<GameObject>(name));
        GameObject* t = templates.back().get();
        setUp(*t);
        if (!pool) pool = Create("Pool")->AddComponent<SpawnSystemHelper>();
        pool->objectsToPreload.emplace_back(t);
        pool->objectsToPreloadTimes.push_back(copies);
        return t;
    }
    // One frame lets the pool's Start make the copies. Call it after the last Pooled, since a
    // template registered later misses that preload.
    void Preload() { Step(); }

    static std::shared_ptr<AnimationClip> Clip(std::string_view name, float length) {
        auto clip = std::make_shared<AnimationClip>();
        clip->SetAssetName(name);
        clip->length = length;
        return clip;
    }
    // Two clip names end in "flash", with 0.5 s and 0.9 s, so a lookup has to choose between them.
    // The state name "Flash" differs from the clip name in its capital, which shows whether states
    // or clips are searched.
    static std::shared_ptr<AnimatorController> Controller() {
        auto c = std::make_shared<AnimatorController>();
        c->states.push_back({"Idle", Clip("fx/idle", 2.0f), 1.0f});
        c->states.push_back({"Flash", Clip("fx/flash", 0.5f), 1.0f});
        c->states.push_back({"Again", Clip("other/flash", 0.9f), 1.0f});
        return c;
    }

    SpawnSystemHelper* pool = nullptr;
    // Owns the templates for the length of the test; the pool is handed plain pointers to them.
    std::vector<std::unique_ptr<GameObject>> templates;
};

TEST_F(EffectHelpersTest, AutoDestroyWaitsAFrameThenItsTimeReadAfterIt) {
    GameObject* hit = Pooled("Hit", [](GameObject& t) {
        t.AddComponent<AutoDestroy>()->onlyDisactive = true;  // 3 s by default
    });
    Preload();
    GameObject* copy = SpawnSystemHelper::GetNextObject(hit, true);
    ASSERT_TRUE(copy);
    copy->GetComponent<AutoDestroy>()->Init(5.0f);  // set just after switching it on
    // 300 frames are the 5 s, and the step after them is the frame waited before the time is read.
    // Had the time been read on activation, the default 3 s would have switched the copy off near
    // frame 180.
    Step(300);
    EXPECT_TRUE(copy->activeSelf());
    Step();  // 5 s plus the first frame
    EXPECT_FALSE(copy->activeSelf());

    // The time stays 5 for later uses unless set again.
    SpawnSystemHelper::GetNextObject(hit, true);  // the other copy
    // With two copies the third request wraps round to the first one, the copy whose time was set
    // to 5.
    ASSERT_EQ(SpawnSystemHelper::GetNextObject(hit, true), copy);
    Step(300);
    EXPECT_TRUE(copy->activeSelf());
    Step();
    EXPECT_FALSE(copy->activeSelf());
}

TEST_F(EffectHelpersTest, AutoDestroyDestroysUnlessOnlyDeactivating) {
    GameObject* body = Create("Body");
    body->AddComponent<AutoDestroy>()->destroyAfterTime = 1.0f;
    // The Ref turns empty once the object is destroyed, which a plain pointer could not show.
    Ref<GameObject> ref(body);
    Step(60);
    EXPECT_TRUE(ref);
    Step();  // destroyed at the end of the frame its time is up
    EXPECT_FALSE(ref);
}

TEST_F(EffectHelpersTest, ParticleHelperSwitchesOffAtTheFirstCheckAfterTheLastParticle) {
    auto burst = [](GameObject& t, float lifetime) {
        auto* ps = t.AddComponent<ParticleSystem>();
        ps->duration = 0.1f;
        ps->bursts = {{0.0f, 5}};
        // Equal bounds take the chance out of the lifetime, so the frame of the last particle is
        // known.
        ps->startLifetime = {lifetime, lifetime};
    };
    struct Case {
        const char* what;
        float lifetime;       // of the root's particles
        float childLifetime;  // of a child system's, 0 for none
        int offAfterFrames;   // the check at which it goes
    };
    // The helper looks every 30 frames, that is every 0.5 s. Particles of 0.7 s are still there at
    // 0.5 s and gone at 1.0 s, so the copy goes at frame 60. A child's 1.2 s outlasts the check at
    // 1.0 s and gives frame 90.
    const Case cases[] = {
        {"quick: lives at least the first half second", 0.05f, 0.0f, 30},
        {"gone between the first and second check", 0.7f, 0.0f, 60},
        {"a child system keeps it alive", 0.05f, 1.2f, 90},
    };
    std::vector<GameObject*> effects;
    for (const Case& c : cases)
        effects.push_back(Pooled(c.what, [&](GameObject& t) {
            burst(t, c.lifetime);
            t.AddComponent<AutoDisableParticleSystemHelper>();
            if (c.childLifetime > 0.0f) {
                templates.push_back(std::make_unique<GameObject>("Child"));
                GameObject* child = templates.back().get();
                burst(*child, c.childLifetime);
                child->transform().SetParent(&t.transform(), false);
            }
        }));
    Preload();
    for (size_t i = 0; i < effects.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        GameObject* copy = SpawnSystemHelper::GetNextObject(effects[i], true);
        ASSERT_TRUE(copy);
        Step(cases[i].offAfterFrames - 1);
        EXPECT_TRUE(copy->activeSelf());
        Step();
        EXPECT_FALSE(copy->activeSelf());
        Step(60);  // a switched-off copy stays off
        EXPECT_FALSE(copy->activeSelf());
    }
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(EffectHelpersTest, ParticleHelperDestroysWhenNotOnlyDeactivating) {
    GameObject* puff = Create("Puff");
    // Kept inactive until the fields are set, so the helper first wakes with OnlyDeactivate
    // already false.
    puff->SetActive(false);
    auto* ps = puff->AddComponent<ParticleSystem>();
    ps->bursts = {{0.0f, 3}};
    ps->duration = 0.1f;
    ps->startLifetime = {0.2f, 0.2f};
    puff->AddComponent<AutoDisableParticleSystemHelper>()->OnlyDeactivate = false;
    puff->SetActive(true);
    Ref<GameObject> ref(puff);
    // The particles last 0.2 s, so the first check, at frame 30, finds none; one more frame lets
    // the destruction finish.
    Step(31);
    EXPECT_FALSE(ref);
}

TEST_F(EffectHelpersTest, AnimDisableAutoLastsItsClipWithARandomScaleAndSprite) {
    // With a single sprite the random choice has one possible result.
    std::vector<std::shared_ptr<Sprite>> sprites = {Sprite::MakePlaceholder()};
    struct Case {
        const char* clipName;
        int offAfterFrames;
    };
    // Clip length times 60: 0.5 s is 30 frames and 2 s is 120. An unknown clip has length 0, so
    // the copy goes in its first frame.
    const Case cases[] = {{"flash", 30}, {"idle", 120}, {"nowhere", 1}};  // 0 s: at once
    std::vector<GameObject*> effects;
    for (const Case& c : cases)
        effects.push_back(Pooled(c.clipName, [&](GameObject& o) {
            // An x of 2 lies outside the random range of 0.5 to 1, so a copy left at its made
            // scale would fail. The 7 shows that z is not randomised.
            o.transform().SetLocalScale({2, 2, 7});
            o.AddComponent<Animator>()->controller = Controller();
            auto* renderer = o.AddComponent<SpriteRenderer>();
            auto* auto_ = o.AddComponent<AnimDisableAuto>();
            auto_->clipName = c.clipName;
            auto_->minScale = {0.5f, 1.5f};
            auto_->maxScale = {1.0f, 2.0f};
            auto_->RandomSprite = sprites;
            auto_->SpriteRandom = renderer;
        }));
    Preload();
    for (size_t i = 0; i < effects.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.clipName);
        GameObject* copy = SpawnSystemHelper::GetNextObject(effects[i], true);
        ASSERT_TRUE(copy);
        const Vector3 s = copy->transform().localScale();
        EXPECT_GE(s.x, 0.5f);
        EXPECT_LE(s.x, 1.0f);
        EXPECT_GE(s.y, 1.5f);
        EXPECT_LE(s.y, 2.0f);
        EXPECT_FLOAT_EQ(s.z, 7.0f);  // the scale it was made with
        EXPECT_FLOAT_EQ(copy->GetComponent<AnimDisableAuto>()->oriSize.x, 2.0f);
        EXPECT_EQ(copy->GetComponent<SpriteRenderer>()->sprite, sprites[0]);
        // A copy that goes in its first frame has no earlier frame to check.
        if (c.offAfterFrames > 1) {
            Step(c.offAfterFrames - 1);
            EXPECT_TRUE(copy->activeSelf());
        }
        Step();
        EXPECT_FALSE(copy->activeSelf());
    }
}

TEST_F(EffectHelpersTest, AnimationLengthIsTheFirstClipOfThatName) {
    GameObject* go = Create("Anim");
    go->SetActive(false);
    auto* animator = go->AddComponent<Animator>();
    EXPECT_FLOAT_EQ(AnimationHelper::getAnimationLength(animator, "flash"), 0.0f);  // no controller
    animator->controller = Controller();
    go->SetActive(true);
    EXPECT_FLOAT_EQ(AnimationHelper::getAnimationLength(animator, "flash"), 0.5f);  // not 0.9
    EXPECT_FLOAT_EQ(AnimationHelper::getAnimationLength(animator, "idle"), 2.0f);
    // "Flash" is a state's name and no clip's, so the answer is 0, the same as for a missing
    // animator or controller.
    EXPECT_FLOAT_EQ(AnimationHelper::getAnimationLength(animator, "Flash"), 0.0f);  // exact names
    EXPECT_FLOAT_EQ(AnimationHelper::getAnimationLength(nullptr, "flash"), 0.0f);
}

TEST_F(EffectHelpersTest, SpawnItemHelperDropsWithItsProbability) {
    templates.push_back(std::make_unique<GameObject>("Coin"));
    GameObject* coin = templates.back().get();
    // Turned on purpose, so the zero angle checked below shows that a drop ignores the template's
    // rotation.
    coin->transform().SetEulerAngles({0, 0, 45});
    coin->AddComponent<AutoDestroy>();  // something to count the drops by
    struct Case {
        float chanceSpawn;
        int low, high;  // drops out of 400 calls
    };
    // Chances 1 and 0 are exact. For 0.5 the mean is 200 with a standard deviation of 10, so 160
    // to 240 allows four deviations; for 0.1 the mean is 40 and the deviation 6, so 20 to 60
    // allows over three.
    const Case cases[] = {{1.0f, 400, 400}, {0.0f, 0, 0}, {0.5f, 160, 240}, {0.1f, 20, 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chanceSpawn);
        GameObject* enemy = Create("Enemy");
        enemy->transform().SetPosition({3, 1, 0});
        auto* helper = enemy->AddComponent<SpawnItemHelper>();
        helper->chanceSpawn = c.chanceSpawn;
        helper->Items.emplace_back(coin);
        Step();  // Start: the spawn point is the enemy itself
        for (int i = 0; i < 400; ++i) helper->Spawn();
        std::vector<AutoDestroy*> drops;
        scene().FindObjectsOfType(drops);
        EXPECT_GE(static_cast<int>(drops.size()), c.low);
        EXPECT_LE(static_cast<int>(drops.size()), c.high);
        for (AutoDestroy* d : drops) {
            EXPECT_EQ(d->transform().position(), Vector3(3, 1, 0));
            EXPECT_FLOAT_EQ(d->transform().eulerAngles().z, 0.0f);  // no rotation
            // Drops left in the scene would be counted again in the next case. The Step below
            // carries the destruction out.
            Object::Destroy(&d->gameObject());
        }
        Object::Destroy(enemy);
        Step();
    }
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(EffectHelpersTest, SpawnItemHelperUsesItsSpawnPointAndRejectsABadChance) {
    templates.push_back(std::make_unique<GameObject>("Gem"));
    GameObject* gem = templates.back().get();
    gem->AddComponent<AutoDestroy>();
    GameObject* enemy = Create("Enemy");
    enemy->SetActive(false);
    GameObject* point = Create("DropPoint");
    point->transform().SetPosition({-2, 4, 0});
    auto* helper = enemy->AddComponent<SpawnItemHelper>();
    helper->chanceSpawn = 5.0f;
    helper->spawnPoint = &point->transform();
    // Activation checks the field: 5 is outside 0 to 1, so it is logged and becomes 1. With that
    // chance a single Spawn is certain to drop.
    enemy->SetActive(true);
    EXPECT_TRUE(log.Contains("SpawnItemHelper on 'Enemy': field 'chanceSpawn' must be 0 to 1"));
    EXPECT_FLOAT_EQ(helper->chanceSpawn, 1.0f);

    helper->Spawn();  // no items: nothing
    std::vector<AutoDestroy*> drops;
    scene().FindObjectsOfType(drops);
    EXPECT_TRUE(drops.empty());
    helper->Items.emplace_back(gem);
    helper->Spawn();
    scene().FindObjectsOfType(drops);
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0]->transform().position(), Vector3(-2, 4, 0));
}

TEST_F(EffectHelpersTest, AnEffectSoundsOnceEachUseAndNotWhileThePoolFills) {
    Create("Sound")->AddComponent<SoundManager>();
    auto clip = std::make_shared<AudioClip>("boom", 1, std::vector<int16_t>(480, 0));
    GameObject* bang = Pooled(
        "Bang",
        [&](GameObject& t) {
            t.AddComponent<EffectSound>()->sound = clip;
            t.AddComponent<AutoDestroy>()->onlyDisactive = true;
        },
        3);
    // Making three copies must stay silent. Afterwards the count follows the uses: 1 after ten
    // frames of one use, then 3 after two more, each taking a copy not used before.
    Preload();
    Step(5);
    EXPECT_EQ(audio().Count("boom"), 0);
    SpawnSystemHelper::GetNextObject(bang, true);
    Step(10);
    EXPECT_EQ(audio().Count("boom"), 1);
    SpawnSystemHelper::GetNextObject(bang, true);
    SpawnSystemHelper::GetNextObject(bang, true);
    Step();
    EXPECT_EQ(audio().Count("boom"), 3);
}

}  // namespace
}  // namespace parapet
