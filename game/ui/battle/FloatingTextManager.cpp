/*
 * Puts a short message over a world point, using a copy of the template obtained from
 * SpawnSystemHelper. ShowText parents the copy to the MenuManager, places it, fills in its
 * FloatingText and switches it on last; from then on the copy's own components move it.
 */
#include "game/ui/battle/FloatingTextManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Fields.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/effects/SpawnSystemHelper.h"
#include "game/ui/battle/FloatingText.h"
#include "game/ui/battle/MenuManager.h"

namespace parapet {

void FloatingTextParameter::Reflect(Fields& f) {
    f("message", message);
    f("localTextOffset", localTextOffset);
    f("textColor", textColor);
    f("fontSize", fontSize);
}

void FloatingTextManager::Awake() {
    Instance = this;
}

void FloatingTextManager::OnDestroy() {
    // A newer manager may already have replaced Instance in its Awake, so only the current holder
    // clears it.
    if (Instance == this) Instance = nullptr;
}

void FloatingTextManager::ShowText(std::string_view message, Vector2 localOffset, Color textColor,
                                   Vector2 ownerPosition, int fontSize) {
    GameObject* templateObject = FloatingText.Get();
    if (!templateObject) {
        Log::Error("Need place FloatingText to GameManage object");
        return;
    }
    GameObject* copy = SpawnSystemHelper::GetNextObject(templateObject, false);
    if (!copy) return;
    const Vector2 worldPoint = ownerPosition + localOffset;
    Vector3 screen{worldPoint.x, worldPoint.y, 0.0f};
    if (Camera* camera = Camera::main()) screen = camera->WorldToScreenPoint(screen);
    if (MenuManager::Instance)
        copy->transform().SetParent(&MenuManager::Instance->transform(), false);
    if (auto* rt = copy->GetComponent<RectTransform>()) rt->SetPosition({screen.x, screen.y});
    // The namespace is spelled out because the member FloatingText hides the class of the same
    // name here.
    if (auto* text = copy->GetComponent<parapet::FloatingText>())
        text->SetText(message, textColor, worldPoint, fontSize);
    // Activation comes after the colour is set because FloatingTextMotion::OnEnable reads the
    // label's alpha as its starting value.
    copy->SetActive(true);
}

void FloatingTextManager::ShowText(const FloatingTextParameter& para, Vector2 ownerPosition) {
    ShowText(para.message, para.localTextOffset, para.textColor, ownerPosition, -1);
}

void FloatingTextManager::Reflect(Fields& f) {
    f("FloatingText", FloatingText);
}

}  // namespace parapet
