/*
 * Reports and changes the size of the game's view. Sizes come from the input system, cut to whole
 * points, with 1280 x 720 when there is none; full-screen state goes through SDL on the current
 * window. Without a native window, SetResolution does nothing and fullScreen is false.
 */
#include "engine/render/Screen.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Window.h"

namespace parapet {

int Screen::width() {
    return InputSystem::HasCurrent() ? static_cast<int>(InputSystem::Current().screenSize.x) : 1280;
}

int Screen::height() {
    return InputSystem::HasCurrent() ? static_cast<int>(InputSystem::Current().screenSize.y) : 720;
}

void Screen::SetResolution(int w, int h, bool full) {
    Window* shown = Window::Current();
    if (!shown || shown->headless() || !shown->NativeWindow() || w <= 0 || h <= 0) return;
    auto* window = static_cast<SDL_Window*>(shown->NativeWindow());
    // Desktop full screen keeps the display's mode; the camera frames whatever size results.
    if (SDL_SetWindowFullscreen(window, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        Log::Warning("Full-screen mode could not be set: ", SDL_GetError());
    // Done after leaving full screen, so the size applies to the normal window.
    if (!full) SDL_SetWindowSize(window, w, h);
}

bool Screen::fullScreen() {
    Window* shown = Window::Current();
    if (!shown || shown->headless() || !shown->NativeWindow()) return false;
    const Uint32 flags = SDL_GetWindowFlags(static_cast<SDL_Window*>(shown->NativeWindow()));
    // SDL's desktop full-screen flag includes this bit, so both modes match.
    return (flags & SDL_WINDOW_FULLSCREEN) != 0;
}

}  // namespace parapet
