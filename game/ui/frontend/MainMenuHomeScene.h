#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace parapet {

class Image;
class MenuConfirmDialog;
class Routine;
class Slider;
class Sprite;
class Text;

// The home screen: the coin balance, the opening sound of a run's first visit, and the buttons
// for the world map, the shop, the settings, the links, the privacy policy, the tutorial,
// quitting and erasing progress. Loads the battle in the background behind the loading panel.
class MainMenuHomeScene final : public Component {
public:
    static inline MainMenuHomeScene* Instance = nullptr;

    Ref<GameObject> MapUI;
    Ref<GameObject> ShopUI;
    Ref<GameObject> Loading;
    Ref<GameObject> Settings;
    std::string facebookLink;
    std::string twitterLink = "https://twitter.com/";
    std::vector<Ref<Text>> coinTxt;
    Ref<Image> soundImage;
    Ref<Image> musicImage;
    std::shared_ptr<Sprite> soundImageOn;
    std::shared_ptr<Sprite> soundImageOff;
    std::shared_ptr<Sprite> musicImageOn;
    std::shared_ptr<Sprite> musicImageOff;
    Ref<Slider> slider;
    Ref<Text> progressText;
    // Erasing everything asks here first.
    Ref<MenuConfirmDialog> confirmDialog;
    // Shown only with the developer option (the world map's unlock-all button, ...).
    std::vector<Ref<GameObject>> developerOnly;

    void LoadScene();
    void LoadScene(std::string sceneNamage);
    void OpenMap(bool open);
    void OpenShop(bool open);
    void Setting(bool open);
    void TurnSound();
    void TurnMusic();
    void Facebook();
    void Twitter();
    void OpenPolicy();
    void Tutorial();
    void ExitGame();
    void ResetData();
    void CheckSoundMusic();
    // The loading panel's bar and label for a load's reported progress (0.9 means loaded).
    void ShowLoadProgress(float reportedProgress);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Reflect(Fields& f) override;
    void Operations(OperationTable& ops) override;

private:
    Routine StartRoutine();
    Routine OpenMapRoutine(bool open);
    Routine LoadingRoutine(std::string sceneName);
    void ShowSwitchIcons();
    void OpenLink(const std::string& link);
    void ShowCoins();

    uint64_t coinsShownAt = UINT64_MAX;  // the store's version when the labels were last set
};

}  // namespace parapet
