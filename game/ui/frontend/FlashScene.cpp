/*
 * Holds the splash for the delay with the loading display hidden, then shows it and follows the
 * background load once a frame until it is done.
 */
#include "game/ui/frontend/FlashScene.h"

#include <memory>
#include <utility>

#include "engine/core/Mathf.h"
#include "engine/core/SceneManager.h"
#include "engine/data/Fields.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ui/battle/ShowObject.h"

namespace parapet {

void FlashScene::Start() {
    StartCoroutine(LoadSceneRoutine(sceneLoad));
}

// The name is taken by value, so the routine keeps its own copy across its waits.
Routine FlashScene::LoadSceneRoutine(std::string sceneName) {
    // 1.
    ShowObject(LoadingObj, false);
    co_await WaitForSeconds(delay);
    // 2.
    ShowObject(LoadingObj, true);
    std::shared_ptr<AsyncOperation> load = SceneManager::LoadSceneAsync(sceneName);
    // 3.
    while (!load->isDone) {
        // A reported 0.45 shows as 50%, and 0.9 or more as 100%; the percentage is cut to a whole
        // number, not rounded.
        const float p = Mathf::Clamp01(load->progress / 0.9f);
        if (Slider* s = slider.Get()) s->SetValue(p);
        if (Text* t = progressText.Get())
            t->text = std::to_string(static_cast<int>(p * 100.0f)) + "%";
        co_await NextFrame();
    }
}

void FlashScene::Reflect(Fields& f) {
    f("sceneLoad", sceneLoad);
    f("delay", delay);
    f("LoadingObj", LoadingObj);
    f("slider", slider);
    f("progressText", progressText);
}

}  // namespace parapet
