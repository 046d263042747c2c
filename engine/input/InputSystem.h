#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/input/KeyCode.h"

namespace parapet {

// One thing the player did, from the window or from a script.
struct InputEvent {
    enum class Type { PointerDown, PointerUp, PointerMove, KeyDown, KeyUp };
    Type type = Type::PointerMove;
    Vector2 position;  // screen pixels, origin bottom-left
    KeyCode key = KeyCode::None;
};

// A timed list of input events for headless runs and tests (times in real seconds since start).
struct InputScript {
    struct Entry {
        double time = 0.0;
        InputEvent event;
        bool worldSpace = false;  // position is in world units: converted when it is due
    };
    std::vector<Entry> entries;
    // {"events": [{"time": 1.5, "type": "click", "x": 640, "y": 360}, {"time": 2, "type":
    //  "key", "key": "Escape"}, {"time": 3, "type": "down", "world": [1.5, -2]}, ...]}
    // Types: down, up, move, click (down, then up a frame later), key (down, then up), keydown,
    // keyup. Screen positions are in pixels of the 1280x720 design, origin top-left as in
    // screenshots. False, with the file and entry logged, when the script is unusable.
    bool Load(const std::string& text, const std::string& label);
};

// Pointer and keyboard state for this frame. Events queue up between frames and are applied at
// the start of the next one, so "pressed this frame" holds for exactly one frame.
class InputSystem {
public:
    // The running engine's input; the runtime sets it while it wires an engine.
    static InputSystem& Current();
    static bool HasCurrent() { return current != nullptr; }
    static void SetCurrent(InputSystem* input) { current = input; }

    void Queue(const InputEvent& e) { queued.push_back(e); }
    void SetScript(InputScript script);
    // Converts world points of a script to screen pixels (set by the camera module).
    std::function<Vector2(Vector2)> worldToScreen;
    // Design pixels (top-left origin) to screen pixels (bottom-left origin).
    Vector2 screenSize{1280, 720};
    // Sees each new event of a frame (the player's or a script's, in screen pixels) just before
    // it applies: a record of the battle keeps them. The halves of taps that wait a frame are not
    // new events.
    std::function<void(const InputEvent&)> onNewEvent;

    void BeginFrame(double unscaledSeconds);

    bool GetMouseButton(int button) const { return button == 0 && pointerHeld; }
    bool GetMouseButtonDown(int button) const { return button == 0 && pointerDown; }
    bool GetMouseButtonUp(int button) const { return button == 0 && pointerUp; }
    Vector2 mousePosition() const { return pointer; }
    bool GetKey(KeyCode k) const { return held[Index(k)]; }
    bool GetKeyDown(KeyCode k) const { return down[Index(k)]; }
    bool GetKeyUp(KeyCode k) const { return up[Index(k)]; }

private:
    static inline InputSystem* current = nullptr;
    static size_t Index(KeyCode k) { return static_cast<size_t>(k); }
    void Apply(const InputEvent& e);

    std::vector<InputEvent> queued;
    std::vector<InputEvent> applying;
    InputScript script;
    size_t scriptNext = 0;
    std::vector<InputEvent> delayed;  // the "up" half of clicks and key taps, next frame
    Vector2 pointer;
    bool pointerHeld = false, pointerDown = false, pointerUp = false;
    static constexpr size_t kKeys = static_cast<size_t>(KeyCode::Count);
    std::array<bool, kKeys> held{}, down{}, up{};
};

// The game's reads of the current engine's input.
class Input {
public:
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 mousePosition();
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
};

}  // namespace parapet
