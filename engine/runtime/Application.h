#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Window.h"

namespace parapet {

class Engine;
class ReplaySession;

// How a run of the game was asked to go (from the command line).
struct AppOptions {
    bool headless = false;
    std::string scene;    // first scene; the build's first when empty
    int frames = -1;      // stop after this many frames (headless default: 600)
    double seconds = -1;  // or after this much real (headless: simulated) time
    uint32_t seed = 1;
    std::string savePath;   // the saved-progress file; the user's data folder when empty
    std::string inputFile;  // scripted input
    std::string contentRoot;
    std::string language;  // forces the device language
    bool developer = false;
    int width = 1280;
    int height = 720;
    int targetFrameRate = 60;
    struct Screenshot {
        std::string path;
        double seconds;
    };
    std::vector<Screenshot> screenshots;
    std::string recordFile;  // --record: the battle's input, frame by frame
    std::string replayFile;  // --replay: plays such a record back
    bool resume = false;     // --resume: resumes a battle cut off, as the home menu offers
    std::string battleScene = "Playing";  // the scene that is recorded and journaled
    std::string buildId;                  // written into records, checked by replays
};

// The app loop: a window with the real clock, or headless with fixed 1/60 s frames. It makes the
// Engine and drives its frames, so it sits beside it above the services; the modules that draw
// reach the window it opens through Window::Current().
class Application {
public:
    explicit Application(AppOptions options);
    ~Application();
    Application(const Application&) = delete;

    // Creates the engine (store, audio, platform), lets `setup` register what the game needs,
    // loads the first scene, and runs until the frame/time limit, a quit, or the window closes.
    // Returns the process exit code.
    int Run(const std::function<void(Engine&)>& setup);

    Engine* engine() const { return eng.get(); }
    int framesRun() const { return frames; }
    // The SDL_Renderer of the window (or of the headless surface); opaque to the game.
    void* NativeRenderer() const { return win.NativeRenderer(); }
    void* NativeWindow() const { return win.NativeWindow(); }
    static Application* Current();

    const AppOptions& options() const { return opts; }
    // The frame-rate cap of a windowed run (headless frames are fixed); 60 when not above 0.
    void SetTargetFrameRate(int fps) { opts.targetFrameRate = fps > 0 ? fps : 60; }
    static std::string DefaultSavePath();
    // The journal that keeps the battle being played next to a save file.
    static std::string JournalPath(const std::string& savePath);
    // The run's recorder and player of battles; nullptr before Run.
    ReplaySession* replay() const { return session.get(); }

private:
    // Queues the window's events; while a record plays, the player's input is left out.
    void PumpEvents(bool playerInput);

    AppOptions opts;
    Window win;
    std::unique_ptr<Engine> eng;
    std::unique_ptr<ReplaySession> session;
    int frames = 0;
};

}  // namespace parapet
