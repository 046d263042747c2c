/*
 * Hides the overlay by its alpha, then runs two timers side by side: one reveals it after the
 * delay, the other looks ten times a second for a reason to put it away.
 */
#include "game/ui/battle/Tutorial.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/data/Fields.h"
#include "engine/ui/CanvasGroup.h"
#include "game/archer/ArrowProjectile.h"
#include "game/battle/GameManager.h"

namespace parapet {

void Tutorial::Start() {
    // 1.
    if (CanvasGroup* group = canvasG.Get()) group->alpha = 0.0f;
    // 2.
    InvokeRepeating("CheckFireOrNot", 0.0f, 0.1f);
    // 3.
    Invoke("ShowTutorial", delayShow);
}

void Tutorial::ShowTutorial() {
    if (CanvasGroup* group = canvasG.Get()) group->alpha = 1.0f;
}

void Tutorial::CheckFireOrNot() {
    const Scene* scene = gameObject().scene();
    if (!scene) return;
    // A battle won or lost before the first shot needs no more instructions: they would stay
    // over the victory or game-over panel.
    const GameManager* gm = GameManager::Instance;
    const bool battleOver =
        gm && (gm->State == GameState::Success || gm->State == GameState::GameOver);
    if (!battleOver) {
        // Emptied before each search, so that an arrow found earlier cannot count again.
        arrows.clear();
        scene->FindObjectsOfType(arrows);
        if (arrows.empty()) return;
    }
    // This also drops a ShowTutorial still waiting, so a shot within the delay means the overlay
    // is never seen.
    CancelInvoke();
    gameObject().SetActive(false);
}

void Tutorial::Reflect(Fields& f) {
    f("delayShow", delayShow);
    f("canvasG", canvasG);
}

void Tutorial::Operations(OperationTable& ops) {
    // Start passes these names to its timers, so a rename must be made in both places.
    ops.Add("ShowTutorial", [this] { ShowTutorial(); });
    ops.Add("CheckFireOrNot", [this] { CheckFireOrNot(); });
}

}  // namespace parapet
