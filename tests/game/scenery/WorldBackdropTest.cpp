/*
 * Checks how a level number picks a world and how the battle scene takes its looks and music from
 * it. The first test covers the arithmetic alone. The second stores a level in GlobalValue, loads
 * the Playing scene and reads back the sprites and the SoundManager's battle clip.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/audio/SoundManager.h"
#include "game/progress/GlobalValue.h"
#include "game/scenery/WorldBackdrop.h"
#include "tests/support/EngineFixture.h"

namespace parapet {
namespace {

TEST(WorldBackdropWorlds, TwelveLevelsMakeAWorldHeldToTheWorldsThereAre) {
    struct Case {
        int level, worlds, world;
    };
    // The world is (level - 1) / 12 + 1, so 12 is still in world 1 and 13 opens world 2. Levels
    // past the last world stay in it, and levels below 1 or a count of no worlds give world 1.
    for (const Case& c :
         {Case{1, 3, 1}, Case{12, 3, 1}, Case{13, 3, 2}, Case{24, 3, 2}, Case{25, 3, 3},
          Case{36, 3, 3}, Case{37, 3, 3}, Case{1000, 3, 3}, Case{0, 3, 1}, Case{-5, 3, 1},
          Case{13, 1, 1}, Case{30, 2, 2}, Case{30, 0, 1}})
        EXPECT_EQ(WorldBackdrop::WorldOfLevel(c.level, c.worlds), c.world)
            << "level " << c.level << " of " << c.worlds << " worlds";
}

// The shipped battle dresses itself in the world of the level chosen on the map.
class WorldBattleTest : public test::EngineFixture {
protected:
    // levelPlaying is static and outlives the fixture, so it is reset for the tests that follow.
    ~WorldBattleTest() override { GlobalValue::ResetRunValues(); }
    // Returns a word in place of a missing object, renderer or sprite, so a failed comparison
    // tells which one was absent.
    std::string SpriteOf(const char* object) {
        GameObject* go = GameObject::Find(object);
        if (!go) return "no object";
        auto* r = go->GetComponent<SpriteRenderer>();
        if (!r) return "no renderer";
        return r->sprite ? r->sprite->assetName() : "none";
    }
};

TEST_F(WorldBattleTest, TheBattlePicksTheBackdropAndMusicOfTheLevelsWorld) {
    struct Case {
        int level;
        const char* far;
        const char* ground;
        const char* music;
    };
    for (const Case& c : {Case{1, "bg_far", "ground_3", "music_battle"},
                          Case{12, "bg_far", "ground_3", "music_battle"},
                          Case{13, "desert_bg_far", "desert_ground_3", "music_battle_desert"},
                          Case{25, "night_bg_far", "night_ground_3", "music_battle_night"},
                          Case{36, "night_bg_far", "night_ground_3", "music_battle_night"}}) {
        SCOPED_TRACE(c.level);
        // Has to be set before the load, since the scene chooses its world while it starts.
        GlobalValue::levelPlaying = c.level;
        ASSERT_TRUE(engine().scenes().LoadNow("Playing"));
        Step(2);
        EXPECT_EQ(SpriteOf("Far"), c.far);
        EXPECT_EQ(SpriteOf("Ground3"), c.ground);
        ASSERT_NE(SoundManager::Instance, nullptr);
        ASSERT_TRUE(SoundManager::Instance->musicsGame);
        EXPECT_EQ(SoundManager::Instance->musicsGame->assetName(), c.music);
        EXPECT_GE(audio().Count(c.music), 1);
    }
}

}  // namespace
}  // namespace parapet
