#include "game/scenery/MMFade.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/routine/Routine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace parapet {

namespace {

// The colour a fade works on, for each kind of target.
Color& ColorOf(Image& i) {
    return i.color;
}
Color& ColorOf(Text& t) {
    return t.color;
}
Color& TintOf(SpriteRenderer& r) {
    return r.color;
}
Color& MaterialColorOf(SpriteRenderer& r) {
    return r.material()->color;
}

// Eases only the alpha; the given red, green and blue apply at once.
template <class T>
Routine FadeAlpha(Ref<T> target, float duration, Color color, Color& (*colorOf)(T&)) {
    if (!target) co_return;
    const float start = colorOf(*target).a;
    float t = 0.0f;
    while (t < 1.0f) {
        if (!target) co_return;
        colorOf(*target) = Color(color.r, color.g, color.b, MMFade::SmoothStep(start, color.a, t));
        t += duration > 0.0f ? Time::deltaTime() / duration : 1.0f;
        co_await NextFrame();
    }
    if (target) colorOf(*target) = color;
}

}  // namespace

float MMFade::SmoothStep(float from, float to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

Routine MMFade::FadeImage(Ref<Image> target, float duration, Color color) {
    return FadeAlpha<Image>(target, duration, color, &ColorOf);
}

Routine MMFade::FadeText(Ref<Text> target, float duration, Color color) {
    return FadeAlpha<Text>(target, duration, color, &ColorOf);
}

Routine MMFade::FadeSprite(Ref<SpriteRenderer> target, float duration, Color color) {
    return FadeAlpha<SpriteRenderer>(target, duration, color, &MaterialColorOf);
}

Routine MMFade::FadeSpriteRenderer(Ref<SpriteRenderer> target, float duration, Color color) {
    return FadeAlpha<SpriteRenderer>(target, duration, color, &TintOf);
}

Routine MMFade::FadeTexture(std::weak_ptr<Material> target, float duration, Color color) {
    std::shared_ptr<Material> m = target.lock();
    if (!m) co_return;
    const Color start = m->color;
    m.reset();  // hold it only while working on it, so it can go away between steps
    float t = 0.0f;
    while (t < 1.0f) {
        m = target.lock();
        if (!m) co_return;
        m->color = Color(SmoothStep(start.r, color.r, t), SmoothStep(start.g, color.g, t),
                         SmoothStep(start.b, color.b, t), SmoothStep(start.a, color.a, t));
        m.reset();
        t += duration > 0.0f ? Time::deltaTime() / duration : 1.0f;
        co_await NextFrame();
    }
    if ((m = target.lock())) m->color = color;
}

Routine MMFade::FadeCanvasGroup(Ref<CanvasGroup> target, float duration, float targetAlpha) {
    if (!target) co_return;
    const float start = target->alpha;
    float t = 0.0f;
    while (t < 1.0f) {
        if (!target) co_return;
        target->alpha = SmoothStep(start, targetAlpha, t);
        t += duration > 0.0f ? Time::deltaTime() / duration : 1.0f;
        co_await NextFrame();
    }
    if (target) target->alpha = targetAlpha;
}

}  // namespace parapet
