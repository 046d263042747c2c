/*
 * Holds the settings of a run in one object that outlives scene loads, and offers shortcuts, a
 * data reset and the performance overlay. Awake decides whether this copy becomes Instance or is a
 * duplicate to be destroyed; only the first one loads the sound switches. Update smooths the frame
 * time, checks the shortcuts in developer mode and draws the overlay.
 */
#include "game/progress/GameMode.h"

#include <cstdio>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/data/Fields.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/PerformanceOverlay.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Engine.h"
#include "game/progress/GlobalValue.h"

namespace parapet {

void GameMode::Awake() {
    // The first scene made one already (it is being loaded again): one set of settings per run,
    // or the kept-across-loads objects would pile up with every reload.
    if (Instance && Instance != this && Instance->gameObjectPtr() != gameObjectPtr()) {
        // Start and Update test this flag, so a copy waiting to be destroyed neither sets the
        // frame rate nor draws a second overlay.
        duplicate = true;
        Object::Destroy(&gameObject());
        return;
    }
    Instance = this;
    SceneManager::DontDestroyOnLoad(&gameObject());
    LoadSoundSwitches();
}

namespace {
constexpr std::string_view kIsSound = "isSound";
constexpr std::string_view kIsMusic = "isMusic";
}  // namespace

void GameMode::LoadSoundSwitches() {
    // The default of 1 means a player with no saved entry starts with sound and music on.
    GlobalValue::isSound = PlayerPrefs::GetInt(kIsSound, 1) != 0;
    GlobalValue::isMusic = PlayerPrefs::GetInt(kIsMusic, 1) != 0;
}

void GameMode::SaveSoundSwitches() {
    PlayerPrefs::SetInt(kIsSound, GlobalValue::isSound ? 1 : 0);
    PlayerPrefs::SetInt(kIsMusic, GlobalValue::isMusic ? 1 : 0);
}

void GameMode::Start() {
    if (duplicate) return;
    if (Application* app = Application::Current()) app->SetTargetFrameRate(setFPS);
}

void GameMode::OnDestroy() {
    // A duplicate being destroyed must not clear the pointer to the GameMode that stays.
    if (Instance == this) Instance = nullptr;
}

void GameMode::Update() {
    if (duplicate) return;
    deltaTime += (Time::unscaledDeltaTime() - deltaTime) * 0.1f;
    if (Engine::Current().developer()) CheckDeveloperShortcuts();
    if (showInfor) DrawOverlay(deltaTime);
}

void GameMode::CheckDeveloperShortcuts() {
    // Left Control must be held, while the letter counts only in the frame it goes down, so
    // holding it does not repeat the action.
    if (!Input::GetKey(KeyCode::LeftControl)) return;
    if (Input::GetKeyDown(KeyCode::U)) {
        // U records the level and reloads the first scene; A below records a higher one and stays
        // in the current scene.
        GlobalValue::LevelPass(999);
        SceneManager::LoadScene(0);
    }
    if (Input::GetKeyDown(KeyCode::R)) ResetDATA();
    if (Input::GetKeyDown(KeyCode::G)) GlobalValue::SavedCoins(GlobalValue::SavedCoins() + 999999);
    if (Input::GetKeyDown(KeyCode::A)) GlobalValue::LevelPass(999999);
}

void GameMode::ResetDATA() {
    // Coins, items, level progress and the sound switches share this store, so all of them go back
    // to their defaults when next read.
    PlayerPrefs::DeleteAll();
    SceneManager::LoadScene(0);
}

void GameMode::DrawOverlay(float smoothedDeltaTime) {
    const int w = Screen::width(), h = Screen::height();
    // Two percent of the screen height in whole pixels: 720 gives 1440 / 100 = 14.
    const int size = h * 2 / 100;
    const Color colour{0.0f, 0.0f, 0.5f, 1.0f};
    // Reused for both lines; snprintf cuts off text that would not fit. A smoothed time of 0.02 s
    // reads "20.0 ms (50 fps)".
    char text[64];
    std::snprintf(text, sizeof text, "%.1f ms (%.0f fps)",
                  static_cast<double>(smoothedDeltaTime) * 1000.0,
                  1.0 / static_cast<double>(smoothedDeltaTime));
    PerformanceOverlay::Label(0.0f, 0.0f, text, size, colour);
    std::snprintf(text, sizeof text, "%dx%d", w, h);
    PerformanceOverlay::Label(250.0f, 0.0f, text, size, colour);
}

void GameMode::Reflect(Fields& f) {
    f("upgradeFortressPrice", upgradeFortressPrice);
    f("doubleArrowPrice", doubleArrowPrice);
    f("poisonArrowPrice", poisonArrowPrice);
    f("freezeArrowPrice", freezeArrowPrice);
    f("showInfor", showInfor);
    f("resolution", resolution);
    f("setFPS", setFPS);
    f("deltaTime", deltaTime);
}

void GameMode::Operations(OperationTable& ops) {
    ops.Add("ResetDATA", [this] { ResetDATA(); });
}

}  // namespace parapet
