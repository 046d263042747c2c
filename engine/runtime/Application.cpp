/*
 * Sets up the engine from the options and drives it frame by frame until a quit, a limit or the
 * end of a replay. Run chooses the save store and audio, attaches a replay session, opens the
 * window, and then starts a replay, an interrupted battle or the first scene. Each pass of the
 * loop pumps SDL events into the input system, lets the session act before and after the engine's
 * frame, and flushes the store. Headless runs advance by a fixed sixtieth of a second, windowed
 * ones by measured time.
 */
#include "engine/runtime/Application.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/audio/MixerAudioBackend.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/SceneManager.h"
#include "engine/data/AssetDatabase.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/MemoryKeyValueStore.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SqliteKeyValueStore.h"
#include "engine/render/RenderModule.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/ReplaySession.h"

namespace parapet {

namespace {

Application* currentApp = nullptr;

// The ranges are mapped by offset, so the letters, digits 1 to 9 and function keys must be
// consecutive in KeyCode as they are in SDL: C is A + 2 in both. Scancodes name physical
// positions, whatever the keyboard layout.
KeyCode FromScancode(SDL_Scancode s) {
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (s - SDL_SCANCODE_A));
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (s - SDL_SCANCODE_1));
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (s - SDL_SCANCODE_F1));
    switch (s) {
        // SDL places 0 after 9, so it falls outside the digit range above and needs its own case.
        case SDL_SCANCODE_0:
            return KeyCode::Alpha0;
        case SDL_SCANCODE_SPACE:
            return KeyCode::Space;
        case SDL_SCANCODE_RETURN:
            return KeyCode::Return;
        case SDL_SCANCODE_ESCAPE:
            return KeyCode::Escape;
        case SDL_SCANCODE_BACKSPACE:
            return KeyCode::Backspace;
        case SDL_SCANCODE_TAB:
            return KeyCode::Tab;
        case SDL_SCANCODE_LEFT:
            return KeyCode::LeftArrow;
        case SDL_SCANCODE_RIGHT:
            return KeyCode::RightArrow;
        case SDL_SCANCODE_UP:
            return KeyCode::UpArrow;
        case SDL_SCANCODE_DOWN:
            return KeyCode::DownArrow;
        case SDL_SCANCODE_LCTRL:
            return KeyCode::LeftControl;
        case SDL_SCANCODE_RCTRL:
            return KeyCode::RightControl;
        case SDL_SCANCODE_LSHIFT:
            return KeyCode::LeftShift;
        case SDL_SCANCODE_RSHIFT:
            return KeyCode::RightShift;
        case SDL_SCANCODE_LALT:
            return KeyCode::LeftAlt;
        case SDL_SCANCODE_RALT:
            return KeyCode::RightAlt;
        default:
            return KeyCode::None;
    }
}

}  // namespace

// The window is built from opts, not from the moved-from parameter, so opts must be declared
// before win.
Application::Application(AppOptions options)
    : opts(std::move(options)), win(opts.headless, opts.width, opts.height) {
    currentApp = this;
}

// The session finishes while the engine it is attached to still exists, and the engine goes while
// the window is still open. After a completed Run this is a second Finish; after an early return
// it is the first.
Application::~Application() {
    if (session) session->Finish();
    eng.reset();
    win.Close();
    // A newer application may have taken the place, and then it is kept.
    if (currentApp == this) currentApp = nullptr;
}

Application* Application::Current() {
    return currentApp;
}

std::string Application::DefaultSavePath() {
    // SDL allocates this string, ends it with a separator and returns null on failure; the save
    // then falls back to the working directory. SDL_free accepts null.
    char* pref = SDL_GetPrefPath("Parapet", "Parapet");
    std::string path = pref ? std::string(pref) + "progress.db" : std::string("progress.db");
    SDL_free(pref);
    return path;
}

std::string Application::JournalPath(const std::string& savePath) {
    return savePath + ".journal";
}

// Drains the whole SDL queue each time. With playerInput false, keys, pointer and focus changes
// are dropped, but a quit still gets through, so the window can be closed during a replay or
// catch-up.
void Application::PumpEvents(bool playerInput) {
    InputSystem& input = eng->input();
    // Repeats are filtered out, so losing focus and then being minimized counts as one change. The
    // session hears of the same changes as the engine.
    auto focus = [&](bool focused) {
        if (!playerInput || eng->hasFocus() == focused) return;
        eng->SetApplicationFocus(focused);
        if (session) session->FocusChanged(focused);
    };
    SDL_Event e;
    int w = 0, h = 0;
    win.Size(w, h);
    input.screenSize = {static_cast<float>(w), static_cast<float>(h)};
    // SDL counts y down from the top, the engine up from the bottom: in a window 720 high, y = 700
    // becomes 20. The height is read once per pump.
    auto toScreen = [&](int x, int y) {
        return Vector2{static_cast<float>(x), static_cast<float>(h - y)};
    };
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                eng->quitRequested = true;
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (playerInput && e.button.button == SDL_BUTTON_LEFT)
                    input.Queue({InputEvent::Type::PointerDown, toScreen(e.button.x, e.button.y)});
                break;
            case SDL_MOUSEBUTTONUP:
                if (playerInput && e.button.button == SDL_BUTTON_LEFT)
                    input.Queue({InputEvent::Type::PointerUp, toScreen(e.button.x, e.button.y)});
                break;
            case SDL_MOUSEMOTION:
                if (playerInput)
                    input.Queue({InputEvent::Type::PointerMove, toScreen(e.motion.x, e.motion.y)});
                break;
            case SDL_KEYDOWN:
                // The system's key repeats are skipped, so holding a key queues a single KeyDown.
                if (playerInput && !e.key.repeat)
                    input.Queue(
                        {InputEvent::Type::KeyDown, {}, FromScancode(e.key.keysym.scancode)});
                break;
            case SDL_KEYUP:
                if (playerInput)
                    input.Queue({InputEvent::Type::KeyUp, {}, FromScancode(e.key.keysym.scancode)});
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                    e.window.event == SDL_WINDOWEVENT_MINIMIZED)
                    focus(false);
                else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                         e.window.event == SDL_WINDOWEVENT_RESTORED)
                    focus(true);
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                focus(false);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                focus(true);
                break;
            default:
                break;
        }
    }
}

// Returns 0 after the loop ends, 1 when the save, window or first scene cannot be had, and 2 when
// a replay cannot be loaded or started.
int Application::Run(const std::function<void(Engine&)>& setup) {
    if (opts.headless) {
        // The last argument 0 keeps a driver already set in the environment. Both are set before
        // the audio and window are opened below.
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    EngineConfig config;
    config.contentRoot = opts.contentRoot;
    config.seed = opts.seed;
    config.headless = opts.headless;
    config.developer = opts.developer;
    const bool replaying = !opts.replayFile.empty();
    std::string journal;
    if ((opts.headless || replaying) && opts.savePath.empty()) {
        // Tours, tests and replays must not change the player's real progress: memory unless
        // asked.
        config.store = std::make_unique<MemoryKeyValueStore>();
        Log::Info(replaying ? "Replay" : "Headless run",
                  " without --save: progress is kept in memory only");
    } else {
        const std::string save = opts.savePath.empty() ? DefaultSavePath() : opts.savePath;
        config.store = SqliteKeyValueStore::Open(save);
        // A replay leaves the journal path empty, as does a run kept in memory.
        if (!replaying) journal = JournalPath(save);
    }
    if (!config.store) return 1;  // the save belongs to another running copy (logged)
    if (opts.headless)
        config.audio = std::make_unique<NullAudioBackend>(false);  // no record in long runs
    else
        config.audio = MixerAudioBackend::Open();
    // The engine takes over the store and the audio backend with the config.
    eng = std::make_unique<Engine>(std::move(config));
    if (!opts.language.empty()) eng->platform().ForceLanguage(opts.language);
    ReplaySession::Settings replaySettings;
    replaySettings.recordPath = opts.recordFile;
    replaySettings.replayPath = opts.replayFile;
    replaySettings.journalPath = journal;
    replaySettings.battleScene = opts.battleScene;
    replaySettings.build = opts.buildId;
    replaySettings.seed = opts.seed;
    session = std::make_unique<ReplaySession>(std::move(replaySettings));
    session->Attach(*eng);
    if (replaying) {
        std::string error;
        if (!session->LoadReplay(error)) {
            Log::Error(error);
            return 2;
        }
    }

    // Screenshots are the render module's to take when the clock reaches them.
    if (RenderModule* render = eng->GetModule<RenderModule>())
        for (const AppOptions::Screenshot& shot : opts.screenshots)
            render->RequestScreenshot(shot.path, shot.seconds);

    // A headless run carries on even if the window does not open.
    if (!win.Open()) {
        if (!opts.headless) {
            Log::Error("Without a window the game cannot be played; try --headless");
            return 1;
        }
    }
    double scriptEnd = -1.0;  // time of the script's last event
    if (replaying && !opts.inputFile.empty()) {
        Log::Warning("--input is left out: the replay brings its own input");
    } else if (!opts.inputFile.empty()) {
        auto text = AssetDatabase::ReadFile(opts.inputFile);
        InputScript script;
        if (!text) {
            Log::Error(opts.inputFile, ": the input script could not be read");
        } else if (script.Load(*text, opts.inputFile)) {
            // The latest time is taken whatever the order of the entries, and before the script is
            // moved into the input system.
            for (const InputScript::Entry& entry : script.entries)
                scriptEnd = std::max(scriptEnd, entry.time);
            eng->input().SetScript(std::move(script));
        }
    }
    // Runs before any scene is loaded or replay started, so what it registers is there for them.
    if (setup) setup(*eng);

    std::string first = opts.scene;
    if (first.empty() && !eng->project().scenes.empty()) first = eng->project().scenes.front();
    // A replay starts by itself and ignores the first scene chosen above.
    if (replaying) {
        if (!session->StartReplay()) return 2;
    } else if (opts.resume && session->HasInterrupted()) {
        // Played again at once headless; a window's loop plays it in slices, staying responsive.
        session->ResumeInterrupted();
        if (opts.headless) session->CatchUp(-1.0);
    } else {
        if (opts.resume) Log::Warning("--resume: no battle was cut off; starting as usual");
        if (first.empty() || !eng->scenes().LoadNow(first)) {
            Log::Error("No first scene to start with ('", first, "')");
            return 1;
        }
    }

    const int64_t frameTicks = Time::kTicksPerSecond / 60;
    // A negative number means no limit on frames.
    int maxFrames = opts.frames;
    if (opts.headless && maxFrames < 0 && opts.seconds < 0 && !replaying) {
        // A scripted run plays its whole script, and a second more to see what it did.
        maxFrames = 600;
        // With the last event at 12.5 seconds, 13.5 * 60 gives 810 frames; a script ending before
        // 9 seconds keeps the 600.
        if (scriptEnd >= 0.0)
            maxFrames = std::max(maxFrames, static_cast<int>((scriptEnd + 1.0) * 60.0 + 0.5));
    }
    if (opts.headless && opts.seconds >= 0) {
        // Rounded to the nearest frame: 2.5 seconds are 150 frames. If a frame limit was given
        // too, the smaller one wins.
        const int bySeconds = static_cast<int>(opts.seconds * 60.0 + 0.5);
        maxFrames = maxFrames < 0 ? bySeconds : std::min(maxFrames, bySeconds);
    }

    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    const auto start = last;
    while (!eng->QuitRequested()) {
        // Catch-up passes skip the frame counter, so they do not use up this limit.
        if (maxFrames >= 0 && frames >= maxFrames) break;
        if (!opts.headless && opts.seconds >= 0 &&
            std::chrono::duration<double>(clock::now() - start).count() >= opts.seconds)
            break;
        if (session->CatchingUp()) {
            // A resumed battle plays its record again; a window stays responsive meanwhile.
            PumpEvents(false);
            session->CatchUp(opts.headless ? -1.0 : 0.05);
            // The time spent catching up is dropped here; otherwise the first live frame would
            // advance by all of it.
            last = clock::now();
            continue;
        }
        // Read once per pass, so that the input choice and the feeding of recorded frames agree.
        const bool fromRecord = session->Replaying();
        PumpEvents(!fromRecord);
        int64_t ticks = frameTicks;
        if (!opts.headless) {
            auto now = clock::now();
            // Measured from the start of the previous pass, so it includes the sleep at the end of
            // that one.
            ticks = Time::ToTicks(std::chrono::duration<double>(now - last).count());
            last = now;
        }
        if (fromRecord && !session->FeedFrame(ticks)) {
            Log::Info("The replay has played every recorded frame");
            break;
        }
        // BeforeFrame and FrameDone must enclose the frame, and FrameDone gets the same ticks the
        // engine ran with.
        session->BeforeFrame();
        eng->Frame(ticks);
        session->FrameDone(ticks);
        eng->store().Flush();  // changes queued while another program locked the save
        ++frames;
        if (!opts.headless) {
            // Cap the frame rate when vsync does not (the game may change the cap).
            const auto targetFrame =
                std::chrono::microseconds(1000000 / std::max(1, opts.targetFrameRate));
            // The time since the pass began covers events and the frame. At a target of 60 the
            // slot is 16666 microseconds, so after 10000 it sleeps 6666. The floor of 1 above
            // prevents a division by zero.
            auto spent = clock::now() - last;
            if (spent < targetFrame) std::this_thread::sleep_for(targetFrame - spent);
        }
    }
    session->Finish();
    return 0;
}

}  // namespace parapet
