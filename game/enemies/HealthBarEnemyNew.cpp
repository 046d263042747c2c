/*
 * Keeps a bar over a moving body and drives its visibility. Start records the sprites' colours
 * before hiding them, and UpdateValue restores those colours, so Start has to come before the
 * first UpdateValue. Each change schedules HideBar, which fades both sprites side by side back to
 * transparent.
 */
#include "game/enemies/HealthBarEnemyNew.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/data/Fields.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/routine/Routine.h"
#include "game/scenery/MMFade.h"

namespace parapet {

namespace {

// Works on its own copy, so the recorded colour keeps its alpha for the next change.
Color Transparent(Color c) {
    c.a = 0.0f;
    return c;
}

}  // namespace

void HealthBarEnemyNew::Init(Transform* target_, Vector3 offset_) {
    target = target_;
    offset = offset_;
}

void HealthBarEnemyNew::Start() {
    SetBarWidth(1.0f);
    if (backgroundImage) oriBGImage = backgroundImage->color;
    if (barImage) oriBarImage = barImage->color;
    // The bar starts invisible.
    if (backgroundImage) backgroundImage->SetColor(Transparent(oriBGImage));
    if (barImage) barImage->SetColor(Transparent(oriBarImage));
}

void HealthBarEnemyNew::Update() {
    if (Transform* t = target.Get()) {
        const Vector3 p = t->position() + offset;
        // The position is written only when the body has moved.
        if (p != transform().position()) transform().SetPosition(p);
    }
}

void HealthBarEnemyNew::UpdateValue(float value) {
    // 1. A running fade and a pending hide give way to this change.
    StopAllCoroutines();
    // Otherwise an older timer could hide the bar before this change has had its full showTime.
    CancelInvoke();
    // 2. Fully visible again.
    if (backgroundImage) backgroundImage->SetColor(oriBGImage);
    if (barImage) barImage->SetColor(oriBarImage);
    // 3. The width shows what is left.
    const float v = std::max(0.0f, value);
    // Only the lower end is limited: -0.2 becomes 0, while 1.2 would draw the bar wider than full.
    SetBarWidth(v);
    // 4. Fade later, or go at once when nothing is left.
    if (v > 0.0f)
        Invoke("HideBar", showTime);
    else
        gameObject().SetActive(false);
}

void HealthBarEnemyNew::HideBar() {
    if (backgroundImage)
        StartCoroutine(
            MMFade::FadeSpriteRenderer(backgroundImage, hideSpeed, Transparent(oriBGImage)));
    if (barImage)
        StartCoroutine(MMFade::FadeSpriteRenderer(barImage, hideSpeed, Transparent(oriBarImage)));
}

void HealthBarEnemyNew::SetBarWidth(float x) {
    Transform* bar = healthBar.Get();
    if (!bar) return;
    const Vector3 s = bar->localScale();
    bar->SetLocalScale({x, s.y, 0.0f});
}

void HealthBarEnemyNew::Reflect(Fields& f) {
    f("healthBar", healthBar);
    f("showTime", showTime);
    f("hideSpeed", hideSpeed);
    f("backgroundImage", backgroundImage);
    f("barImage", barImage);
}

void HealthBarEnemyNew::Operations(OperationTable& ops) {
    // The name must match the string UpdateValue passes to Invoke.
    ops.Add("HideBar", [this] { HideBar(); });
}

}  // namespace parapet
