/*
 * Checks the accessors of GlobalValue: which store entry each one uses, what it returns when the
 * entry is missing, and which values live only in memory. The fixture points PlayerPrefs at an
 * empty in-memory store, so a test can write through an accessor and look into the store, or the
 * other way round. The last test uses an SQLite file instead, closing and reopening it between
 * writing and reading. PlayerPrefs is handed a plain pointer, so each store is detached before it
 * is destroyed.
 */
#include "game/progress/GlobalValue.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/MemoryKeyValueStore.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/SqliteKeyValueStore.h"

namespace parapet {
namespace {

class GlobalValueTest : public ::testing::Test {
protected:
    // The run values are static and outlast a test, so they are reset here along with the store;
    // otherwise one test's changes would reach the next.
    GlobalValueTest() {
        Log::SetStderrEnabled(false);
        PlayerPrefs::SetStore(&store);
        GlobalValue::ResetRunValues();
    }
    // This body runs before the member store is destroyed, so PlayerPrefs is not left pointing at
    // a dead object.
    ~GlobalValueTest() override { PlayerPrefs::SetStore(nullptr); }

    // Shared by the untouched store and the erased one: through the accessors the two must look
    // the same. A changed default has to be changed here too.
    static void ExpectNewPlayer() {
        EXPECT_EQ(GlobalValue::SavedCoins(), 200);
        EXPECT_EQ(GlobalValue::ItemDoubleArrow(), 3);
        EXPECT_EQ(GlobalValue::ItemPoison(), 3);
        EXPECT_EQ(GlobalValue::ItemFreeze(), 3);
        EXPECT_EQ(GlobalValue::LevelPass(), 0);
        EXPECT_EQ(GlobalValue::LevelStar(1), 0);
        EXPECT_EQ(GlobalValue::UpgradeStrongWall(), 0);
        EXPECT_EQ(GlobalValue::StrongWallExtra(), 0.0f);
        EXPECT_TRUE(GlobalValue::isNewGame());
    }

    MemoryKeyValueStore store;
};

TEST_F(GlobalValueTest, NewPlayerStartsWithTheDefaultsAndNothingIsWrittenByReading) {
    ExpectNewPlayer();
    // A count above 0 would mean that some accessor saves its default on the first read.
    EXPECT_EQ(store.Count(), 0u);
}

// The accessors are overloaded, with the same name for reading and writing, and LevelStar also
// takes a level. Small lambdas without captures give them all the same two plain function pointer
// types.
struct IntEntry {
    const char* key;
    int (*read)();
    void (*write)(int);
};

TEST_F(GlobalValueTest, EachAccessorReadsAndWritesItsOwnIntEntry) {
    const IntEntry entries[] = {
        {"Coins", [] { return GlobalValue::SavedCoins(); },
         [](int v) { GlobalValue::SavedCoins(v); }},
        {"LevelReached", [] { return GlobalValue::LevelPass(); },
         [](int v) { GlobalValue::LevelPass(v); }},
        {"LevelStars7", [] { return GlobalValue::LevelStar(7); },
         [](int v) { GlobalValue::LevelStar(7, v); }},
        {"ItemDoubleArrow", [] { return GlobalValue::ItemDoubleArrow(); },
         [](int v) { GlobalValue::ItemDoubleArrow(v); }},
        {"ItemPoison", [] { return GlobalValue::ItemPoison(); },
         [](int v) { GlobalValue::ItemPoison(v); }},
        {"ItemFreeze", [] { return GlobalValue::ItemFreeze(); },
         [](int v) { GlobalValue::ItemFreeze(v); }},
        {"UpgradeStrongWall", [] { return GlobalValue::UpgradeStrongWall(); },
         [](int v) { GlobalValue::UpgradeStrongWall(v); }},
    };
    for (const IntEntry& entry : entries) {
        SCOPED_TRACE(entry.key);
        // Starting each entry from an empty store lets the count of 1 below prove that the write
        // touched a single key.
        store.DeleteAll();
        entry.write(-7);  // stored unchecked
        EXPECT_EQ(store.Count(), 1u);
        // The fallback differs from the written value, so a write under another key shows up as
        // 12345 instead of -7.
        EXPECT_EQ(store.GetInt(entry.key, 12345), -7);
        store.SetInt(entry.key, 42);  // read straight from the store, nothing cached
        EXPECT_EQ(entry.read(), 42);
    }
}

TEST_F(GlobalValueTest, StrongWallExtraIsAFloatEntry) {
    GlobalValue::StrongWallExtra(0.2f);
    EXPECT_EQ(store.GetFloat("StrongWallExtra", -1.0f), 0.2f);
    // The type belongs to the entry: asking for an int where a float is stored gives the fallback,
    // not a converted number.
    EXPECT_EQ(store.GetInt("StrongWallExtra", -1), -1);
    store.SetFloat("StrongWallExtra", 0.45f);
    EXPECT_EQ(GlobalValue::StrongWallExtra(), 0.45f);
}

TEST_F(GlobalValueTest, ReplayingALevelWithFewerStarsLowersThem) {
    GlobalValue::LevelStar(3, 3);
    // The last write wins, since the setter compares nothing. A caller that wants to keep the best
    // result has to read the old stars first.
    GlobalValue::LevelStar(3, 1);
    EXPECT_EQ(GlobalValue::LevelStar(3), 1);
}

TEST_F(GlobalValueTest, LevelOneAndLevelTenHaveDistinctEntries) {
    // The level number is the end of the key, so LevelStars1 is a prefix of LevelStars10. The
    // lookup must match whole keys to keep the two levels apart.
    GlobalValue::LevelStar(1, 2);
    GlobalValue::LevelStar(10, 3);
    EXPECT_EQ(GlobalValue::LevelStar(1), 2);
    EXPECT_EQ(GlobalValue::LevelStar(10), 3);
    EXPECT_EQ(store.GetInt("LevelStars1"), 2);
    EXPECT_EQ(store.GetInt("LevelStars10"), 3);
    EXPECT_EQ(store.Count(), 2u);
}

TEST_F(GlobalValueTest, IsNewGameIsStoredNegated) {
    // The stored number means "not new": false writes 1 and true writes 0. That way a missing
    // entry, read as 0, also counts as a new game.
    GlobalValue::isNewGame(false);
    EXPECT_EQ(store.GetInt("isNewGame", -1), 1);
    EXPECT_FALSE(GlobalValue::isNewGame());
    GlobalValue::isNewGame(true);
    EXPECT_EQ(store.GetInt("isNewGame", -1), 0);
    EXPECT_TRUE(GlobalValue::isNewGame());
    store.SetInt("isNewGame", 5);  // only 0 means new
    EXPECT_FALSE(GlobalValue::isNewGame());
}

TEST_F(GlobalValueTest, ErasingTheStoreBringsBackTheDefaults) {
    // Each value is moved away from its default first, so any entry that outlived the erasing
    // would fail the check.
    GlobalValue::SavedCoins(1000);
    GlobalValue::LevelPass(9999);
    GlobalValue::LevelStar(1, 3);
    GlobalValue::ItemDoubleArrow(0);
    GlobalValue::ItemPoison(0);
    GlobalValue::ItemFreeze(0);
    GlobalValue::UpgradeStrongWall(4);
    GlobalValue::StrongWallExtra(0.8f);
    GlobalValue::isNewGame(false);
    PlayerPrefs::DeleteAll();
    ExpectNewPlayer();
}

TEST_F(GlobalValueTest, RunValuesStartFreshAndAreNotSaved) {
    GlobalValue::levelPlaying = 12;
    GlobalValue::isSound = false;
    GlobalValue::isMusic = false;
    GlobalValue::isFirstOpenMainMenu = false;
    // Counted before the reset, so it covers the four assignments above and not the reset itself.
    EXPECT_EQ(store.Count(), 0u);
    GlobalValue::ResetRunValues();
    EXPECT_EQ(GlobalValue::levelPlaying, 1);
    EXPECT_TRUE(GlobalValue::isSound);
    EXPECT_TRUE(GlobalValue::isMusic);
    EXPECT_TRUE(GlobalValue::isFirstOpenMainMenu);
}

TEST(GlobalValueSaveFileTest, ProgressSurvivesARestart) {
    Log::SetStderrEnabled(false);
    const std::string path =
        ::testing::TempDir() + "parapet-progress-" + std::to_string(getpid()) + "/save.db";
    std::filesystem::remove_all(std::filesystem::path(path).parent_path());
    {
        auto file = SqliteKeyValueStore::Open(path);
        PlayerPrefs::SetStore(file.get());
        GlobalValue::SavedCoins(150);
        GlobalValue::LevelStar(10, 2);
        GlobalValue::StrongWallExtra(0.2f);
        GlobalValue::isNewGame(false);
        // Detached while the file object still exists; the end of the block then closes it, and
        // the values below have to come from disk.
        PlayerPrefs::SetStore(nullptr);
    }
    auto file = SqliteKeyValueStore::Open(path);
    PlayerPrefs::SetStore(file.get());
    EXPECT_EQ(GlobalValue::SavedCoins(), 150);
    EXPECT_EQ(GlobalValue::LevelStar(10), 2);
    // Only level 10 was written, so level 1 still reads its default from the file.
    EXPECT_EQ(GlobalValue::LevelStar(1), 0);
    EXPECT_EQ(GlobalValue::StrongWallExtra(), 0.2f);
    EXPECT_FALSE(GlobalValue::isNewGame());
    EXPECT_EQ(GlobalValue::ItemFreeze(), 3);
    PlayerPrefs::SetStore(nullptr);
    // Closed after PlayerPrefs has let go of it and before its folder is deleted.
    file.reset();
    std::filesystem::remove_all(std::filesystem::path(path).parent_path());
}

}  // namespace
}  // namespace parapet
