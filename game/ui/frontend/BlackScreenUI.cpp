/*
 * Covers the screen by fading the alpha of a CanvasGroup on its own object, either when asked
 * through instance or by itself when the active scene changes. Start must run before the fades,
 * since it finds the group and the image they work on.
 */
#include "game/ui/frontend/BlackScreenUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/data/Fields.h"
#include "engine/routine/Routine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/scenery/MMFade.h"

namespace parapet {

void BlackScreenUI::Start() {
    instance = this;
    canvas = GetComponent<CanvasGroup>();
    image = GetComponent<Image>();
}

void BlackScreenUI::Update() {
    if (fadeInOnSceneStart <= 0.0f) return;
    const void* active = &SceneManager::GetActiveScene();
    // Scenes are compared by address. shownScene begins as null, so the first Update with the
    // setting on fades out too.
    if (active == shownScene) return;
    shownScene = active;
    Hide(fadeInOnSceneStart);
}

void BlackScreenUI::Reflect(Fields& f) {
    f("fadeInOnSceneStart", fadeInOnSceneStart);
}

void BlackScreenUI::OnDestroy() {
    // Another panel may have taken over instance since; its pointer must stay.
    if (instance == this) instance = nullptr;
}

void BlackScreenUI::Show(float timer, Color _color) {
    if (Image* i = image.Get()) i->color = _color;
    if (CanvasGroup* group = canvas.Get()) group->alpha = 0.0f;
    // Show and Hide start fades of their own; a later call does not stop an earlier one.
    StartCoroutine(MMFade::FadeCanvasGroup(canvas, timer, 1.0f));
}

void BlackScreenUI::Show(float timer) {
    Show(timer, Color(0.0f, 0.0f, 0.0f, 1.0f));
}

void BlackScreenUI::Hide(float timer) {
    if (CanvasGroup* group = canvas.Get()) group->alpha = 1.0f;
    StartCoroutine(MMFade::FadeCanvasGroup(canvas, timer, 0.0f));
}

void BlackScreenUI::Operations(OperationTable& ops) {
    ops.AddWithArg("Show", [this](const OpArg& arg) { Show(arg.number); });
    ops.AddWithArg("Hide", [this](const OpArg& arg) { Hide(arg.number); });
}

}  // namespace parapet
