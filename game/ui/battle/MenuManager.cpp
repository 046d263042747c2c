/*
 * Runs the battle scene's panels and pausing. Start's routine shows the banner, then the HUD, and
 * only then tells GameManager to start the game; ISuccess and IGameOver later bring up the result
 * panel after a delay. Pause is one toggle shared by the buttons, Esc, the help panel and loss of
 * focus, with a global time scale of 0 as its sign of being paused. Scene changes go through
 * Loading, while health and wave values are passed on to the UI_UI child.
 */
#include "game/ui/battle/MenuManager.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/data/Fields.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Sprite.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/battle/GameManager.h"
#include "game/progress/GameMode.h"
#include "game/progress/GlobalValue.h"
#include "game/ui/battle/ShowObject.h"
#include "game/ui/battle/UI_UI.h"

namespace parapet {

void MenuManager::Awake() {
    Instance = this;
    // The HUD object UI is not in this list: it keeps the state the scene gives it until
    // StartRoutine shows it.
    for (Ref<GameObject>* panel : {&StartUI, &VictotyUI, &FailUI, &PauseUI, &LoadingUI, &HelperUI})
        ShowObject(*panel, false);
    uiControl = gameObject().GetComponentInChildren<UI_UI>(true);
}

void MenuManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void MenuManager::Start() {
    StartCoroutine(StartRoutine());
}

void MenuManager::ShowSwitchIcons() {
    if (Image* i = soundImage.Get())
        i->sprite = GlobalValue::isSound ? soundImageOn : soundImageOff;
    if (Image* i = musicImage.Get())
        i->sprite = GlobalValue::isMusic ? musicImageOn : musicImageOff;
}

Routine MenuManager::StartRoutine() {
    ShowSwitchIcons();
    // Only a switched-off channel is touched; one that is on keeps the volume it already has.
    if (!GlobalValue::isSound) SoundManager::SoundVolume(0.0f);
    if (!GlobalValue::isMusic) SoundManager::MusicVolume(0.0f);
    ShowObject(StartUI, true);
    co_await WaitForSeconds(1.0f);
    ShowObject(StartUI, false);
    ShowObject(UI, true);
    if (GameManager::Instance) GameManager::Instance->StartGame();
}

void MenuManager::Pause() {
    if (SoundManager::Instance) SoundManager::PlaySfx(SoundManager::Instance->soundPause);
    if (Time::timeScale() != 0.0f) {
        // The running scale is remembered so that a battle paused at double speed resumes at 2,
        // not at 1.
        currentTimeScale = Time::timeScale();
        Time::SetTimeScale(0.0f);
        ShowObject(UI, false);
        ShowObject(PauseUI, true);
        if (SoundManager::Instance) SoundManager::Instance->PauseMusic(true);
    } else {
        Time::SetTimeScale(currentTimeScale);
        ShowObject(UI, true);
        ShowObject(PauseUI, false);
        if (SoundManager::Instance) SoundManager::Instance->PauseMusic(false);
    }
}

void MenuManager::OpenHelper(bool open) {
    SoundManager::Click();
    ShowObject(HelperUI, open);
    // Pause toggles, so opening help in a running battle freezes it and shows PauseUI as well,
    // while closing help in a frozen one resumes it and hides PauseUI.
    Pause();
}

void MenuManager::TurnSound() {
    GlobalValue::isSound = !GlobalValue::isSound;
    GameMode::SaveSoundSwitches();
    ShowSwitchIcons();
    SoundManager::SoundVolume(GlobalValue::isSound ? 1.0f : 0.0f);
}

void MenuManager::TurnMusic() {
    GlobalValue::isMusic = !GlobalValue::isMusic;
    GameMode::SaveSoundSwitches();
    ShowSwitchIcons();
    // Music returns to the manager's own game volume, not to 1 as the sound does, so an instance
    // is needed to read it from.
    if (SoundManager::Instance)
        SoundManager::MusicVolume(GlobalValue::isMusic ? SoundManager::Instance->musicsGameVolume
                                                       : 0.0f);
}

void MenuManager::LoadHomeMenuScene() {
    SoundManager::Click();
    StartCoroutine(Loading("Menu"));
}

void MenuManager::RestarLevel() {
    SoundManager::Click();
    StartCoroutine(Loading(SceneManager::GetActiveScene().name()));
}

void MenuManager::LoadNextLevel() {
    SoundManager::Click();
    // The same scene is loaded again, so the number has to go up before the load for the new
    // battle to see the next level.
    GlobalValue::levelPlaying = GlobalValue::levelPlaying + 1;
    StartCoroutine(Loading(SceneManager::GetActiveScene().name()));
}

// The name is taken by value because the routine outlives the call: a reference to the caller's
// temporary string would dangle after the first suspension.
Routine MenuManager::Loading(std::string sceneName) {
    ShowObject(LoadingUI, true);
    std::shared_ptr<AsyncOperation> load = SceneManager::LoadSceneAsync(sceneName);
    while (!load->isDone) {
        ShowLoadProgress(load->progress);
        co_await NextFrame();
    }
}

void MenuManager::ShowLoadProgress(float reportedProgress) {
    // A reported 0.45 becomes 0.5 and shows "50%"; 0.9 and above are clamped to 1. The cast below
    // drops fractions, so 100% appears only at the full value.
    const float progress = Mathf::Clamp01(reportedProgress / 0.9f);
    if (Slider* s = slider.Get()) s->SetValue(progress);
    if (Text* t = progressText.Get())
        t->text = std::to_string(static_cast<int>(progress * 100.0f)) + "%";
}

void MenuManager::UpdateHealthbar(float currentHealth, float maxHealth) {
    if (UI_UI* ui = uiControl.Get()) ui->UpdateHealthbar(currentHealth, maxHealth);
}

void MenuManager::UpdateEnemyWavePercent(float currentSpawn, float maxValue) {
    if (UI_UI* ui = uiControl.Get()) ui->UpdateEnemyWavePercent(currentSpawn, maxValue);
}

void MenuManager::ISuccess() {
    CloseBattlePanels();
    StartCoroutine(VictoryRoutine());
}

void MenuManager::IGameOver() {
    CloseBattlePanels();
    StartCoroutine(GameOverRoutine());
}

void MenuManager::CloseBattlePanels() {
    // A battle can end while paused (a lost focus pauses it): the pause and help panels would
    // stay under the victory or game-over panel and show through its dimmed backdrop.
    ShowObject(PauseUI, false);
    ShowObject(HelperUI, false);
}

Routine MenuManager::VictoryRoutine() {
    // The HUD goes at once, while the panel waits 1.5 s so that the end of the fight can still be
    // seen.
    ShowObject(UI, false);
    co_await WaitForSeconds(1.5f);
    ShowObject(VictotyUI, true);
}

Routine MenuManager::GameOverRoutine() {
    ShowObject(UI, false);
    co_await WaitForSeconds(1.5f);
    ShowObject(FailUI, true);
}

bool MenuManager::InBattle() const {
    return GameManager::Instance && GameManager::Instance->State == GameState::Playing;
}

void MenuManager::Update() {
    if (Input::GetKeyDown(KeyCode::Escape) && InBattle()) Back();
}

bool MenuManager::IsShown(const Ref<GameObject>& panel) {
    const GameObject* o = panel.Get();
    return o && o->activeSelf();
}

void MenuManager::Back() {
    // The help panel lies over the pause panel: Esc closes it alone and the battle stays paused
    // until the last panel is closed.
    if (IsShown(HelperUI)) {
        SoundManager::Click();
        ShowObject(HelperUI, false);
        // With the scale at 0 the toggle can only resume. Without that test it would pause a
        // battle that is running.
        if (!IsShown(PauseUI) && Time::timeScale() == 0.0f) Pause();
        return;
    }
    // Otherwise the same toggle as the pause and resume buttons.
    Pause();
}

// Only the loss of focus acts; on return the battle stays paused until the player resumes it. The
// scale test matters because a second Pause would set a paused battle running again.
void MenuManager::OnApplicationPause(bool paused) {
    // A battle left running in the background is lost: pause it, unless it already is.
    if (paused && InBattle() && Time::timeScale() != 0.0f) Pause();
}

// The time scale is global and would outlast this object: leaving from the pause panel would
// otherwise start the next scene frozen, and leaving at raised speed would start it fast.
void MenuManager::OnDisable() {
    Time::SetTimeScale(1.0f);
}

void MenuManager::Reflect(Fields& f) {
    f("StartUI", StartUI);
    f("UI", UI);
    f("VictotyUI", VictotyUI);
    f("FailUI", FailUI);
    f("PauseUI", PauseUI);
    f("LoadingUI", LoadingUI);
    f("HelperUI", HelperUI);
    f("soundImage", soundImage);
    f("musicImage", musicImage);
    f("soundImageOn", soundImageOn);
    f("soundImageOff", soundImageOff);
    f("musicImageOn", musicImageOn);
    f("musicImageOff", musicImageOff);
    f("slider", slider);
    f("progressText", progressText);
}

// Operations are found by these exact strings, so their spelling must match what calls them.
// OpenHelper receives its flag as a number, where anything but 0 means open.
void MenuManager::Operations(OperationTable& ops) {
    ops.Add("Pause", [this] { Pause(); });
    ops.AddWithArg("OpenHelper", [this](const OpArg& a) { OpenHelper(a.number != 0.0f); });
    ops.Add("TurnSound", [this] { TurnSound(); });
    ops.Add("TurnMusic", [this] { TurnMusic(); });
    ops.Add("LoadHomeMenuScene", [this] { LoadHomeMenuScene(); });
    ops.Add("RestarLevel", [this] { RestarLevel(); });
    ops.Add("LoadNextLevel", [this] { LoadNextLevel(); });
}

}  // namespace parapet
