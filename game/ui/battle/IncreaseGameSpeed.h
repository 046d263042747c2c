#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace parapet {

class Routine;
class Text;

// The game-speed button: switches between normal and raised speed, blinks a marker while raised,
// and shows a hint each battle until it has been used once.
class IncreaseGameSpeed final : public Component {
public:
    float timeSpeedUp = 2.0f;
    Ref<GameObject> blinkingObj;
    Ref<Text> speedTxt;
    Ref<GameObject> helperObj;

    void ChangeSpeed();
    void ShowHelper();

    void Start() override;
    void Reflect(Fields& f) override;
    void Operations(OperationTable& ops) override;

private:
    Routine Blinking();
    void SetSpeedLabel(float speed);
    RoutineHandle blinking;
};

}  // namespace parapet
