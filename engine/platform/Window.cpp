/*
 * Opens either an SDL window with its renderer or, when headless, a memory surface with a software
 * renderer. Both kinds sit in the same two untyped pointers, so isHeadless decides how they are
 * cast and freed. Construction only makes the object current; Open has to succeed before there is
 * a renderer to draw with.
 */
#include "engine/platform/Window.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace parapet {

Window::Window(bool headless, int w, int h)
    : previous(current), isHeadless(headless), width(w), height(h) {
    current = this;
}

Window::~Window() {
    Close();
    // Hands current back only while this window still holds it, so destroying an older window
    // leaves a newer one current.
    if (current == this) current = previous;
}

bool Window::Open() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error("The video system could not start: ", SDL_GetError());
        return false;
    }
    // Set before the later steps can fail, so Close, which the destructor also runs, balances the
    // subsystem start after a failed Open too.
    sdlVideo = true;
    if (isHeadless) {
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!surface) return false;
        window = surface;
        renderer = SDL_CreateSoftwareRenderer(surface);
        return renderer != nullptr;
    }
    SDL_Window* w =
        SDL_CreateWindow("Parapet", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w) {
        Log::Error("The window could not open: ", SDL_GetError());
        return false;
    }
    window = w;
    SDL_Renderer* r =
        SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!r) {
        Log::Warning("No accelerated renderer (", SDL_GetError(), "); drawing in software");
        r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
    }
    renderer = r;
    return r != nullptr;
}

void Window::Close() {
    // The renderer goes before the window or surface it draws into.
    if (renderer) SDL_DestroyRenderer(static_cast<SDL_Renderer*>(renderer));
    renderer = nullptr;
    if (window) {
        if (isHeadless)
            SDL_FreeSurface(static_cast<SDL_Surface*>(window));
        else
            SDL_DestroyWindow(static_cast<SDL_Window*>(window));
    }
    window = nullptr;
    if (sdlVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    sdlVideo = false;
}

void Window::Size(int& w, int& h) const {
    w = width;
    h = height;
    // The window is resizable, so SDL is asked for the live size; headless or unopened, the
    // constructor's size stands.
    if (!isHeadless && window) SDL_GetWindowSize(static_cast<SDL_Window*>(window), &w, &h);
}

}  // namespace parapet
