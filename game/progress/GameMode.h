#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector2.h"

namespace parapet {

// The run's settings: the shop's coin prices, the design resolution that frames the camera, the
// target frame rate and the performance overlay. Lives across scene loads once the first scene
// has made it. Also carries the developer shortcuts (only with the developer option) and the
// reset-everything operation of the home menu.
class GameMode final : public Component {
public:
    static inline GameMode* Instance = nullptr;

    int upgradeFortressPrice = 1000;
    int doubleArrowPrice = 1000;
    int poisonArrowPrice = 1000;
    int freezeArrowPrice = 1000;
    bool showInfor = true;
    Vector2 resolution{1280, 720};
    int setFPS = 60;
    float deltaTime = 0.0f;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Reflect(Fields& f) override;
    void Operations(OperationTable& ops) override;

    // Deletes every saved entry and goes back to the first scene.
    void ResetDATA();

    // The sound and music switches (GlobalValue::isSound, isMusic) are kept in the saved
    // settings, under "isSound" and "isMusic" (1 on, 0 off; on when absent), so a start of the
    // program begins with the player's choice. The first GameMode of a run reads them.
    static void LoadSoundSwitches();
    static void SaveSoundSwitches();

    // The overlay's two lines (frame time and rate; resolution), at the overlay's size and
    // colour for this screen. Shared with FPSDisplay.
    static void DrawOverlay(float smoothedDeltaTime);

private:
    bool duplicate = false;
    void CheckDeveloperShortcuts();
};

}  // namespace parapet
