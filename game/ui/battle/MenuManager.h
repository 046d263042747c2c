#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/battle/IListener.h"

namespace parapet {

class Image;
class Routine;
class Slider;
class Sprite;
class Text;
class UI_UI;

// The battle's screen interface around the fight: the start banner that starts the battle, the
// pause and help panels, the sound and music switches, the victory and game-over panels and the
// loading panel. Also pauses the battle when the game loses focus; Esc closes the top panel or
// pauses.
class MenuManager final : public Component, public IListener {
public:
    static inline MenuManager* Instance = nullptr;

    Ref<GameObject> StartUI;
    Ref<GameObject> UI;
    Ref<GameObject> VictotyUI;
    Ref<GameObject> FailUI;
    Ref<GameObject> PauseUI;
    Ref<GameObject> LoadingUI;
    Ref<GameObject> HelperUI;
    Ref<Image> soundImage;
    Ref<Image> musicImage;
    std::shared_ptr<Sprite> soundImageOn;
    std::shared_ptr<Sprite> soundImageOff;
    std::shared_ptr<Sprite> musicImageOn;
    std::shared_ptr<Sprite> musicImageOff;
    Ref<Slider> slider;
    Ref<Text> progressText;

    void Pause();
    void OpenHelper(bool open);
    void TurnSound();
    void TurnMusic();
    void LoadHomeMenuScene();
    void RestarLevel();
    void LoadNextLevel();
    void UpdateHealthbar(float currentHealth, float maxHealth);
    void UpdateEnemyWavePercent(float currentSpawn, float maxValue);
    // The loading panel's bar and label for a load's reported progress (0.9 means loaded).
    void ShowLoadProgress(float reportedProgress);

    void IPlay() override {}
    void ISuccess() override;
    void IPause() override {}
    void IUnPause() override {}
    void IGameOver() override;
    void IOnRespawn() override {}
    void IOnStopMovingOn() override {}
    void IOnStopMovingOff() override {}

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void Reflect(Fields& f) override;
    void Operations(OperationTable& ops) override;

private:
    Routine StartRoutine();
    Routine VictoryRoutine();
    Routine GameOverRoutine();
    Routine Loading(std::string sceneName);
    void ShowSwitchIcons();
    void CloseBattlePanels();
    bool InBattle() const;
    // Esc: closes the top panel; the battle resumes once none is left open.
    void Back();
    static bool IsShown(const Ref<GameObject>& panel);

    Ref<UI_UI> uiControl;
    float currentTimeScale = 0.0f;
};

}  // namespace parapet
