/*
 * Steps a real battle until it is won, lost or 90 s of game time have passed, then checks the live
 * objects, the stored progress and the victory panel. The lowest experience and the use of a boost
 * are sampled inside the loop, since the end state alone need not show either.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/Time.h"
#include "engine/data/AssetDatabase.h"
#include "engine/input/InputSystem.h"
#include "game/battle/GameManager.h"
#include "game/battle/TheFortrest.h"
#include "game/effects/BoostItemUI.h"
#include "game/progress/AddAndUpgradePlayer.h"
#include "game/progress/BuyCharacterBtn.h"
#include "game/progress/GlobalValue.h"
#include "game/ui/battle/Menu_Victory.h"
#include "tests/support/EngineFixture.h"

namespace parapet {
namespace {

// The shipped first level played through the screen by the shipped script: it buys the wall
// slot's archer and upgrades it, places a poison archer, fires each power, starts a boost,
// and wins with three stars, saved and shown on the victory panel.
class WinLevel1Test : public test::EngineFixture {
protected:
    // Runs after the base has built the engine, and the destructor below runs before the base
    // takes it down. Resetting on both sides keeps values from an earlier test out of this one,
    // and this one's out of the next.
    WinLevel1Test() { GlobalValue::ResetRunValues(); }
    ~WinLevel1Test() override { GlobalValue::ResetRunValues(); }
};

TEST_F(WinLevel1Test, TheScriptedPlayerWinsLevelOneWithStars) {
    GlobalValue::levelPlaying = 1;
    ASSERT_TRUE(engine().scenes().LoadNow("Playing"));
    auto text = AssetDatabase::ReadFile(ContentRoot() + "/scripts/win_level_1.json");
    ASSERT_TRUE(text);
    InputScript script;
    ASSERT_TRUE(script.Load(*text, "win_level_1.json"));
    engine().input().SetScript(std::move(script));
    Step();
    GameManager* gm = GameManager::Instance;
    ASSERT_NE(gm, nullptr);
    AddAndUpgradePlayer* slot = scene().Find("ArcherSlot")->GetComponent<AddAndUpgradePlayer>();
    std::vector<BuyCharacterBtn*> buttons;
    scene().FindObjectsOfType(buttons);
    ASSERT_EQ(buttons.size(), 2u);
    // The three item counts are summed, so using one of any kind lowers the total, whichever boost
    // the script picks.
    const int startItems =
        GlobalValue::ItemDoubleArrow() + GlobalValue::ItemPoison() + GlobalValue::ItemFreeze();

    int lowestExp = gm->currentExp;
    bool boosted = false;
    // The limit is in game time, so a battle that never ends leaves the loop and fails at the
    // assertion below.
    while (gm->State != GameState::Success && gm->State != GameState::GameOver &&
           Time::time() < 90.0f) {
        Step();
        // Sampled after each frame: a purchase that took experience below zero would show here
        // even if later kills made up for it.
        lowestExp = std::min(lowestExp, gm->currentExp);
        if (const BoostItemUI* boost = BoostItemUI::Instance)
            boosted = boosted || boost->currentNumberOfArrows == NumberArrow::Double ||
                      boost->currentEffect != WEAPON_EFFECT::NONE;
    }
    ASSERT_EQ(gm->State, GameState::Success) << "at " << Time::time() << " s";
    StepSeconds(4.5);  // the panel 1.5 s on, its three stars 0.6 s apart, then the buttons

    EXPECT_GE(slot->currentPlayer, 1) << "bought and upgraded";
    int placed = 0;
    // Summed over both buttons, so it does not matter which of them placed the character.
    for (const BuyCharacterBtn* b : buttons) placed += static_cast<int>(b->listCharacters.size());
    EXPECT_GE(placed, 1);
    for (const char* power : {"power_lightning", "power_frost", "power_poison"})
        EXPECT_GE(audio().Count(power), 1) << power;
    EXPECT_TRUE(boosted);
    EXPECT_LT(
        GlobalValue::ItemDoubleArrow() + GlobalValue::ItemPoison() + GlobalValue::ItemFreeze(),
        startItems);
    EXPECT_GE(lowestExp, 0);

    const TheFortrest* wall = scene().FindObjectOfType<TheFortrest>();
    ASSERT_NE(wall, nullptr);
    // A share of full health: a wall of 1000 must end with more than 800.
    EXPECT_GT(wall->currentHealth / wall->maxHealth, 0.8f);
    EXPECT_EQ(gm->levelStarGot, 3);
    EXPECT_EQ(GlobalValue::LevelStar(1), 3);
    EXPECT_GE(GlobalValue::LevelPass(), 1);
    const Menu_Victory* panel = scene().FindObjectOfType<Menu_Victory>();
    ASSERT_NE(panel, nullptr) << "the victory panel is shown";
    // Get() is tested first, so an unset star fails the check instead of being dereferenced.
    for (const Ref<GameObject>* star : {&panel->Star1, &panel->Star2, &panel->Star3})
        EXPECT_TRUE(star->Get() && (*star)->activeInHierarchy());
}

}  // namespace
}  // namespace parapet
