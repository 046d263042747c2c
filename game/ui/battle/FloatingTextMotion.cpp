/*
 * Animates a label's height, scale and alpha from its age, then deactivates the object. OnEnable
 * restarts the age, so a reused copy plays from the beginning.
 */
#include "game/ui/battle/FloatingTextMotion.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/data/Fields.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace parapet {

void FloatingTextMotion::OnEnable() {
    age = 0.0f;
    if (Text* t = label.Get()) startAlpha = t->color.a > 0.0f ? t->color.a : 1.0f;
}

void FloatingTextMotion::LateUpdate() {
    age += Time::deltaTime();
    Text* t = label.Get();
    if (!t) return;
    const float life = duration > 0.0f ? Mathf::Clamp01(age / duration) : 1.0f;
    if (auto* rt = t->gameObject().GetComponent<RectTransform>()) {
        // Ease out: fast at first, settling at the top.
        const float up = rise * (1.0f - (1.0f - life) * (1.0f - life)) * rt->scale();
        // FloatingText::Update has reset the position this frame, so the whole offset is added,
        // not a step: at half life it is 0.75 of rise, 52.5 for 70.
        rt->SetPosition(rt->position() + Vector2(0.0f, up));
        const float pop = popTime > 0.0f ? Mathf::Clamp01(age / popTime) : 1.0f;
        const float s = Mathf::Lerp(popScale, 1.0f, pop);
        t->transform().SetLocalScale({s, s, 1.0f});
    }
    // With fadeFrom 0.55, a life of 0.775 gives 0.5. A fadeFrom of 1 stays in the first branch and
    // avoids dividing by zero.
    const float fade = life <= fadeFrom ? 1.0f : 1.0f - (life - fadeFrom) / (1.0f - fadeFrom);
    t->color.a = startAlpha * Mathf::Clamp01(fade);
    if (age >= duration) {
        // Restored so that the next OnEnable does not take the faded alpha as its start.
        t->color.a = startAlpha;
        gameObject().SetActive(false);
    }
}

void FloatingTextMotion::Reflect(Fields& f) {
    f("label", label);
    f("duration", duration);
    f("rise", rise);
    f("fadeFrom", fadeFrom);
    f("popScale", popScale);
    f("popTime", popTime);
}

}  // namespace parapet
