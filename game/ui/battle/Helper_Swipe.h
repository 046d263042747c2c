#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace parapet {

class Transform;

// A hint to drag the view, shown once a battle when the camera has stood still for a while
// during play, and never again once the player has confirmed it.
class Helper_Swipe final : public Component {
public:
    float showHelperIfCameraIdle = 5.0f;
    Ref<GameObject> helperObj;

    void CheckingIdle();
    void DontShowAgain();

    void Awake() override;
    void Start() override;
    void Reflect(Fields& f) override;
    void Operations(OperationTable& ops) override;

private:
    void HideHelper();

    Ref<Transform> cameraMain;
    float cameraLastPos = 0.0f;
    float lastMoveTime = 0.0f;
    bool isShown = false;
    bool removed = false;  // confirmed before: nothing more happens in this battle
};

}  // namespace parapet
