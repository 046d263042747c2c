/*
 * Fades colours and alphas by one step a frame. FadeAlpha holds the loop that images, texts and
 * sprites share, and a small struct with Get and Set tells it which colour to work on; materials
 * and canvas groups have loops of their own. Each loop reads its start value once, writes the
 * eased value, waits a frame, and the exact end value is written after it.
 */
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

// The colour a fade works on, for each kind of target: read it, write it.
struct ImageColor {
    static Color Get(Image& i) { return i.color; }
    static void Set(Image& i, Color c) { i.color = c; }
};
struct TextColor {
    static Color Get(Text& t) { return t.color; }
    static void Set(Text& t, Color c) { t.color = c; }
};
struct Tint {  // through the setter, so the sprite pass sees it
    static Color Get(SpriteRenderer& r) { return r.color; }
    static void Set(SpriteRenderer& r, Color c) { r.SetColor(c); }
};
// Works on the material's colour and leaves the renderer's tint alone; FadeSprite uses this one,
// FadeSpriteRenderer uses Tint.
struct MaterialColor {
    static Color Get(SpriteRenderer& r) { return r.material()->color; }
    static void Set(SpriteRenderer& r, Color c) { r.material()->color = c; }
};

// Eases only the alpha; the given red, green and blue apply at once.
template <class Of, class T>
Routine FadeAlpha(Ref<T> target, float duration, Color color) {
    if (!target) co_return;
    const float start = Of::Get(*target).a;
    float t = 0.0f;
    while (t < 1.0f) {
        // Checked again after every wait, since the target may have gone in between.
        if (!target) co_return;
        Of::Set(*target, Color(color.r, color.g, color.b, MMFade::SmoothStep(start, color.a, t)));
        // A duration of zero or less steps straight to 1, so the loop runs once and the end value
        // follows a frame later.
        t += duration > 0.0f ? Time::deltaTime() / duration : 1.0f;
        co_await NextFrame();
    }
    // The loop never writes t = 1: with steps of 0.3 it writes at 0, 0.3, 0.6 and 0.9, and this
    // line finishes the fade.
    if (target) Of::Set(*target, color);
}

}  // namespace

float MMFade::SmoothStep(float from, float to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // The curve is flat at both ends: t = 0.25 becomes 0.15625, 0.5 stays 0.5.
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

Routine MMFade::FadeImage(Ref<Image> target, float duration, Color color) {
    return FadeAlpha<ImageColor>(target, duration, color);
}

Routine MMFade::FadeText(Ref<Text> target, float duration, Color color) {
    return FadeAlpha<TextColor>(target, duration, color);
}

Routine MMFade::FadeSprite(Ref<SpriteRenderer> target, float duration, Color color) {
    return FadeAlpha<MaterialColor>(target, duration, color);
}

Routine MMFade::FadeSpriteRenderer(Ref<SpriteRenderer> target, float duration, Color color) {
    return FadeAlpha<Tint>(target, duration, color);
}

Routine MMFade::FadeTexture(std::weak_ptr<Material> target, float duration, Color color) {
    std::shared_ptr<Material> m = target.lock();
    if (!m) co_return;
    const Color start = m->color;
    m.reset();  // hold it only while working on it, so it can go away between steps
    float t = 0.0f;
    while (t < 1.0f) {
        // Locked anew each step; a null result means the material is gone and the fade ends.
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
