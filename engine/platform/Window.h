#pragma once

namespace parapet {

// The window the game draws in and its renderer, or, headless, an off-screen surface of the same
// size drawn in software (the same pixels on every machine). The app loop opens it; the render
// and UI modules draw through it and the game resizes it through Screen.
class Window {
public:
    Window(bool headless, int width, int height);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The window of the running app; nullptr without one (tests that draw off-screen).
    static Window* Current() { return current; }

    // Opens the window (or surface) and its renderer; false, logged, when it cannot.
    bool Open();
    void Close();

    // A suspended window draws as a headless run does, only the frames it writes as screenshots,
    // and shows nothing new: a resumed battle plays its record again at full speed behind it.
    bool headless() const { return isHeadless || suspended; }
    void SuspendDrawing(bool suspend) { suspended = suspend; }
    // The size in window coordinates (not pixels: they differ on high-density screens).
    void Size(int& width, int& height) const;
    // The SDL_Renderer, and the SDL_Window (an SDL_Surface when headless); opaque to the game.
    void* NativeRenderer() const { return renderer; }
    void* NativeWindow() const { return window; }

private:
    static inline Window* current = nullptr;
    Window* previous = nullptr;
    bool isHeadless;
    bool suspended = false;
    int width;
    int height;
    void* window = nullptr;
    void* renderer = nullptr;
    bool sdlVideo = false;
};

}  // namespace parapet
