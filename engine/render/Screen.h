#pragma once

namespace parapet {

// The game's view on the device: the window (in screen points), or the headless frame.
class Screen {
public:
    Screen() = delete;

    static int width();
    static int height();
    // Resizes the window and switches full-screen mode; headless runs keep their frame size.
    static void SetResolution(int width, int height, bool fullScreen);
    static bool fullScreen();
};

}  // namespace parapet
