#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace parapet {

class AudioClip;
class RectTransform;
class Routine;
class Text;

// The world map: one page of level buttons per world, side by side on a strip. Turning a page
// slides the strip one page width behind a short black cover. The map plays its own music while
// it is shown.
class MapControllerUI final : public Component {
public:
    Ref<RectTransform> BlockLevel;  // the strip of pages, first world at x = 0
    int howManyBlocks = 3;
    float step = 720.0f;  // width of one page in layout units
    float newPosX = 0.0f;
    Ref<Text> worldTxt;
    int currentPos = 0;
    std::shared_ptr<AudioClip> music;
    bool allowPressButton = true;
    // The unlock-all shortcut's button: shown only to a developer (it changes the saved game).
    Ref<GameObject> unlockAllButton;

    void Next();
    void Pre();
    void SetCurrentWorld(int world);
    void SetMapPosition();
    void SetWorldNumber();
    void UnlockAllLevels();
    // The close button: back to the home screen.
    void Close();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Reflect(Fields& f) override;
    void Operations(OperationTable& ops) override;

private:
    Routine TurnPage(int direction);
    int LastPage() const;
    float LeftmostX() const;
};

}  // namespace parapet
