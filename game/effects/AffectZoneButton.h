#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/effects/AffectZoneType.h"

namespace parapet {

class Button;
class CanvasGroup;
class Image;
class Text;

// The HUD button of one area power: a cooldown shown as a fill and whole seconds, pressable only
// when ready and while no zone is being picked or working. Pressing it asks the player to pick
// a zone; its cooldown starts when one is picked.
class AffectZoneButton final : public Component {
public:
    AffectZoneType affectType = AffectZoneType::Lighting;
    Ref<Button> ownBtn;
    float delayOnStart = 2.0f;
    float coolDown = 3.0f;
    float coolDownCounter = 0.0f;
    Ref<Image> image;
    Ref<Text> timerTxt;
    bool allowWork = true;
    bool allowCounting = false;
    bool canUse = true;
    Ref<CanvasGroup> canvasGroup;

    void OnBtnClick();
    void ActiveLighting();
    void ActiveFrozen();
    void ActivePoison();
    void StartCountingDown();

    void Start() override;
    void Update() override;
    void Reflect(Fields& f) override;
    void Operations(OperationTable& ops) override;

private:
    int shownSeconds = -1;  // the whole seconds the label shows, so it is rebuilt on change only
};

}  // namespace parapet
