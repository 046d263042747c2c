#pragma once

#include <memory>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"

namespace parapet {

class CanvasGroup;
class Image;
class Material;
class Routine;
class SpriteRenderer;
class Text;

// Timed fades. Each returns a routine for the caller to start on one of its own components; it
// eases the alpha (or, for a material, every channel) over `duration` seconds of game time, one
// step a frame, and ends quietly if its target goes away.
class MMFade {
public:
    static Routine FadeImage(Ref<Image> target, float duration, Color color);
    static Routine FadeText(Ref<Text> target, float duration, Color color);
    // The colour of the renderer's material.
    static Routine FadeSprite(Ref<SpriteRenderer> target, float duration, Color color);
    // The renderer's own tint.
    static Routine FadeSpriteRenderer(Ref<SpriteRenderer> target, float duration, Color color);
    static Routine FadeTexture(std::weak_ptr<Material> target, float duration, Color color);
    static Routine FadeCanvasGroup(Ref<CanvasGroup> target, float duration, float targetAlpha);

    // The Hermite ease from `from` to `to`, t clamped to [0, 1].
    static float SmoothStep(float from, float to, float t);
};

}  // namespace parapet
