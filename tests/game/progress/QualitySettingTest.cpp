#include <gtest/gtest.h>

#include "engine/particles/ParticleSystem.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/SpriteRenderer.h"
#include "game/progress/QualitySetting.h"
#include "game/scenery/BackGroundControllerX.h"
#include "tests/support/EngineFixture.h"

namespace parapet {
namespace {

class QualitySettingTest : public test::EngineFixture {
protected:
    ~QualitySettingTest() override { ParticleSystem::countScale = 1.0f; }

    // A system that lives 10 s: a stream of 60 a second over its 1 s cycle and bursts of 9 and 1.
    int ParticlesAfterOneCycle() {
        GameObject* go = Create("Sparks");
        go->SetActive(false);
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->emissionRate = 60.0f;
        ps->bursts = {{0.0f, 9}, {0.5f, 1}};
        ps->maxParticles = 1000;
        ps->startLifetime = {10.0f, 10.0f};
        go->SetActive(true);
        StepSeconds(1.5);
        return ps->particleCount();
    }
};

TEST_F(QualitySettingTest, HighUnlessSavedLowAndSavedUnderQuality) {
    EXPECT_FALSE(QualitySetting::IsLow());
    QualitySetting::SetLow(true);
    EXPECT_TRUE(QualitySetting::IsLow());
    EXPECT_EQ(PlayerPrefs::GetInt("Quality", -1), 0);
    QualitySetting::SetLow(false);
    EXPECT_EQ(PlayerPrefs::GetInt("Quality", -1), 1);
}

// Low halves the stream and each burst; a burst of one keeps its particle.
TEST_F(QualitySettingTest, LowHalvesTheParticlesEveryEffectMakes) {
    const int high = ParticlesAfterOneCycle();
    EXPECT_NEAR(high, 60 + 9 + 1, 1);
    QualitySetting::SetLow(true);
    const int low = ParticlesAfterOneCycle();
    EXPECT_NEAR(low, 30 + 5 + 1, 1);
}

// The far layers go out at low and come back at high; the near one scrolls on throughout.
TEST_F(QualitySettingTest, LowLeavesOutTheFarBackgroundLayers) {
    SpriteRenderer* layers[3];
    for (SpriteRenderer*& l : layers) l = Create("Layer")->AddComponent<SpriteRenderer>();
    GameObject* go = Create("Background");
    go->SetActive(false);
    auto* bg = go->AddComponent<BackGroundControllerX>();
    bg->autoScrolling = true;
    bg->autoScrollingSpeed = 1.0f;
    bg->timeBase = BackGroundControllerX::Follow::EveryFrame;
    bg->Background = layers[0];
    bg->Midground = layers[1];
    bg->Forceground = layers[2];
    bg->speedBG = bg->speedMG = bg->speedFG = 0.1f;
    QualitySetting::SetLow(true);
    go->SetActive(true);
    Step(10);
    EXPECT_FALSE(layers[0]->enabled());
    EXPECT_FALSE(layers[1]->enabled());
    EXPECT_TRUE(layers[2]->enabled());
    EXPECT_FLOAT_EQ(layers[0]->mainTextureOffset.x, 0.0f);  // not scrolled while out
    EXPECT_GT(layers[2]->mainTextureOffset.x, 0.0f);
    EXPECT_FLOAT_EQ(ParticleSystem::countScale, 0.5f);

    QualitySetting::SetLow(false);
    Step();
    for (SpriteRenderer* l : layers) EXPECT_TRUE(l->enabled());
    EXPECT_GT(layers[0]->mainTextureOffset.x, 0.0f);
}

}  // namespace
}  // namespace parapet
