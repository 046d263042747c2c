#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/effects/BoostItemUI.h"
#include "game/progress/GlobalValue.h"
#include "tests/support/EngineFixture.h"

namespace parapet {
namespace {

std::shared_ptr<AudioClip> Sound(const char* name) {
    return std::make_shared<AudioClip>(name, 1, std::vector<int16_t>(480, 0));
}

// The panel with its three groups of count, button, icon and timer, a sound manager and the two
// animators of the sliding panel and the toggle button.
class BoostItemUITest : public test::EngineFixture {
protected:
    struct Group {
        Text* remain = nullptr;
        Button* button = nullptr;
        GameObject* icon = nullptr;
        Text* timer = nullptr;
    };

    BoostItemUITest() {
        auto* sound = Create("Sound")->AddComponent<SoundManager>();
        sound->BTsoundOpen = Sound("open");
        sound->BTsoundHide = Sound("hide");
        sound->BTsoundUseBoost = Sound("use");
        GameObject* go = Create("Boosts");
        panel = go->AddComponent<BoostItemUI>();
        da = MakeGroup("DA");
        pa = MakeGroup("PA");
        fa = MakeGroup("FA");
        panel->DA_remainTxt = da.remain;
        panel->DA_Button = da.button;
        panel->DA_Icon = da.icon;
        panel->DA_timerTxt = da.timer;
        panel->PA_remainTxt = pa.remain;
        panel->PA_Button = pa.button;
        panel->PA_Icon = pa.icon;
        panel->PA_timerTxt = pa.timer;
        panel->FA_remainTxt = fa.remain;
        panel->FA_Button = fa.button;
        panel->FA_Icon = fa.icon;
        panel->FA_timerTxt = fa.timer;
        panel->activeIcons = Create("ActiveIcons");
        panel->boostItemAnim = Animated("Panel", "show");
        panel->boostButtonAnim = Animated("Toggle", "on");
    }

    Group MakeGroup(const std::string& prefix) {
        Group g;
        g.remain = Create(prefix + "_remain")->AddComponent<Text>();
        g.button = Create(prefix + "_button")->AddComponent<Button>();
        g.icon = Create(prefix + "_icon");
        g.timer = Create(prefix + "_timer")->AddComponent<Text>();
        return g;
    }
    Animator* Animated(const char* name, const char* flag) {
        auto c = std::make_shared<AnimatorController>();
        c->parameters.push_back({flag, AnimatorParameterType::Bool, 0.0f});
        c->states.push_back({"Idle", nullptr, 1.0f});
        auto* a = Create(name)->AddComponent<Animator>();
        a->controller = c;
        return a;
    }
    void Begin(int doubles, int poisons, int freezes) {
        GlobalValue::ItemDoubleArrow(doubles);
        GlobalValue::ItemPoison(poisons);
        GlobalValue::ItemFreeze(freezes);
        Step();  // Start
    }
    bool Shown() const { return panel->boostItemAnim->GetBool("show"); }

    BoostItemUI* panel = nullptr;
    Group da, pa, fa;
};

TEST_F(BoostItemUITest, StartShowsTheSavedCountsAndEnablesOnlyButtonsWithItems) {
    Begin(3, 0, 12);
    EXPECT_EQ(da.remain->text, "x3");
    EXPECT_EQ(pa.remain->text, "x0");
    EXPECT_EQ(fa.remain->text, "x12");
    EXPECT_TRUE(da.button->interactable);
    EXPECT_FALSE(pa.button->interactable);
    EXPECT_TRUE(fa.button->interactable);
    for (GameObject* icon : {da.icon, pa.icon, fa.icon}) EXPECT_FALSE(icon->activeSelf());
    EXPECT_FALSE(panel->activeIcons->activeSelf());
    EXPECT_EQ(BoostItemUI::Instance, panel);
}

// Each boost spends one saved item, runs for its time on scaled game time, then gives the
// archers back their plain shot and its button back to its count.
TEST_F(BoostItemUITest, EachBoostSpendsAnItemAndRunsForItsTime) {
    struct Case {
        const char* what;
        void (*start)(BoostItemUI&);
        const Group* group;
        int (*count)();
        float seconds;
        bool doubles;
        WEAPON_EFFECT effect;
    };
    const Case cases[] = {
        {"double", [](BoostItemUI& b) { b.ActiveDoubleArror(); }, &da,
         &GlobalValue::ItemDoubleArrow, 25, true, WEAPON_EFFECT::NONE},
        {"poison", [](BoostItemUI& b) { b.ActivePoisonArrow(); }, &pa, &GlobalValue::ItemPoison, 30,
         false, WEAPON_EFFECT::POISON},
        {"freeze", [](BoostItemUI& b) { b.ActiveFrezzeArrow(); }, &fa, &GlobalValue::ItemFreeze, 30,
         false, WEAPON_EFFECT::FREEZE},
    };
    Begin(2, 2, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Group& g = *c.group;
        const int before = c.count();
        c.start(*panel);
        EXPECT_EQ(c.count(), before - 1);
        EXPECT_EQ(g.remain->text, std::string(1, 'x') += std::to_string(before - 1));
        EXPECT_FALSE(g.button->interactable);
        EXPECT_TRUE(g.icon->activeSelf());
        EXPECT_EQ(panel->currentNumberOfArrows == NumberArrow::Double, c.doubles);
        EXPECT_EQ(panel->currentEffect, c.effect);
        Step();
        EXPECT_TRUE(panel->activeIcons->activeSelf());
        EXPECT_EQ(g.timer->text, std::to_string(static_cast<int>(c.seconds) - 1));

        // A paused battle holds the boost.
        Time::SetTimeScale(0.0f);
        StepSeconds(5.0);
        Time::SetTimeScale(1.0f);
        StepSeconds(c.seconds - 0.2);
        EXPECT_TRUE(g.icon->activeSelf());
        EXPECT_EQ(g.timer->text, "0");  // the last second shows 0
        StepSeconds(0.3);
        EXPECT_FALSE(g.icon->activeSelf());
        EXPECT_EQ(panel->currentNumberOfArrows, NumberArrow::Single);
        EXPECT_EQ(panel->currentEffect, WEAPON_EFFECT::NONE);
        EXPECT_EQ(g.button->interactable, c.count() > 0);
        Step();
        EXPECT_FALSE(panel->activeIcons->activeSelf());
    }
}

TEST_F(BoostItemUITest, PoisonAndFreezeExcludeEachOtherAndDoubleArrowsCombine) {
    Begin(3, 3, 5);
    panel->ActivePoisonArrow();
    EXPECT_FALSE(pa.button->interactable);
    EXPECT_FALSE(fa.button->interactable);  // 5 freeze items, still locked
    // A call past the locked button changes nothing: no item, no effect switch.
    panel->ActiveFrezzeArrow();
    panel->ActivePoisonArrow();
    EXPECT_EQ(GlobalValue::ItemFreeze(), 5);
    EXPECT_EQ(GlobalValue::ItemPoison(), 2);
    EXPECT_EQ(panel->currentEffect, WEAPON_EFFECT::POISON);

    panel->ActiveDoubleArror();
    EXPECT_EQ(panel->currentNumberOfArrows, NumberArrow::Double);
    EXPECT_EQ(panel->currentEffect, WEAPON_EFFECT::POISON);
    StepSeconds(1.0);
    panel->ActiveDoubleArror();  // runs already: no second timer, no second item
    EXPECT_EQ(GlobalValue::ItemDoubleArrow(), 2);

    StepSeconds(24.5);  // the double arrows end 25 s after their start, poison goes on
    EXPECT_EQ(panel->currentNumberOfArrows, NumberArrow::Single);
    EXPECT_EQ(panel->currentEffect, WEAPON_EFFECT::POISON);
    EXPECT_TRUE(da.button->interactable);
    StepSeconds(5.0);
    EXPECT_EQ(panel->currentEffect, WEAPON_EFFECT::NONE);
    EXPECT_TRUE(pa.button->interactable);
    EXPECT_TRUE(fa.button->interactable);

    panel->ActiveFrezzeArrow();
    EXPECT_EQ(panel->currentEffect, WEAPON_EFFECT::FREEZE);
    EXPECT_EQ(GlobalValue::ItemFreeze(), 4);
}

// The buttons are only pressable with items left, but the handlers are bound by name and may be
// called directly: at 0 items nothing is spent and nothing starts.
TEST_F(BoostItemUITest, HandlersRefuseWithNoItemLeft) {
    Begin(0, 0, 0);
    panel->ActiveDoubleArror();
    panel->ActivePoisonArrow();
    panel->ActiveFrezzeArrow();
    EXPECT_EQ(GlobalValue::ItemDoubleArrow(), 0);
    EXPECT_EQ(GlobalValue::ItemPoison(), 0);
    EXPECT_EQ(GlobalValue::ItemFreeze(), 0);
    EXPECT_EQ(panel->currentNumberOfArrows, NumberArrow::Single);
    EXPECT_EQ(panel->currentEffect, WEAPON_EFFECT::NONE);
    for (GameObject* icon : {da.icon, pa.icon, fa.icon}) EXPECT_FALSE(icon->activeSelf());
    EXPECT_EQ(audio().Count("use"), 0);
    EXPECT_EQ(da.remain->text, "x0");
}

TEST_F(BoostItemUITest, PanelClosesItselfThreeSecondsAfterTheLastOpenOrUse) {
    Begin(3, 3, 3);
    panel->BoostItem();
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(panel->boostButtonAnim->GetBool("on"));
    EXPECT_EQ(audio().Count("open"), 1);
    StepSeconds(2.0);
    panel->ActiveDoubleArror();
    StepSeconds(2.5);  // 4.5 s after opening, 2.5 s after the use
    EXPECT_TRUE(Shown());
    StepSeconds(0.6);
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(panel->boostButtonAnim->GetBool("on"));
    EXPECT_EQ(audio().Count("hide"), 1);
    StepSeconds(5.0);
    EXPECT_EQ(audio().Count("hide"), 1);
}

// Closed by hand, the pending auto-close is dropped: no hide sound over a closed panel, and a
// panel opened again keeps its own full countdown.
TEST_F(BoostItemUITest, ClosingByHandCancelsThePendingAutoClose) {
    Begin(3, 3, 3);
    panel->BoostItem();
    StepSeconds(1.0);
    panel->BoostItem();  // closed by hand
    EXPECT_FALSE(Shown());
    EXPECT_EQ(audio().Count("hide"), 1);
    StepSeconds(2.5);  // past the first countdown
    EXPECT_EQ(audio().Count("hide"), 1);

    panel->BoostItem();  // open again at 3.5 s
    StepSeconds(2.0);    // 5.5 s: the first countdown would have closed it at 3 s
    EXPECT_TRUE(Shown());
    StepSeconds(1.1);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(audio().Count("hide"), 2);
}

}  // namespace
}  // namespace parapet
