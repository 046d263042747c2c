/*
 * Runs the boost panel and the timed arrow boosts bought with stored items. Each Active method
 * checks the stock and that its group is idle, spends one item, sets the public state
 * (currentNumberOfArrows or currentEffect) and starts a timer coroutine that later resets it.
 * Double arrows form one group, poison and freeze together the other, so a double boost can run
 * beside either effect but the two effects exclude each other. The panel closes by its own
 * countdown, which using a boost restarts.
 */
#include "game/effects/BoostItemUI.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/Fields.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/progress/GlobalValue.h"

namespace parapet {

namespace {

void Show(const Ref<GameObject>& object, bool visible) {
    if (GameObject* go = object.Get()) go->SetActive(visible);
}

// Reads the icon's own switch, not whether it is visible in the hierarchy; an icon placed under a
// hidden parent still counts, which lets Update turn that parent on.
bool Shown(const Ref<GameObject>& object) {
    const GameObject* go = object.Get();
    return go && go->activeSelf();
}

void SetInteractable(const Ref<Button>& button, bool value) {
    if (Button* b = button.Get()) b->interactable = value;
}

void ShowRemain(const Ref<Text>& remainTxt, int count) {
    Text* t = remainTxt.Get();
    if (!t) return;
    t->text.assign(1, 'x');
    t->text += std::to_string(count);
}

// The whole seconds left; the label is rebuilt only when they change.
void ShowSeconds(const Ref<Text>& timerTxt, float counter) {
    Text* t = timerTxt.Get();
    if (!t) return;
    // The fraction is cut off: 9.98 gives 9, and the last second reads 0.
    std::string seconds = std::to_string(static_cast<int>(counter));
    if (t->text != seconds) t->text = std::move(seconds);
}

// Takes a pointer to the clip member, so the caller can name a clip before it is known whether a
// SoundManager exists; without one, no sound plays.
void PlayBoostSound(Clip SoundManager::*clip) {
    if (SoundManager::Instance) SoundManager::PlaySfx(SoundManager::Instance->*clip);
}

}  // namespace

void BoostItemUI::Awake() {
    Instance = this;
}

void BoostItemUI::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void BoostItemUI::Start() {
    // 1-3.
    ShowRemain(DA_remainTxt, GlobalValue::ItemDoubleArrow());
    ShowRemain(PA_remainTxt, GlobalValue::ItemPoison());
    ShowRemain(FA_remainTxt, GlobalValue::ItemFreeze());
    SetInteractable(DA_Button, GlobalValue::ItemDoubleArrow() > 0);
    SetInteractable(PA_Button, GlobalValue::ItemPoison() > 0);
    SetInteractable(FA_Button, GlobalValue::ItemFreeze() > 0);
    Show(DA_Icon, false);
    Show(PA_Icon, false);
    Show(FA_Icon, false);
}

void BoostItemUI::Update() {
    // Follows the icons that the timers switch, so the shared holder stays on until the last
    // running boost ends. It is touched only when its state differs.
    const bool any = Shown(DA_Icon) || Shown(PA_Icon) || Shown(FA_Icon);
    if (GameObject* icons = activeIcons.Get(); icons && icons->activeSelf() != any)
        icons->SetActive(any);
}

// ---- the panel --------------------------------------------------------------------------------

void BoostItemUI::SetPanelFlags(bool show) {
    // The flag is kept apart from the animators, so opening and closing still work when either one
    // is missing.
    panelShown = show;
    if (Animator* a = boostItemAnim.Get()) a->SetBool("show", show);
    if (Animator* a = boostButtonAnim.Get()) a->SetBool("on", show);
}

void BoostItemUI::BoostItem() {
    if (panelShown) {
        HideBoostPanel();
        return;
    }
    PlayBoostSound(&SoundManager::BTsoundOpen);
    SetPanelFlags(true);
    RunTimerAutoHideBoostPanel();
}

void BoostItemUI::HideBoostPanel() {
    // Closed by hand: the pending auto-close must not sound over a closed panel later.
    if (BoostItemHideCoDo) {
        StopCoroutine(BoostItemHideCoDo);
        BoostItemHideCoDo = {};
    }
    PlayBoostSound(&SoundManager::BTsoundHide);
    SetPanelFlags(false);
}

void BoostItemUI::RunTimerAutoHideBoostPanel() {
    // At most one countdown is kept: each call drops the old one and waits the full
    // boostItemautoHide again.
    if (BoostItemHideCoDo) StopCoroutine(BoostItemHideCoDo);
    BoostItemHideCoDo = {};
    BoostItemHideCoDo = StartCoroutine(BoostItemHideCo(boostItemautoHide));
}

Routine BoostItemUI::BoostItemHideCo(float delay) {
    co_await WaitForSeconds(delay);
    BoostItemHideCoDo = {};  // this countdown is over; HideBoostPanel must not stop it
    // Using a boost restarts the countdown even if the panel is closed; this check then keeps the
    // close sound from playing.
    if (panelShown) HideBoostPanel();
}

// ---- the boosts -------------------------------------------------------------------------------

void BoostItemUI::SpendItem(int (*read)(), void (*write)(int), const Ref<Text>& remainTxt) {
    // Callers must have checked that the stock is above 0, since the count is lowered here without
    // a limit.
    const int count = read() - 1;
    write(count);
    ShowRemain(remainTxt, count);
}

void BoostItemUI::ActiveDoubleArror() {
    // A button is only pressable with items left and its group idle; a direct call is held to
    // the same rule, so no count goes below 0 and no second timer runs beside the first.
    if (GlobalValue::ItemDoubleArrow() <= 0 || doubleBoostRunning) return;
    // 1-6.
    PlayBoostSound(&SoundManager::BTsoundUseBoost);
    // The same name is passed twice: the parameter types pick the reading overload for the first
    // and the writing one for the second.
    SpendItem(&GlobalValue::ItemDoubleArrow, &GlobalValue::ItemDoubleArrow, DA_remainTxt);
    SetInteractable(DA_Button, false);
    currentNumberOfArrows = NumberArrow::Double;
    RunTimerAutoHideBoostPanel();
    // Set before the coroutine starts, so the group is already marked busy when the timer's first
    // step runs.
    doubleBoostRunning = true;
    DoubleArrowTimerCoDo = StartCoroutine(DoubleArrowTimerCo());
}

void BoostItemUI::ActivePoisonArrow() {
    if (GlobalValue::ItemPoison() <= 0 || effectBoostRunning) return;
    PlayBoostSound(&SoundManager::BTsoundUseBoost);
    SpendItem(&GlobalValue::ItemPoison, &GlobalValue::ItemPoison, PA_remainTxt);
    // Both effect buttons lock, because currentEffect holds a single value and the first timer to
    // end would clear the other's effect.
    SetInteractable(PA_Button, false);
    SetInteractable(FA_Button, false);
    currentEffect = WEAPON_EFFECT::POISON;
    RunTimerAutoHideBoostPanel();
    effectBoostRunning = true;
    StartCoroutine(PoisonArrowTimerCo());
}

void BoostItemUI::ActiveFrezzeArrow() {
    if (GlobalValue::ItemFreeze() <= 0 || effectBoostRunning) return;
    PlayBoostSound(&SoundManager::BTsoundUseBoost);
    SpendItem(&GlobalValue::ItemFreeze, &GlobalValue::ItemFreeze, FA_remainTxt);
    SetInteractable(PA_Button, false);
    SetInteractable(FA_Button, false);
    currentEffect = WEAPON_EFFECT::FREEZE;
    RunTimerAutoHideBoostPanel();
    effectBoostRunning = true;
    StartCoroutine(FrezzeArrowTimerCo());
}

Routine BoostItemUI::DoubleArrowTimerCo() {
    // 1.
    Show(DA_Icon, true);
    // The counter is reloaded on every use, so nothing carries over from an earlier boost.
    DA_TimeCounter = static_cast<float>(DA_Time);
    // 2. Scaled time: a paused battle holds the boost.
    while (DA_TimeCounter > 0.0f) {
        // Time is taken off before the label is written: with DA_Time at 10 and a frame of 0.02
        // seconds, the first text is 9, not 10.
        DA_TimeCounter -= Time::deltaTime();
        ShowSeconds(DA_timerTxt, DA_TimeCounter);
        co_await NextFrame();
    }
    // 3.
    Show(DA_Icon, false);
    // The stock is read again at the end, so the button stays locked if the last item was spent.
    SetInteractable(DA_Button, GlobalValue::ItemDoubleArrow() > 0);
    currentNumberOfArrows = NumberArrow::Single;
    doubleBoostRunning = false;
    DoubleArrowTimerCoDo = {};
}

Routine BoostItemUI::PoisonArrowTimerCo() {
    Show(PA_Icon, true);
    PA_TimeCounter = static_cast<float>(PA_Time);
    while (PA_TimeCounter > 0.0f) {
        PA_TimeCounter -= Time::deltaTime();
        ShowSeconds(PA_timerTxt, PA_TimeCounter);
        co_await NextFrame();
    }
    Show(PA_Icon, false);
    // Both buttons were locked at the start, so both are restored, each by its own stock.
    SetInteractable(PA_Button, GlobalValue::ItemPoison() > 0);
    SetInteractable(FA_Button, GlobalValue::ItemFreeze() > 0);
    currentEffect = WEAPON_EFFECT::NONE;
    effectBoostRunning = false;
}

Routine BoostItemUI::FrezzeArrowTimerCo() {
    Show(FA_Icon, true);
    FA_TimeCounter = static_cast<float>(FA_Time);
    while (FA_TimeCounter > 0.0f) {
        FA_TimeCounter -= Time::deltaTime();
        ShowSeconds(FA_timerTxt, FA_TimeCounter);
        co_await NextFrame();
    }
    Show(FA_Icon, false);
    SetInteractable(PA_Button, GlobalValue::ItemPoison() > 0);
    SetInteractable(FA_Button, GlobalValue::ItemFreeze() > 0);
    // Clearing the effect and the busy flag together lets the next poison or freeze arrow start
    // from a clean state.
    currentEffect = WEAPON_EFFECT::NONE;
    effectBoostRunning = false;
}

// ---- scene data -------------------------------------------------------------------------------

void BoostItemUI::Reflect(Fields& f) {
    // The counters and running flags are not listed here; they belong to the coroutines and are
    // set anew when a boost starts.
    f("currentEffect", currentEffect);
    f("currentNumberOfArrows", currentNumberOfArrows);
    f("DA_remainTxt", DA_remainTxt);
    f("DA_Button", DA_Button);
    f("DA_Icon", DA_Icon);
    f("DA_timerTxt", DA_timerTxt);
    f("DA_Time", DA_Time);
    f("PA_remainTxt", PA_remainTxt);
    f("PA_Button", PA_Button);
    f("PA_Icon", PA_Icon);
    f("PA_timerTxt", PA_timerTxt);
    f("PA_Time", PA_Time);
    f("FA_remainTxt", FA_remainTxt);
    f("FA_Button", FA_Button);
    f("FA_Icon", FA_Icon);
    f("FA_timerTxt", FA_timerTxt);
    f("FA_Time", FA_Time);
    f("boostItemAnim", boostItemAnim);
    f("boostButtonAnim", boostButtonAnim);
    f("boostItemautoHide", boostItemautoHide);
    f("activeIcons", activeIcons);
}

void BoostItemUI::Operations(OperationTable& ops) {
    // Each text repeats its method's name exactly, odd spellings included; renaming one means
    // updating whatever refers to it by that text.
    ops.Add("BoostItem", [this] { BoostItem(); });
    ops.Add("ActiveDoubleArror", [this] { ActiveDoubleArror(); });
    ops.Add("ActivePoisonArrow", [this] { ActivePoisonArrow(); });
    ops.Add("ActiveFrezzeArrow", [this] { ActiveFrezzeArrow(); });
    ops.Add("HideBoostPanel", [this] { HideBoostPanel(); });
    ops.Add("RunTimerAutoHideBoostPanel", [this] { RunTimerAutoHideBoostPanel(); });
}

}  // namespace parapet
