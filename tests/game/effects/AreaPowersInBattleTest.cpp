/*
 * Loads the shipped "Playing" scene and checks it in two ways: that its zones, buttons and boost
 * panel have their references set, and that an input script leads them through the expected
 * states. The second test hands the script to the input system and then samples the game at set
 * points of unscaled time. Those points must ascend, because the clock runs forward and a target
 * already passed steps no frame. The manager and boost panel are reached through static instances,
 * read after the scene is loaded.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Time.h"
#include "engine/data/AssetDatabase.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/effects/AffectZone.h"
#include "game/effects/AffectZoneButton.h"
#include "game/effects/AffectZoneManager.h"
#include "game/effects/BoostItemUI.h"
#include "game/effects/SpawnSystemHelper.h"
#include "game/progress/GlobalValue.h"
#include "tests/support/EngineFixture.h"

namespace parapet {
namespace {

// The shipped battle with its powers and boosts, driven by the shipped powers tour: each power
// picked on a zone through the screen, then two boosts from the panel.
class AreaPowersInBattleTest : public test::EngineFixture {
protected:
    // Returns void because the ASSERT macros leave the function without a value. The scene is
    // loaded first, so the script is set with the battle in place.
    void Play(const char* script) {
        ASSERT_TRUE(engine().scenes().LoadNow("Playing"));
        auto text = AssetDatabase::ReadFile(ContentRoot() + "/scripts/" + script);
        ASSERT_TRUE(text);
        InputScript s;
        ASSERT_TRUE(s.Load(*text, script));
        engine().input().SetScript(std::move(s));
    }
    // Steps whole frames until the clock reaches the target. The slack of 1e-6 absorbs rounding in
    // the summed frame times: a clock at 22.1999999 counts as 22.2 and costs no extra frame.
    void RunUntil(double unscaledSeconds) {
        while (Time::unscaledTime() < unscaledSeconds - 1e-6) Step();
    }
    AffectZone* Zone(int i) const {
        return AffectZoneManager::Instance->affectZoneList[static_cast<size_t>(i)].Get();
    }
    // The first working zone in list order, or null when none works; empty entries are skipped.
    AffectZone* Working() const {
        for (const Ref<AffectZone>& z : AffectZoneManager::Instance->affectZoneList)
            if (z && z->IsWorking()) return z.Get();
        return nullptr;
    }
};

TEST_F(AreaPowersInBattleTest, TheSceneWiresThreeZonesTheirEffectsAndBothPanels) {
    ASSERT_TRUE(engine().scenes().LoadNow("Playing"));
    Step();
    AffectZoneManager* manager = AffectZoneManager::Instance;
    ASSERT_TRUE(manager);
    ASSERT_EQ(manager->affectZoneList.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        AffectZone* z = Zone(i);
        ASSERT_TRUE(z);
        EXPECT_FALSE(z->gameObject().activeSelf());  // shown only while a power is picked
        EXPECT_TRUE(z->anim);
        EXPECT_TRUE(z->lightingSound && z->forzenSound && z->poisonSound);
        EXPECT_TRUE(z->choiceLook && z->lightingLook && z->frozenLook && z->poisonLook);
        // Every effect a zone places comes from the scene's pool.
        for (const Ref<GameObject>* fx : {&z->lightingFX, &z->frozenFX, &z->poisonFX}) {
            ASSERT_TRUE(*fx);
            // A non-null answer means the template was preloaded with at least one copy. Passing
            // false leaves that copy inactive.
            GameObject* copy = SpawnSystemHelper::GetNextObject(fx->Get(), false);
            EXPECT_TRUE(copy);
        }
    }
    // One bit per power: types 0, 1 and 2 give 0b001, 0b010 and 0b100. A missing type leaves a gap
    // such as 0b101, and a value above 2 sets a bit outside the mask, so both fail.
    int types = 0;
    std::vector<AffectZoneButton*> buttons;
    scene().FindObjectsOfType(buttons);
    for (const AffectZoneButton* b : buttons) {
        types |= 1 << static_cast<int>(b->affectType);
        EXPECT_TRUE(b->ownBtn && b->image && b->timerTxt && b->canvasGroup);
    }
    EXPECT_EQ(types, 0b111);
    BoostItemUI* boosts = BoostItemUI::Instance;
    ASSERT_TRUE(boosts);
    EXPECT_TRUE(boosts->DA_remainTxt && boosts->DA_Button && boosts->DA_Icon &&
                boosts->DA_timerTxt);
    EXPECT_TRUE(boosts->PA_remainTxt && boosts->PA_Button && boosts->PA_Icon &&
                boosts->PA_timerTxt);
    EXPECT_TRUE(boosts->FA_remainTxt && boosts->FA_Button && boosts->FA_Icon &&
                boosts->FA_timerTxt);
    EXPECT_TRUE(boosts->boostItemAnim && boosts->boostButtonAnim && boosts->activeIcons);
    EXPECT_EQ(log.Count("AffectZone") + log.Count("BoostItemUI") + log.Count("powers/"), 0);
}

TEST_F(AreaPowersInBattleTest, EachPowerIsPickedOnAZoneAndTwoBoostsStartFromThePanel) {
    Play("powers_tour.json");
    AffectZoneManager* manager = AffectZoneManager::Instance;
    RunUntil(22.2);  // the lightning button was pressed: every zone is offered
    EXPECT_TRUE(manager->isChecking);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Zone(i)->gameObject().activeSelf());
    RunUntil(22.5);
    EXPECT_EQ(Working(), Zone(2));
    EXPECT_EQ(Zone(2)->zoneType, AffectZoneType::Lighting);
    EXPECT_FALSE(Zone(0)->gameObject().activeSelf());
    RunUntil(25.5);
    EXPECT_FALSE(manager->isAffectZoneWorking);

    RunUntil(26.0);
    // The frost zone was picked (its one round may be over already).
    EXPECT_EQ(Zone(1)->zoneType, AffectZoneType::Frozen);
    EXPECT_FALSE(manager->isChecking);
    RunUntil(27.3);
    EXPECT_EQ(Working(), Zone(2));
    // Zone 2 is used a second time, so its type must have changed from Lighting to Poison.
    EXPECT_EQ(Zone(2)->zoneType, AffectZoneType::Poison);

    RunUntil(30.5);
    BoostItemUI* boosts = BoostItemUI::Instance;
    // The arrow count and the arrow effect are separate fields, so double arrows and freeze can
    // run together.
    EXPECT_EQ(boosts->currentNumberOfArrows, NumberArrow::Double);
    EXPECT_EQ(boosts->currentEffect, WEAPON_EFFECT::FREEZE);
    EXPECT_EQ(GlobalValue::ItemDoubleArrow(), 2);
    EXPECT_EQ(GlobalValue::ItemPoison(), 3);
    EXPECT_EQ(GlobalValue::ItemFreeze(), 2);
    EXPECT_TRUE(boosts->IsPanelShown());
    RunUntil(33.2);  // 3 s after the last use
    EXPECT_FALSE(boosts->IsPanelShown());
    // The boosts outlast the panel, so their icons stay on after it has closed.
    EXPECT_TRUE(boosts->activeIcons->activeSelf());
    EXPECT_EQ(log.Count("AffectZone") + log.Count("BoostItemUI"), 0);
}

}  // namespace
}  // namespace parapet
