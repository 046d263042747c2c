/*
 * Runs the MMFade coroutines on images, texts, sprites, materials and canvas groups and checks the
 * values they pass through. A fade moves from the current value to the given end along SmoothStep,
 * over a duration in seconds, while Step advances the game by frames of a sixtieth of a second.
 * The routine count shows whether a fade has really ended, which the value alone cannot tell.
 */
#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/routine/Routine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/scenery/MMFade.h"
#include "tests/support/EngineFixture.h"

namespace parapet {
namespace {

// Fades run on a component of their own, as callers do.
class MMFadeTest : public test::EngineFixture {
protected:
    Component* runner = nullptr;
    GameObject* target = nullptr;
    MMFadeTest() {
        // The CanvasGroup serves only as a component to start routines on. It sits on an object of
        // its own, so destroying the target does not take the routine's owner away with it.
        runner = Create("Runner")->AddComponent<CanvasGroup>();
        target = Create("Target");
        Step();  // fades start inside a running game, where a frame has a length
    }
};

TEST_F(MMFadeTest, EachFadeEasesToItsEndValue) {
    auto* image = target->AddComponent<Image>();
    auto* text = target->AddComponent<Text>();
    auto* sprite = target->AddComponent<SpriteRenderer>();
    auto* group = target->AddComponent<CanvasGroup>();
    auto material = std::make_shared<Material>();
    const Color end(0.2f, 0.4f, 0.6f, 0.0f);
    runner->StartCoroutine(MMFade::FadeImage(image, 0.5f, end));
    runner->StartCoroutine(MMFade::FadeText(text, 0.5f, end));
    // This fade and the next share one sprite; together they must bring both the renderer's colour
    // and its material's colour to the end value.
    runner->StartCoroutine(MMFade::FadeSpriteRenderer(sprite, 0.5f, end));
    runner->StartCoroutine(MMFade::FadeSprite(sprite, 0.5f, end));
    runner->StartCoroutine(MMFade::FadeTexture(material, 0.5f, end));
    runner->StartCoroutine(MMFade::FadeCanvasGroup(group, 0.5f, 0.25f));
    // The colour channels apply at once; only alpha eases.
    EXPECT_FLOAT_EQ(image->color.r, 0.2f);
    EXPECT_FLOAT_EQ(image->color.a, 1.0f);
    Step(15);  // half way: the Hermite ease is at one half
    EXPECT_NEAR(image->color.a, 0.5f, 0.02f);
    // From 1 to 0.25 the middle is 0.625, and for the material's red below, from 1 to 0.2, it is
    // 0.6.
    EXPECT_NEAR(group->alpha, 0.625f, 0.02f);
    EXPECT_NEAR(material->color.r, 0.6f, 0.02f);  // every channel of a material eases
    // 35 frames in all, past the 30 that half a second takes.
    Step(20);
    for (Color c :
         {image->color, text->color, sprite->color, sprite->material()->color, material->color})
        EXPECT_EQ(c, end);
    EXPECT_FLOAT_EQ(group->alpha, 0.25f);
    EXPECT_EQ(engine().routines().Count(), 0u);
}

TEST_F(MMFadeTest, ADestroyedTargetEndsTheFadeQuietly) {
    auto* image = target->AddComponent<Image>();
    runner->StartCoroutine(MMFade::FadeImage(image, 1.0f, Color::clear()));
    // Ten of sixty frames, so the target goes away in the middle of the fade.
    Step(10);
    Object::Destroy(target);
    Step(5);
    EXPECT_EQ(engine().routines().Count(), 0u);
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(MMFadeTest, ShorterThanAFrameSetsTheStartThenTheEnd) {
    auto* image = target->AddComponent<Image>();
    runner->StartCoroutine(MMFade::FadeImage(image, 0.001f, Color(1, 1, 1, 0)));
    EXPECT_FLOAT_EQ(image->color.a, 1.0f);
    Step();
    EXPECT_FLOAT_EQ(image->color.a, 0.0f);
    EXPECT_EQ(engine().routines().Count(), 0u);
}

TEST_F(MMFadeTest, AGroupFadedToItsOwnAlphaStaysPutForTheDuration) {
    auto* group = target->AddComponent<CanvasGroup>();
    group->alpha = 0.7f;
    RoutineHandle h = runner->StartCoroutine(MMFade::FadeCanvasGroup(group, 0.5f, 0.7f));
    // 25 frames stay inside the 30 of the duration. Equal start and end values must not let the
    // fade finish early.
    for (int i = 0; i < 25; ++i) {
        Step();
        EXPECT_FLOAT_EQ(group->alpha, 0.7f);
    }
    EXPECT_TRUE(engine().routines().IsRunning(h));
    Step(10);
    EXPECT_FALSE(engine().routines().IsRunning(h));
}

TEST(SmoothStepTest, ClampsAndEases) {
    EXPECT_FLOAT_EQ(MMFade::SmoothStep(0, 10, -1), 0);
    EXPECT_FLOAT_EQ(MMFade::SmoothStep(0, 10, 2), 10);
    EXPECT_FLOAT_EQ(MMFade::SmoothStep(0, 10, 0.5f), 5);
    // t * t * (3 - 2 * t) at 0.25 is 0.0625 * 2.5 = 0.15625.
    EXPECT_NEAR(MMFade::SmoothStep(0, 1, 0.25f), 0.15625f, 1e-6f);
}

}  // namespace
}  // namespace parapet
