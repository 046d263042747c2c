/*
 * Sets the screen resolution and frame rate at start, then keeps a smoothed frame time for the
 * overlay that GameMode draws.
 */
#include "game/progress/FPSDisplay.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/data/Fields.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Application.h"
#include "game/progress/GameMode.h"

namespace parapet {

void FPSDisplay::Awake() {
    SceneManager::DontDestroyOnLoad(&gameObject());
}

void FPSDisplay::Start() {
    Screen::SetResolution(static_cast<int>(resolution.x), static_cast<int>(resolution.y), true);
    if (Application* app = Application::Current()) app->SetTargetFrameRate(setFPS);
}

void FPSDisplay::Update() {
    // Moves a tenth of the way to the latest frame time: from 0 with steady 0.02 s frames it reads
    // 0.002, then 0.0038. Unscaled time keeps it running during a pause.
    deltaTime += (Time::unscaledDeltaTime() - deltaTime) * 0.1f;
    if (showInfor) GameMode::DrawOverlay(deltaTime);
}

void FPSDisplay::Reflect(Fields& f) {
    f("showInfor", showInfor);
    f("resolution", resolution);
    f("setFPS", setFPS);
    f("deltaTime", deltaTime);
}

}  // namespace parapet
