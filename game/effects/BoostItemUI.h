#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/enemies/WEAPON_EFFECT.h"
#include "game/progress/NumberArrow.h"

namespace parapet {

class Animator;
class Button;
class Routine;
class Text;

// The battle's panel of arrow boosts. Each use spends one saved item and, for a fixed time,
// changes what every archer shoots: double arrows give two arrows a shot; poison or freeze
// arrows force that effect on whatever an arrow damages. Poison and freeze exclude each other;
// double arrows combine with either. The panel slides open from its toggle button and closes by
// itself a few seconds after it was opened or last used. Archers read `Instance`.
class BoostItemUI final : public Component {
public:
    static inline BoostItemUI* Instance = nullptr;

    WEAPON_EFFECT currentEffect = WEAPON_EFFECT::NONE;
    NumberArrow currentNumberOfArrows = NumberArrow::Single;

    Ref<Text> DA_remainTxt;
    Ref<Button> DA_Button;
    Ref<GameObject> DA_Icon;
    Ref<Text> DA_timerTxt;
    int DA_Time = 25;
    float DA_TimeCounter = 0.0f;

    Ref<Text> PA_remainTxt;
    Ref<Button> PA_Button;
    Ref<GameObject> PA_Icon;
    Ref<Text> PA_timerTxt;
    int PA_Time = 30;
    float PA_TimeCounter = 0.0f;

    Ref<Text> FA_remainTxt;
    Ref<Button> FA_Button;
    Ref<GameObject> FA_Icon;
    Ref<Text> FA_timerTxt;
    int FA_Time = 30;
    float FA_TimeCounter = 0.0f;

    Ref<Animator> boostItemAnim;    // bool "show": the sliding panel
    Ref<Animator> boostButtonAnim;  // bool "on": the toggle button
    float boostItemautoHide = 3.0f;
    Ref<GameObject> activeIcons;

    RoutineHandle DoubleArrowTimerCoDo;
    RoutineHandle BoostItemHideCoDo;

    // Button handlers.
    void BoostItem();
    void ActiveDoubleArror();
    void ActivePoisonArrow();
    void ActiveFrezzeArrow();

    void HideBoostPanel();
    void RunTimerAutoHideBoostPanel();
    bool IsPanelShown() const { return panelShown; }

    Routine DoubleArrowTimerCo();
    Routine PoisonArrowTimerCo();
    Routine FrezzeArrowTimerCo();
    Routine BoostItemHideCo(float delay);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Reflect(Fields& f) override;
    void Operations(OperationTable& ops) override;

private:
    // The poison/freeze group's running boost, if any (its start disables both buttons).
    bool effectBoostRunning = false;
    bool doubleBoostRunning = false;
    bool panelShown = false;  // the "show" flag, also without an animator

    void SetPanelFlags(bool show);
    // Spends one item of a count read and written through the given accessors.
    void SpendItem(int (*read)(), void (*write)(int), const Ref<Text>& remainTxt);
};

}  // namespace parapet
