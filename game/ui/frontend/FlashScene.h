#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace parapet {

class Routine;
class Slider;
class Text;

// The splash: waits a moment, then loads the next scene in the background while a progress bar
// and a percentage fill.
class FlashScene final : public Component {
public:
    std::string sceneLoad = "scene name";
    float delay = 2.0f;
    Ref<GameObject> LoadingObj;
    Ref<Slider> slider;
    Ref<Text> progressText;

    void Start() override;
    void Reflect(Fields& f) override;

private:
    Routine LoadSceneRoutine(std::string sceneName);
};

}  // namespace parapet
