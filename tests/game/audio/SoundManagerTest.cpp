/*
 * Checks SoundManager's static calls against the audio history and the state of its music channel.
 * Every test starts with a manager whose scene music is already playing and with an empty history.
 * The sound and music switches live in GlobalValue, outside the manager, and the fixture resets
 * them before and after each test so that none leaks into the next.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "game/audio/SoundManager.h"
#include "game/progress/GlobalValue.h"
#include "tests/support/EngineFixture.h"

namespace parapet {
namespace {

class SoundManagerTest : public test::EngineFixture {
protected:
    SoundManager* sm = nullptr;
    Clip a = Make("a"), b = Make("b");

    SoundManagerTest() {
        GlobalValue::ResetRunValues();
        sm = Create("Sound")->AddComponent<SoundManager>();
        // Has to be set before the step, because Start reads it there.
        sm->musicsGame = Make("theme");
        Step();  // Start plays the scene's music
        audio().ClearHistory();
    }
    ~SoundManagerTest() override { GlobalValue::ResetRunValues(); }
    static Clip Make(const char* name) {
        return std::make_shared<AudioClip>(name, 1, std::vector<int16_t>(480, 0));
    }
    int Plays(const char* clip) { return audio().Count(clip); }
    // Needs at least one recorded play; on an empty history there is no last entry to read.
    float LastVolume() { return audio().History().back().volume; }
};

TEST_F(SoundManagerTest, StartPlaysTheSceneMusicOnALoopingChannel) {
    EXPECT_EQ(sm->musicAudio->clip, sm->musicsGame);
    EXPECT_TRUE(sm->musicAudio->loop);
    EXPECT_FLOAT_EQ(SoundManager::MusicVolume(), 0.5f);
    EXPECT_TRUE(sm->musicAudio->isPlaying());
}

TEST_F(SoundManagerTest, SoundSwitchOnlyGuardsTheVolumeOverloads) {
    GlobalValue::isSound = false;
    SoundManager::PlaySfx(a);  // the switch is applied through the volume, not here
    EXPECT_EQ(Plays("a"), 1);
    // The count stays at 1: with the switch off, this overload plays nothing.
    SoundManager::PlaySfx(a, 1.0f);
    EXPECT_EQ(Plays("a"), 1);
    GlobalValue::isSound = true;
    SoundManager::SoundVolume(0.5f);
    SoundManager::PlaySfx(b, 0.5f);
    // That makes 0.5 * 0.25 = 0.125: the channel volume enters twice, once as the channel's own
    // and once in the scale passed with the clip.
    EXPECT_FLOAT_EQ(LastVolume(), 0.5f * (0.5f * 0.5f));  // channel volume x (volume x scale)
}

TEST_F(SoundManagerTest, MusicSwitchSetsTheVolumeOfTheVolumeOverload) {
    GlobalValue::isMusic = false;
    SoundManager::MusicVolume(0.0f);  // what a screen does when it applies the switch
    SoundManager::PlayMusic(a);
    EXPECT_FLOAT_EQ(SoundManager::MusicVolume(), 0.0f);
    SoundManager::MusicVolume(0.7f);
    // With the switch off, the 0.8 asked for is replaced by 0, and so is the 0.7 set just before.
    SoundManager::PlayMusic(b, 0.8f);
    EXPECT_FLOAT_EQ(SoundManager::MusicVolume(), 0.0f);
    GlobalValue::isMusic = true;
    SoundManager::PlayMusic(b, 0.8f);
    EXPECT_FLOAT_EQ(SoundManager::MusicVolume(), 0.8f);
    EXPECT_EQ(sm->musicAudio->clip, b);
}

TEST_F(SoundManagerTest, EffectsLayerAndMusicReplaces) {
    SoundManager::PlaySfx(a);
    SoundManager::PlaySfx(b);
    EXPECT_EQ(Plays("a"), 1);
    EXPECT_EQ(Plays("b"), 1);
    SoundManager::PlayMusic(a);
    SoundManager::PlayMusic(b);
    EXPECT_EQ(sm->musicAudio->clip, b);
    EXPECT_TRUE(sm->musicAudio->isPlaying());
}

TEST_F(SoundManagerTest, ArraysPickOneAndEmptyOrMissingPlaysNothing) {
    std::vector<Clip> none;
    // Two separate cases: a list with nothing to pick from, and a null clip.
    SoundManager::PlaySfx(none);
    SoundManager::PlaySfx(Clip{});
    EXPECT_TRUE(audio().History().empty());
    std::vector<Clip> both{a, b};
    // With even odds, 40 picks miss one of the two clips about twice in 2^40 runs, so the checks
    // below are not flaky in practice.
    for (int i = 0; i < 40; ++i) SoundManager::PlaySfx(both);
    EXPECT_EQ(Plays("a") + Plays("b"), 40);
    EXPECT_GT(Plays("a"), 0);
    EXPECT_GT(Plays("b"), 0);
}

TEST_F(SoundManagerTest, PauseMutesWithoutTouchingTheVolume) {
    sm->PauseMusic(true);
    EXPECT_TRUE(sm->musicAudio->mute());
    EXPECT_FLOAT_EQ(SoundManager::MusicVolume(), 0.5f);
    // New music with its own volume must not lift the mute, since mute and volume are kept apart.
    SoundManager::PlayMusic(a, 0.9f);
    EXPECT_TRUE(sm->musicAudio->mute());  // stays muted until unpaused
    sm->PauseMusic(false);
    EXPECT_FALSE(sm->musicAudio->mute());
}

TEST_F(SoundManagerTest, WithoutAManagerNothingHappens) {
    Object::Destroy(&sm->gameObject());
    // Instance is checked only after a step, which lets the destruction finish. The static calls
    // below then have to cope with a null Instance.
    Step();
    EXPECT_EQ(SoundManager::Instance, nullptr);
    SoundManager::PlaySfx(a);
    SoundManager::PlayMusic(a);
    SoundManager::Click();
    EXPECT_TRUE(audio().History().empty());
}

}  // namespace
}  // namespace parapet
