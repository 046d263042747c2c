#pragma once

#include <span>
#include <string_view>

#include "engine/core/Color.h"

namespace parapet {

// One line of the overlay: its text, its top-left corner in screen points from the screen's
// top-left corner, its height in points and its colour.
struct OverlayLabel {
    float x = 0.0f;
    float y = 0.0f;
    int fontSize = 14;
    Color color;
    char text[120] = {};
};

// Lines of text drawn over everything for one frame (frame time, resolution), through the
// engine's immediate-mode interface. Call it every frame the lines should show.
class PerformanceOverlay {
public:
    PerformanceOverlay() = delete;

    static constexpr int kMaxLabels = 32;

    static void Label(float x, float y, std::string_view text, int fontSize, Color color);
    // The lines of the last frame that went past drawing (shown or not, as headless frames are).
    static std::span<const OverlayLabel> LastFrame();
};

}  // namespace parapet
