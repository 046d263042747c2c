#pragma once

#include <cstdint>
#include <string>

namespace parapet {

// A software renderer drawing into an ARGB image in memory: a target for tests and benchmarks
// that draw without an Application. Immediate targets draw each call at once (as the headless
// frame does); a batched one queues calls until Flush, like the window's renderer, so the cost
// of submitting draws can be told apart from the cost of drawing them (it needs the video
// subsystem: the dummy driver when no other is set).
class OffscreenTarget {
public:
    enum class Mode { Immediate, Batched };

    OffscreenTarget(int width, int height, Mode mode = Mode::Immediate);
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    bool ok() const { return renderer != nullptr; }
    int width() const { return w; }
    int height() const { return h; }
    // The SDL_Renderer, opaque to callers.
    void* nativeRenderer() const { return renderer; }
    // Draws every queued call.
    void Flush();
    // 0xAARRGGBB at (x, y) from the top-left corner, after a flush.
    uint32_t Pixel(int x, int y);

private:
    int w;
    int h;
    void* surface = nullptr;
    void* window = nullptr;
    void* renderer = nullptr;
    bool video = false;
};

}  // namespace parapet
