#include "game/battle/GameManager.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/data/Fields.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/routine/Routine.h"
#include "engine/runtime/Engine.h"
#include "game/ads/IInterstitialAds.h"
#include "game/audio/SoundManager.h"
#include "game/battle/ILevelCatalogue.h"
#include "game/battle/IListener.h"
#include "game/progress/GlobalValue.h"

namespace parapet {

void GameManager::Awake() {
    Instance = this;
    State = GameState::Menu;
    listeners.clear();
}

void GameManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void GameManager::Start() {
    StartCoroutine(TakeLevelExpAtEndOfFirstFrame());
}

Routine GameManager::TakeLevelExpAtEndOfFirstFrame() {
    co_await WaitForEndOfFrame();
    if (ILevelCatalogue::Instance) currentExp = ILevelCatalogue::Instance->GetCurrentLevelExp();
}

void GameManager::AddListener(IListener* listener) {
    if (!listener) return;
    // One lookup of the listener's handle; the walk then compares handles (a crowded battle has
    // thousands of listeners, and arrows join and leave every frame).
    const Ref<IListener> handle(listener);
    if (std::find(listeners.begin(), listeners.end(), handle) == listeners.end())
        listeners.push_back(handle);
}

void GameManager::RemoveListener(IListener* listener) {
    if (!listener) return;
    const Ref<IListener> handle(listener);
    auto it = std::find(listeners.begin(), listeners.end(), handle);
    if (it == listeners.end()) return;
    // During a broadcast the entry is only emptied: the listeners after it keep their turn.
    if (broadcasting > 0) {
        *it = nullptr;
        emptiedDuringBroadcast = true;
    } else {
        listeners.erase(it);
    }
}

template <class F>
void GameManager::Broadcast(F event) {
    // In list order; a listener destroyed since it joined is passed over, one that joins during
    // the broadcast hears the next one.
    ++broadcasting;
    const size_t count = listeners.size();
    for (size_t i = 0; i < count; ++i)
        if (IListener* l = listeners[i].Get()) event(*l);
    if (--broadcasting == 0 && emptiedDuringBroadcast) {
        emptiedDuringBroadcast = false;
        std::erase_if(listeners, [](const Ref<IListener>& l) { return !l.IsSet(); });
    }
}

void GameManager::StartGame() {
    State = GameState::Playing;
    std::vector<IListener*> found;
    SceneManager::GetActiveScene().FindObjectsOfType(found);
    // No duplicate check: a unit that registered itself when enabled is now listed twice.
    for (IListener* l : found) listeners.emplace_back(l);
    Broadcast([](IListener& l) { l.IPlay(); });
}

void GameManager::Gamepause() {
    State = GameState::Pause;
    Broadcast([](IListener& l) { l.IPause(); });
}

void GameManager::UnPause() {
    State = GameState::Playing;
    Broadcast([](IListener& l) { l.IUnPause(); });
}

void GameManager::ShowInterstitialIfAny() {
    if (IInterstitialAds::Instance) IInterstitialAds::Instance->ShowInterstitial();
}

void GameManager::Victory() {
    if (State == GameState::Success) return;
    // A lost battle stays lost: the spawner still calls this once its last enemy is gone.
    if (State == GameState::GameOver) return;
    Time::SetTimeScale(1.0f);
    if (SoundManager::Instance) SoundManager::Instance->PauseMusic(true);
    State = GameState::Success;
    ShowInterstitialIfAny();
    Broadcast([](IListener& l) { l.ISuccess(); });
    if (GlobalValue::LevelPass() < GlobalValue::levelPlaying)
        GlobalValue::LevelPass(GlobalValue::levelPlaying);
    // The victory panel works out the real stars a moment later and stores them again.
    if (State == GameState::Success)
        GlobalValue::LevelStar(GlobalValue::levelPlaying, levelStarGot);
}

void GameManager::GameOver() {
    Time::SetTimeScale(1.0f);
    if (SoundManager::Instance) SoundManager::Instance->PauseMusic(true);
    if (State == GameState::GameOver) return;
    State = GameState::GameOver;
    ShowInterstitialIfAny();
    Broadcast([](IListener& l) { l.IGameOver(); });
}

void GameManager::AddExp(int amount, Transform*) {
    currentExp += amount;
}

void GameManager::RigisterEnemy(GameObject* enemy) {
    enemyAlives.emplace_back(enemy);
}

void GameManager::RemoveEnemy(GameObject* enemy) {
    auto it = std::find(enemyAlives.begin(), enemyAlives.end(), enemy);
    if (it != enemyAlives.end()) enemyAlives.erase(it);
}

void GameManager::Update() {
    // The shortcuts erase saved progress: only a developer build of the run has them.
    if (Engine::Current().developer()) CheckDeveloperShortcuts();
}

void GameManager::CheckDeveloperShortcuts() {
    auto reloadActiveScene = [] {
        Scene& active = SceneManager::GetActiveScene();
        if (active.buildIndex() >= 0)
            SceneManager::LoadScene(active.buildIndex());
        else
            SceneManager::LoadScene(active.name());
    };
    // Plain R only without Control: Control+R is the erasing reload, asked for once.
    const bool control = Input::GetKey(KeyCode::LeftControl);
    if (!control && Input::GetKeyDown(KeyCode::R)) reloadActiveScene();
    if (control && Input::GetKeyDown(KeyCode::R)) {
        PlayerPrefs::DeleteAll();
        reloadActiveScene();
    }
    if (control && Input::GetKeyDown(KeyCode::U)) {
        PlayerPrefs::DeleteAll();
        GlobalValue::LevelPass(9999);
        SceneManager::LoadScene(0);
    }
}

void GameManager::Reflect(Fields& f) {
    f("State", State);
    f("levelStarGot", levelStarGot);
    f("layerGround", layerGround);
    f("layerEnemy", layerEnemy);
    f("layerPlayer", layerPlayer);
    f("currentExp", currentExp);
}

void GameManager::Operations(OperationTable& ops) {
    ops.Add("StartGame", [this] { StartGame(); });
    ops.Add("Gamepause", [this] { Gamepause(); });
    ops.Add("UnPause", [this] { UnPause(); });
    ops.Add("Victory", [this] { Victory(); });
    ops.Add("GameOver", [this] { GameOver(); });
}

}  // namespace parapet
