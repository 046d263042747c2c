#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace parapet {

class Text;

// The life of a floating text copy: it pops in, rises, fades and switches itself off, which
// hands it back to the pool. Works on top of FloatingText, which puts the label over its world
// point each frame: the rise is added afterwards, in the late step.
class FloatingTextMotion final : public Component {
public:
    Ref<Text> label;
    float duration = 1.0f;   // seconds of game time
    float rise = 70.0f;      // design pixels over the whole life
    float fadeFrom = 0.55f;  // fraction of the life where fading starts
    float popScale = 1.35f;  // size at the first moment, settling to 1
    float popTime = 0.12f;

    void OnEnable() override;
    void LateUpdate() override;
    void Reflect(Fields& f) override;

private:
    float age = 0.0f;
    float startAlpha = 1.0f;
};

}  // namespace parapet
