#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace parapet {

class Button;
class CanvasGroup;
class Image;
class Text;
class UpgradedCharacterParameter;

// A screen button that places copies of one character on the wall for experience: a click
// shows the spawn points, a touch on one places the copy there. It has a limit of live copies
// and waits `delayOnStart` before its first purchase and `coolDown` after each, the wait shown
// as the fill of its image.
class BuyCharacterBtn final : public Component {
public:
    Ref<UpgradedCharacterParameter> characterID;  // only its weapon effect's type is read
    int price = 888;                              // experience per copy
    int max = 5;                                  // live copies at once
    Ref<GameObject> character;                    // template placed at a spawn point
    Ref<GameObject> lockIcon;
    Ref<Text> priceTxt;
    Ref<Text> numberTxt;
    Ref<Button> ownBtn;
    std::vector<Ref<GameObject>> listCharacters;
    float delayOnStart = 2.0f;
    float coolDown = 3.0f;
    float coolDownCounter = 0.0f;
    Ref<Image> image;
    bool allowWork = true;
    bool canUse = true;
    Ref<CanvasGroup> canvasGroup;
    Ref<GameObject> poisonFX;
    Ref<GameObject> freezeFX;

    int numberCharacterAlive() const;
    void CheckAvailable();
    void OnBtnClick();
    void AddCharacter(GameObject* copy);

    void Start() override;
    void Update() override;
    void Reflect(Fields& f) override;
    void Operations(OperationTable& ops) override;

private:
    int shownAlive = -1;  // the count the label shows, so it is rebuilt only on change
    int shownMax = -1;
};

}  // namespace parapet
