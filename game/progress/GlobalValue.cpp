/*
 * Maps the saved game onto named entries of PlayerPrefs, one getter and one setter overload per
 * entry. Getters supply the new player's value when an entry is absent and do not write it back.
 * Setters overwrite without comparing or adding, so callers must work out the new total first. The
 * run fields are apart from this: they live in memory and are put back by ResetRunValues.
 */
#include "game/progress/GlobalValue.h"

#include <charconv>
#include <cstring>
#include <string_view>

#include "engine/core/RunState.h"
#include "engine/platform/PlayerPrefs.h"

namespace parapet {

namespace {

// The run values start over with every engine, as they would with a new start of the program.
const bool resetWithTheRun = RunState::OnReset(&GlobalValue::ResetRunValues);

constexpr std::string_view kCoins = "Coins";
constexpr std::string_view kLevelReached = "LevelReached";
constexpr std::string_view kLevelStars = "LevelStars";
constexpr std::string_view kItemDoubleArrow = "ItemDoubleArrow";
constexpr std::string_view kItemPoison = "ItemPoison";
constexpr std::string_view kItemFreeze = "ItemFreeze";
constexpr std::string_view kUpgradeStrongWall = "UpgradeStrongWall";
constexpr std::string_view kStrongWallExtra = "StrongWallExtra";
constexpr std::string_view kIsNewGame = "isNewGame";

// Used as the default of a read, so a change here also reaches existing players who have no coins
// entry yet.
constexpr int kStartingCoins = 200;
constexpr int kStartingItems = 3;

// "LevelStars" followed by the level in decimal, built without allocating.
class LevelStarKey {
public:
    // Level 12 gives "LevelStars12", size 12. The prefix takes 10 characters and an int at most 11
    // with its sign, so 32 is enough.
    explicit LevelStarKey(int level) {
        std::memcpy(buffer, kLevelStars.data(), kLevelStars.size());
        char* end = std::to_chars(buffer + kLevelStars.size(), buffer + sizeof buffer, level).ptr;
        // to_chars writes no terminating zero, so the length has to be kept.
        size = static_cast<std::size_t>(end - buffer);
    }
    // The view points into this object's buffer and must not outlive the key; the temporaries in
    // LevelStar last until their PlayerPrefs call returns.
    std::string_view View() const { return {buffer, size}; }

private:
    char buffer[32];
    std::size_t size = 0;
};

}  // namespace

// Leaves the store alone; the sound switches are on until GameMode loads the saved choice.
void GlobalValue::ResetRunValues() {
    levelPlaying = 1;
    isSound = true;
    isMusic = true;
    isFirstOpenMainMenu = true;
}

int GlobalValue::SavedCoins() {
    return PlayerPrefs::GetInt(kCoins, kStartingCoins);
}
void GlobalValue::SavedCoins(int coins) {
    PlayerPrefs::SetInt(kCoins, coins);
}

int GlobalValue::LevelPass() {
    return PlayerPrefs::GetInt(kLevelReached, 0);
}
// A lower level replaces a higher one, so a caller that records a win must compare with
// LevelPass() first.
void GlobalValue::LevelPass(int level) {
    PlayerPrefs::SetInt(kLevelReached, level);
}

int GlobalValue::LevelStar(int level) {
    return PlayerPrefs::GetInt(LevelStarKey(level).View(), 0);
}

void GlobalValue::LevelStar(int level, int stars) {
    PlayerPrefs::SetInt(LevelStarKey(level).View(), stars);
}

int GlobalValue::ItemDoubleArrow() {
    return PlayerPrefs::GetInt(kItemDoubleArrow, kStartingItems);
}
// Takes the new total, not a change: using one of 3 means passing 2.
void GlobalValue::ItemDoubleArrow(int count) {
    PlayerPrefs::SetInt(kItemDoubleArrow, count);
}

int GlobalValue::ItemPoison() {
    return PlayerPrefs::GetInt(kItemPoison, kStartingItems);
}
void GlobalValue::ItemPoison(int count) {
    PlayerPrefs::SetInt(kItemPoison, count);
}

int GlobalValue::ItemFreeze() {
    return PlayerPrefs::GetInt(kItemFreeze, kStartingItems);
}
void GlobalValue::ItemFreeze(int count) {
    PlayerPrefs::SetInt(kItemFreeze, count);
}

int GlobalValue::UpgradeStrongWall() {
    return PlayerPrefs::GetInt(kUpgradeStrongWall, 0);
}
void GlobalValue::UpgradeStrongWall(int count) {
    PlayerPrefs::SetInt(kUpgradeStrongWall, count);
}

float GlobalValue::StrongWallExtra() {
    return PlayerPrefs::GetFloat(kStrongWallExtra, 0.0f);
}

void GlobalValue::StrongWallExtra(float fraction) {
    PlayerPrefs::SetFloat(kStrongWallExtra, fraction);
}

// An absent entry reads as 0 and so means a new game. isNewGame(false) stores 1, after which this
// returns false.
bool GlobalValue::isNewGame() {
    return PlayerPrefs::GetInt(kIsNewGame, 0) == 0;
}
void GlobalValue::isNewGame(bool value) {
    PlayerPrefs::SetInt(kIsNewGame, value ? 0 : 1);
}

}  // namespace parapet
