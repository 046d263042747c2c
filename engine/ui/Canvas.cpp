#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/data/Fields.h"
#include "engine/ui/UiModule.h"

namespace parapet {

float Canvas::ScaleFor(Vector2 screen) const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0)
        return 1.0f;
    // Blend in log space, so a screen twice as wide and half as tall keeps the design size.
    const float w = std::log2(screen.x / referenceResolution.x);
    const float h = std::log2(screen.y / referenceResolution.y);
    return std::exp2(w + (h - w) * Mathf::Clamp01(matchWidthOrHeight));
}

// The UI walks the canvases it was told about, not the whole scene, every frame.
void Canvas::OnEnable() {
    if (UiModule* ui = UiModule::Current()) ui->AddCanvas(this);
}

void Canvas::OnDisable() {
    if (UiModule* ui = UiModule::Current()) ui->RemoveCanvas(this);
}

void Canvas::Reflect(Fields& f) {
    f("referenceResolution", referenceResolution);
    f("matchWidthOrHeight", matchWidthOrHeight);
    f("sortingOrder", sortingOrder);
}

}  // namespace parapet
