/*
 * Sets up a software renderer over a plain surface (immediate) or a hidden window (batched) and
 * reads single pixels back. A failed constructor logs the error and leaves the renderer null,
 * which the other methods check; the destructor frees whatever was made.
 */
#include "engine/render/OffscreenTarget.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace parapet {

OffscreenTarget::OffscreenTarget(int width, int height, Mode mode) : w(width), h(height) {
    if (mode == Mode::Batched) {
        // The final 0 keeps a driver already set in the environment. This must come before the
        // video start, which reads the variable.
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            Log::Error("The video system could not start: ", SDL_GetError());
            return;
        }
        video = true;
        SDL_Window* win = SDL_CreateWindow("offscreen", 0, 0, w, h, SDL_WINDOW_HIDDEN);
        if (!win) {
            Log::Error("An off-screen window could not be made: ", SDL_GetError());
            return;
        }
        window = win;
        const char* hint = SDL_GetHint(SDL_HINT_RENDER_BATCHING);
        // The hint is shared by the whole process and read when a renderer is created, so it is
        // changed for that one call and then put back. The old value is copied because SetHint may
        // free the string that GetHint returned.
        const std::string before = hint ? hint : "";
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        renderer = SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE);
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, hint ? before.c_str() : nullptr);
        if (!renderer) Log::Error("No software renderer: ", SDL_GetError());
        return;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) {
        Log::Error("An off-screen image of ", w, " x ", h, " could not be made: ", SDL_GetError());
        return;
    }
    surface = s;
    renderer = SDL_CreateSoftwareRenderer(s);
    if (!renderer) Log::Error("No software renderer: ", SDL_GetError());
}

OffscreenTarget::~OffscreenTarget() {
    // The renderer goes before the surface or window it draws into, and the video subsystem goes
    // last.
    if (renderer) SDL_DestroyRenderer(static_cast<SDL_Renderer*>(renderer));
    if (surface) SDL_FreeSurface(static_cast<SDL_Surface*>(surface));
    if (window) SDL_DestroyWindow(static_cast<SDL_Window*>(window));
    if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void OffscreenTarget::Flush() {
    if (renderer) SDL_RenderFlush(static_cast<SDL_Renderer*>(renderer));
}

uint32_t OffscreenTarget::Pixel(int x, int y) {
    // Points outside the image give 0, the same value as a fully transparent black pixel.
    if (!renderer || x < 0 || y < 0 || x >= w || y >= h) return 0;
    Flush();
    if (auto* s = static_cast<SDL_Surface*>(surface)) {
        // The pitch counts bytes and can exceed w * 4, so the row is found in bytes before x
        // indexes whole pixels.
        const auto* row =
            static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
        return reinterpret_cast<const uint32_t*>(row)[x];
    }
    uint32_t pixel = 0;
    const SDL_Rect one{x, y, 1, 1};
    // A batched target has no surface, so one pixel is read through the renderer; 4 is that single
    // pixel's row length in bytes.
    SDL_RenderReadPixels(static_cast<SDL_Renderer*>(renderer), &one, SDL_PIXELFORMAT_ARGB8888,
                         &pixel, 4);
    return pixel;
}

}  // namespace parapet
