/*
 * Packs each line of text into a fixed-size label and hands it to the current RenderModule;
 * without a module, lines are dropped and LastFrame is empty.
 */
#include "engine/render/PerformanceOverlay.h"

#include <algorithm>

#include "engine/render/RenderModule.h"

namespace parapet {

void PerformanceOverlay::Label(float x, float y, std::string_view text, int fontSize, Color color) {
    RenderModule* module = RenderModule::Current();
    if (!module) return;
    OverlayLabel label;
    label.x = x;
    label.y = y;
    label.fontSize = fontSize;
    label.color = color;
    // One byte is kept for the terminator: 200 bytes of text keep their first 119.
    const size_t n = std::min(text.size(), sizeof(label.text) - 1);
    std::copy_n(text.data(), n, label.text);
    label.text[n] = '\0';
    module->AddOverlayLabel(label);
}

std::span<const OverlayLabel> PerformanceOverlay::LastFrame() {
    RenderModule* module = RenderModule::Current();
    return module ? module->LastOverlayLabels() : std::span<const OverlayLabel>{};
}

}  // namespace parapet
