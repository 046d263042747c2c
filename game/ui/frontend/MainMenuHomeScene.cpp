/*
 * Drives the home screen: its panels, the sound and music switches, the coin labels, and the way
 * into a battle. Awake hides the panels and publishes Instance, through which level buttons start
 * their scenes; Start plays the opening sound once per run. Update then keeps volumes, icons and
 * coins in step with the saved values, so other screens need not report their changes. Scene loads
 * that go through LoadScene show the loading panel and fill its bar from a routine.
 */
#include "game/ui/frontend/MainMenuHomeScene.h"

#include <algorithm>
#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/SceneManager.h"
#include "engine/data/Fields.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Sprite.h"
#include "engine/routine/Routine.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/ads/IGameAdClient.h"
#include "game/audio/SoundManager.h"
#include "game/battle/GameLevelSetup.h"
#include "game/progress/GameMode.h"
#include "game/progress/GlobalValue.h"
#include "game/ui/battle/ShowObject.h"
#include "game/ui/frontend/BlackScreenUI.h"
#include "game/ui/frontend/MenuConfirmDialog.h"
#include "game/ui/frontend/SettingsValues.h"

namespace parapet {

void MainMenuHomeScene::Awake() {
    Instance = this;
    ShowObject(Loading, false);
    ShowObject(MapUI, false);
    ShowObject(Settings, false);
    ShowObject(ShopUI, false);
    const bool developer = Engine::Current().developer();
    for (const Ref<GameObject>& object : developerOnly) ShowObject(object, developer);
}

void MainMenuHomeScene::OnDestroy() {
    // A newer home scene may already have set Instance in its Awake, and that one must not be
    // cleared.
    if (Instance == this) Instance = nullptr;
}

void MainMenuHomeScene::Start() {
    StartCoroutine(StartRoutine());
}

Routine MainMenuHomeScene::StartRoutine() {
    // 1.
    CheckSoundMusic();
    // 2. Once per run of the program.
    if (!GlobalValue::isFirstOpenMainMenu) co_return;
    // Cleared before the wait, so coming back to the menu during the opening sound does not play
    // it again. A run without a SoundManager uses up its one chance too.
    GlobalValue::isFirstOpenMainMenu = false;
    SoundManager* sm = SoundManager::Instance;
    if (!sm) co_return;
    sm->PauseMusic(true);
    SoundManager::PlaySfx(sm->beginSoundInMainMenu);
    // With no clip set the length is 0 and the music goes on after an empty wait.
    const float length = sm->beginSoundInMainMenu ? sm->beginSoundInMainMenu->Length() : 0.0f;
    co_await WaitForSeconds(length);
    // Looked up again because the manager may have gone during the wait; sm must not be used past
    // this point.
    if (!SoundManager::Instance) co_return;
    SoundManager::Instance->PauseMusic(false);
    SoundManager::PlayMusic(SoundManager::Instance->musicsGame);
}

void MainMenuHomeScene::Update() {
    CheckSoundMusic();
    ShowCoins();
}

void MainMenuHomeScene::ShowCoins() {
    // The balance is read again only when the saved settings changed.
    const uint64_t version = PlayerPrefs::Version();
    if (version == coinsShownAt) return;
    coinsShownAt = version;
    const std::string coins = std::to_string(GlobalValue::SavedCoins());
    for (const Ref<Text>& label : coinTxt)
        if (Text* t = label.Get()) t->text = coins;
}

// The icons follow the switches alone: sound that is on but turned down to zero still shows as on.
void MainMenuHomeScene::ShowSwitchIcons() {
    if (Image* i = soundImage.Get())
        i->sprite = GlobalValue::isSound ? soundImageOn : soundImageOff;
    if (Image* i = musicImage.Get())
        i->sprite = GlobalValue::isMusic ? musicImageOn : musicImageOff;
}

void MainMenuHomeScene::CheckSoundMusic() {
    ShowSwitchIcons();
    // The switches, scaled by the volumes of the settings panel (full unless changed there).
    SoundManager::SoundVolume(SettingsValues::EffectsVolumeNow());
    // The music volume is worked out from the manager's own musicsGameVolume, so it needs an
    // instance.
    if (SoundManager::Instance)
        SoundManager::MusicVolume(
            SettingsValues::MusicVolumeNow(SoundManager::Instance->musicsGameVolume));
}

void MainMenuHomeScene::TurnSound() {
    GlobalValue::isSound = !GlobalValue::isSound;
    // Saved after the flip, so that the new state is what gets stored. Icon and volume are then
    // set at once instead of waiting for the next Update.
    GameMode::SaveSoundSwitches();
    ShowSwitchIcons();
    SoundManager::SoundVolume(SettingsValues::EffectsVolumeNow());
}

void MainMenuHomeScene::TurnMusic() {
    GlobalValue::isMusic = !GlobalValue::isMusic;
    GameMode::SaveSoundSwitches();
    ShowSwitchIcons();
    if (SoundManager::Instance)
        SoundManager::MusicVolume(
            SettingsValues::MusicVolumeNow(SoundManager::Instance->musicsGameVolume));
}

void MainMenuHomeScene::OpenMap(bool open) {
    SoundManager::Click();
    if (open && !MapUI.Get()) {
        // A home screen without a world map still plays: the next level to win.
        int next = GlobalValue::LevelPass() + 1;
        // Keeps the number inside the catalogue. With 10 levels, 3 passed gives 4, and all 10
        // passed gives 10 again; an empty catalogue gives 1.
        if (GameLevelSetup* catalogue = GameLevelSetup::Instance)
            next = std::min(next, std::max(1, catalogue->getTotalLevels()));
        GlobalValue::levelPlaying = next;
        LoadScene();
        return;
    }
    StartCoroutine(OpenMapRoutine(open));
}

Routine MainMenuHomeScene::OpenMapRoutine(bool open) {
    co_await NextFrame();
    if (BlackScreenUI::instance) BlackScreenUI::instance->Show(0.2f);
    ShowObject(MapUI, open);
    if (BlackScreenUI::instance) BlackScreenUI::instance->Hide(0.2f);
}

void MainMenuHomeScene::OpenShop(bool open) {
    SoundManager::Click();
    ShowObject(ShopUI, open);
}

void MainMenuHomeScene::Setting(bool open) {
    SoundManager::Click();
    ShowObject(Settings, open);
}

void MainMenuHomeScene::OpenLink(const std::string& link) {
    // Only web addresses leave the game, and only from the home and settings screens.
    if (!Platform::IsWebLink(link)) {
        Log::Warning("MainMenuHomeScene: '", link, "' is not an http or https link; not opened");
        return;
    }
    Engine::Current().platform().OpenURL(link);
}

void MainMenuHomeScene::Facebook() {
    SoundManager::Click();
    OpenLink(facebookLink);
}

void MainMenuHomeScene::Twitter() {
    SoundManager::Click();
    OpenLink(twitterLink);
}

void MainMenuHomeScene::OpenPolicy() {
    SoundManager::Click();
    // Test mode stops here after the click sound. Without an AdsManager the policy still opens.
    if (AdsManager::Instance && AdsManager::Instance->isTesMode) return;
    IGameAdClient::Instance().openPolicy();
}

void MainMenuHomeScene::Tutorial() {
    SoundManager::Click();
    // The guided battle is always the first level's.
    GlobalValue::levelPlaying = 1;
    // Goes straight to the SceneManager, so neither the loading panel nor its progress bar
    // appears.
    SceneManager::LoadScene("Tutorial");
}

void MainMenuHomeScene::ExitGame() {
    SoundManager::Click();
    Engine::Current().platform().Quit();
}

void MainMenuHomeScene::ResetData() {
    if (!GameMode::Instance) return;
    // Erasing the saved game asks first; a single touch changes nothing.
    MenuConfirmDialog* dialog = confirmDialog.Get();
    if (!dialog) {
        Log::Error("MainMenuHomeScene: no confirmation dialog is set, so nothing is erased");
        return;
    }
    // The answer comes later, when GameMode may be gone, so the callback looks it up again and
    // captures nothing from this scene.
    dialog->Ask("ConfirmResetGame", [] {
        if (GameMode::Instance) GameMode::Instance->ResetDATA();
    });
}

void MainMenuHomeScene::LoadScene() {
    LoadScene("Playing");
}

void MainMenuHomeScene::LoadScene(std::string sceneNamage) {
    // Shown before the load is asked for, so the panel is already up when the routine first
    // reports progress.
    ShowObject(Loading, true);
    StartCoroutine(LoadingRoutine(std::move(sceneNamage)));
}

Routine MainMenuHomeScene::LoadingRoutine(std::string sceneName) {
    std::shared_ptr<AsyncOperation> load = SceneManager::LoadSceneAsync(sceneName);
    // Waiting a frame between reports lets the bar be drawn as it fills.
    while (!load->isDone) {
        ShowLoadProgress(load->progress);
        co_await NextFrame();
    }
}

void MainMenuHomeScene::ShowLoadProgress(float reportedProgress) {
    // A reported 0.225 shows as 25%, and anything from 0.9 up as 100%.
    const float p = Mathf::Clamp01(reportedProgress / 0.9f);
    if (Slider* s = slider.Get()) s->SetValue(p);
    if (Text* t = progressText.Get()) t->text = std::to_string(static_cast<int>(p * 100.0f)) + "%";
}

void MainMenuHomeScene::Reflect(Fields& f) {
    f("MapUI", MapUI);
    f("ShopUI", ShopUI);
    f("Loading", Loading);
    f("Settings", Settings);
    f("facebookLink", facebookLink);
    f("twitterLink", twitterLink);
    f("coinTxt", coinTxt);
    f("soundImage", soundImage);
    f("musicImage", musicImage);
    f("soundImageOn", soundImageOn);
    f("soundImageOff", soundImageOff);
    f("musicImageOn", musicImageOn);
    f("musicImageOff", musicImageOff);
    f("slider", slider);
    f("progressText", progressText);
    f("confirmDialog", confirmDialog);
    f("developerOnly", developerOnly);
}

void MainMenuHomeScene::Operations(OperationTable& ops) {
    // Level buttons call LoadScene directly; this entry gives scene data the same choice, with an
    // empty or absent text falling back to the default scene.
    ops.AddWithArg("LoadScene", [this](const OpArg& arg) {
        if (arg.present && !arg.text.empty())
            LoadScene(arg.text);
        else
            LoadScene();
    });
    // For the three panels any number but 0 opens and 0 closes.
    ops.AddWithArg("OpenMap", [this](const OpArg& arg) { OpenMap(arg.number != 0.0f); });
    ops.AddWithArg("OpenShop", [this](const OpArg& arg) { OpenShop(arg.number != 0.0f); });
    ops.AddWithArg("Setting", [this](const OpArg& arg) { Setting(arg.number != 0.0f); });
    ops.Add("TurnSound", [this] { TurnSound(); });
    ops.Add("TurnMusic", [this] { TurnMusic(); });
    ops.Add("Facebook", [this] { Facebook(); });
    ops.Add("Twitter", [this] { Twitter(); });
    ops.Add("OpenPolicy", [this] { OpenPolicy(); });
    ops.Add("Tutorial", [this] { Tutorial(); });
    ops.Add("ExitGame", [this] { ExitGame(); });
    ops.Add("ResetData", [this] { ResetData(); });
}

}  // namespace parapet
