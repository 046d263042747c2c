#pragma once

namespace parapet {

// The saved game's layout. The class-wide fields live for one run of the program; every accessor
// reads or writes its entry of the settings store at once, so there is no save step.
class GlobalValue {
public:
    GlobalValue() = delete;

    static inline int levelPlaying = 1;  // level of the current battle, 1-based
    static inline bool isSound = true;
    static inline bool isMusic = true;
    static inline bool isFirstOpenMainMenu = true;

    // Puts the class-wide fields back to their values at program start.
    static void ResetRunValues();

    static int SavedCoins();  // "Coins", 200 for a new player
    static void SavedCoins(int coins);
    static int LevelPass();  // "LevelReached": the highest level ever won
    static void LevelPass(int level);
    static int LevelStar(int level);  // "LevelStars<level>": stars of the latest win
    static void LevelStar(int level, int stars);
    static int ItemDoubleArrow();
    static void ItemDoubleArrow(int count);
    static int ItemPoison();
    static void ItemPoison(int count);
    static int ItemFreeze();
    static void ItemFreeze(int count);
    static int UpgradeStrongWall();  // wall upgrades bought
    static void UpgradeStrongWall(int count);
    static float StrongWallExtra();  // extra fortress health as a fraction of its base health
    static void StrongWallExtra(float fraction);
    static bool isNewGame();  // stored negated: true while "isNewGame" is 0 or absent
    static void isNewGame(bool value);
};

}  // namespace parapet
