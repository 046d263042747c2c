/*
 * Records a battle as a start state plus its frames, and plays such a record back by restoring
 * that state and feeding the same frames. A scene switch captures the clock and random state, and
 * BeforeFrame then begins or ends a recording. Around each engine frame the order is FeedFrame
 * when playing, BeforeFrame, Engine::Frame, FrameDone. Resuming plays the interrupted journal
 * while a new one is written, so playing and recording can run at once and share the list of focus
 * events waiting for the next frame.
 */
#include "engine/runtime/ReplaySession.h"

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "engine/audio/NullAudioBackend.h"
#include "engine/core/EngineModule.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Window.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/ReplayStore.h"

namespace parapet {

// Takes the clock and the random source at each scene switch, just before the next scene is
// built: the moment a replay starts from.
// The engine owns it, and the session and the engine may go in either order: it reaches the
// session through a link the session empties when it goes.
class ReplaySession::CaptureModule final : public EngineModule {
public:
    explicit CaptureModule(std::shared_ptr<ReplaySession*> link) : link(std::move(link)) {}
    void SceneUnloading(Scene&) override {
        if (*link) (*link)->SceneSwitching();
    }

private:
    std::shared_ptr<ReplaySession*> link;
};

ReplaySession::ReplaySession(Settings s)
    : settings(std::move(s)), link(std::make_shared<ReplaySession*>(this)) {
    current = this;
}

ReplaySession::~ReplaySession() {
    *link = nullptr;
    // Only cleared when it still points here, so a newer session stays current.
    if (current == this) current = nullptr;
}

void ReplaySession::Attach(Engine& e) {
    engine = &e;
    realStore = &e.store();
    wantsRecord = !settings.recordPath.empty() || !settings.journalPath.empty();
    e.AddModule(std::make_unique<CaptureModule>(link));
    // The callback holds its own copy of the link, so it can outlive the session and then finds a
    // null pointer. Events outside a battle are not kept.
    e.input().onNewEvent = [link = link](const InputEvent& event) {
        ReplaySession* self = *link;
        if (!self || !self->inBattle) return;
        InputRecord::Event recorded;
        recorded.input = event;
        self->frame.events.push_back(recorded);
    };
    if (settings.journalPath.empty()) return;
    std::error_code ec;
    if (!std::filesystem::exists(settings.journalPath, ec)) return;
    std::string error;
    if (!interrupted.ReadFile(settings.journalPath, error)) {
        Log::Warning(error, "; the interrupted battle cannot be resumed and is dropped");
        DiscardInterrupted();
        return;
    }
    if (interrupted.complete || !interrupted.started || interrupted.frames.empty()) {
        DiscardInterrupted();  // cut before its first frame, or ended: nothing to resume
        return;
    }
    if (interrupted.tornTail)
        Log::Info(settings.journalPath,
                  ": the last line was cut off; resuming from the one before");
    if (interrupted.build != settings.build)
        Log::Warning(settings.journalPath, ": recorded by build ", interrupted.build,
                     ", this is build ", settings.build, "; the resumed battle may differ");
    Log::Info("A battle of level ", interrupted.level, " was cut off after ",
              interrupted.FrameCount(), " frames: it can be resumed");
}

// Only a record without a whole header is refused, since there is no state to start from. One that
// was cut off, or made by another build, is played with a warning.
bool ReplaySession::LoadReplay(std::string& error) {
    if (!replay.ReadFile(settings.replayPath, error)) return false;
    if (!replay.started) {
        error = Log::Join(settings.replayPath, ": the record ends before its header is whole ",
                          "(field 'start')");
        return false;
    }
    if (replay.tornTail || !replay.complete)
        Log::Warning(settings.replayPath, ": the record was cut off after frame ",
                     replay.FrameCount(), "; it plays to there");
    if (replay.build != settings.build)
        Log::Warning(settings.replayPath, ": recorded by build ", replay.build, ", this is build ",
                     settings.build, "; the replay may differ");
    return true;
}

// Everything is put back before LoadNow, because the scene is built from the level, save, clock
// and random state it finds, and the capture taken at that switch must hold the recorded values
// too.
bool ReplaySession::Restore(const InputRecord& record) {
    if (hooks.setLevel) hooks.setLevel(record.level);
    settings.seed = record.seed;  // a record made of this battle names the seed it began with
    ReplayStore::Restore(*realStore, record.saved);
    Clock& c = engine->clock();
    c.timeTicks = record.clock.timeTicks;
    c.unscaledTicks = record.clock.unscaledTicks;
    c.fixedTimeTicks = record.clock.fixedTimeTicks;
    c.fixedAccumulator = record.clock.fixedAccumulator;
    c.frameCount = record.clock.frameCount;
    c.fixedSteps = record.clock.fixedSteps;
    c.timeScale = record.clock.timeScale;
    // The record carries no frame deltas, so the scene is built with none left over from the frame
    // before.
    c.deltaTicks = c.unscaledDeltaTicks = 0;
    engine->random().SetState(record.rng);
    if (!engine->scenes().LoadNow(record.scene)) {
        Log::Error("The recorded battle's scene '", record.scene, "' could not be loaded");
        return false;
    }
    return true;
}

bool ReplaySession::StartReplay() {
    playing = &replay;
    nextFrame = 0;
    nextRepeat = 0;
    if (Restore(replay)) return true;
    playing = nullptr;
    return false;
}

void ReplaySession::SceneSwitching() {
    if (!engine || closed) return;
    capture.clock = engine->clock();
    capture.rng = engine->random().State();
    capture.taken = true;
    switched = true;
    if (!wantsRecord) return;
    // A fresh watch of the save for the scene being built; the last one's notes are written.
    PlayerPrefs::SetStore(realStore);
    // PlayerPrefs was pointed at the real store first because this assignment destroys the old
    // watcher.
    watchedStore = std::make_unique<ReplayStore>(*realStore);
    PlayerPrefs::SetStore(watchedStore.get());
}

// Held back until BeforeFrame, which moves it into the coming frame's events during a battle and
// drops it otherwise.
void ReplaySession::FocusChanged(bool focused) {
    InputRecord::Event e;
    e.isFocus = true;
    e.focused = focused;
    focusBeforeFrame.push_back(e);
}

// Gives out the length of the next recorded frame and queues its events; at the end of the record
// it stops the playback, leaves `ticks` alone and returns false.
bool ReplaySession::FeedFrame(int64_t& ticks) {
    if (!playing) return false;
    if (nextFrame >= playing->frames.size()) {
        playing = nullptr;
        return false;
    }
    const InputRecord::Frame& f = playing->frames[nextFrame];
    ticks = f.ticks;
    // Events belong to the first pass of a repeated frame. A frame with repeat 3 hands out its
    // ticks three times but its events once.
    if (nextRepeat == 0) {
        for (const InputRecord::Event& e : f.events) {
            if (e.isHandBack) {
                // An earlier resume handed the battle back here (and paused it).
                if (hooks.handedBack) hooks.handedBack();
                // Passed on like the focus changes below, so a record made during this playback
                // contains the event as well.
                focusBeforeFrame.push_back(e);
            } else if (e.isFocus) {
                engine->SetApplicationFocus(e.focused);
                FocusChanged(e.focused);
            } else {
                engine->input().Queue(e.input);
            }
        }
    }
    if (++nextRepeat >= f.repeat) {
        ++nextFrame;
        nextRepeat = 0;
    }
    return true;
}

void ReplaySession::BeforeFrame() {
    // Handled at the first frame after the switch, when the active scene is the new one. Reloading
    // the battle scene therefore ends one recording and begins another.
    if (switched) {
        switched = false;
        if (inBattle) EndRecording(true);
        const bool battle = SceneManager::GetActiveScene().name() == settings.battleScene;
        if (battle && wantsRecord && capture.taken) {
            BeginRecording();
        } else if (watchedStore) {
            PlayerPrefs::SetStore(realStore);
            watchedStore.reset();
        }
    }
    frame.events.clear();
    if (inBattle) frame.events.swap(focusBeforeFrame);
    focusBeforeFrame.clear();
}

void ReplaySession::BeginRecording() {
    // A new battle takes the journal's place: one cut off before is no longer offered.
    if (!catchingUp) interrupted = InputRecord();
    // The clock and random state come from the capture, not from the engine as it is now, because
    // building the scene may have changed them.
    InputRecord header;
    header.build = settings.build;
    header.scene = settings.battleScene;
    header.level = hooks.level ? hooks.level() : 0;
    header.seed = settings.seed;
    header.rng = capture.rng;
    header.clock = capture.clock;
    const Vector2 screen = engine->input().screenSize;
    // Adding a half rounds to the nearest pixel: 1279.6 becomes 1280, where the bare cast would
    // give 1279.
    header.width = static_cast<int>(screen.x + 0.5f);
    header.height = static_cast<int>(screen.y + 0.5f);
    if (watchedStore) header.saved = watchedStore->noted();

    if (!settings.recordPath.empty()) recordOut.Open(settings.recordPath, false);
    if (!settings.journalPath.empty()) {
        // A resumed battle writes its journal beside the old one and takes its place once it
        // has caught up: a kill while it catches up still finds the old one whole.
        journalTarget = catchingUp ? settings.journalPath : std::string();
        journalOut.Open(catchingUp ? settings.journalPath + ".new" : settings.journalPath, true);
    }
    inBattle = true;
    battleFinished = false;
    run = {};
    // Zero means no frames are waiting. It has to be set before the header is written, as the
    // flush that follows would otherwise add a frame line.
    run.repeat = 0;
    AppendLine(header.HeaderText(), true);
    if (watchedStore)
        watchedStore->onNoted = [this](const InputRecord::SavedEntry& e) {
            // On disk before the write that follows reaches the save.
            AppendLine(InputRecord::SavedText(e), true);
        };
}

// `battleLeft` tells a battle the player left from one cut short by closing: the first loses its
// journal, the second keeps it for the next start.
void ReplaySession::EndRecording(bool battleLeft) {
    if (watchedStore) watchedStore->onNoted = nullptr;
    FlushPendingRun();
    if (recordOut.IsOpen()) {
        recordOut.Append(InputRecord::EndText());
        recordOut.Close();
    }
    if (catchingUp)
        journalOut.Remove();  // the old journal stays whole for the next start
    else if (battleLeft)
        RemoveJournal();
    else
        journalOut.Close();  // an unfinished battle: resumed at the next start
    inBattle = false;
}

void ReplaySession::AppendLine(const std::string& line, bool flushNow) {
    if (recordOut.IsOpen()) recordOut.Append(line);
    if (journalOut.IsOpen()) journalOut.Append(line);
    // The flush also writes out the waiting run of frames, which then stands after this line.
    if (flushNow) Flush();
}

void ReplaySession::FlushPendingRun() {
    if (run.repeat == 0) return;
    const std::string line = InputRecord::FrameText(run);
    // Reset before AppendLine, so the same run cannot be written twice.
    run.repeat = 0;
    AppendLine(line, false);
}

// Frames without events and of equal length are counted instead of written. Lengths 100, 100, 100,
// 120 become one line with repeat 3, written when the 120 arrives and starts a new run.
void ReplaySession::AppendFrame(int64_t ticks) {
    if (frame.events.empty()) {
        if (run.repeat > 0 && run.ticks == ticks) {
            ++run.repeat;
            return;
        }
        FlushPendingRun();
        run.ticks = ticks;
        run.repeat = 1;
        return;
    }
    // The waiting run happened before this frame, so its line must come first.
    FlushPendingRun();
    frame.ticks = ticks;
    frame.repeat = 1;
    AppendLine(InputRecord::FrameText(frame), false);
}

void ReplaySession::Flush() {
    FlushPendingRun();
    recordOut.Flush();
    journalOut.Flush();
    lastFlushTicks = engine ? engine->clock().unscaledTicks : 0;
}

void ReplaySession::FrameDone(int64_t ticks) {
    if (!inBattle) return;
    AppendFrame(ticks);
    frame.events.clear();
    // Asked until the first yes. The journal goes then, while a record file keeps receiving frames
    // until the recording ends.
    if (!battleFinished && hooks.battleFinished && hooks.battleFinished()) {
        // Won or lost: nothing left to resume.
        battleFinished = true;
        RemoveJournal();
    }
    // Writes about once per second of unscaled game time, so a kill costs roughly the last second
    // of frames.
    if (engine->clock().unscaledTicks - lastFlushTicks >= Time::kTicksPerSecond) Flush();
}

void ReplaySession::RemoveJournal() {
    if (journalOut.IsOpen()) journalOut.Remove();
    // Set only while a resumed battle catches up: the old journal must go as well, or the finished
    // battle would be offered again.
    if (!journalTarget.empty()) {
        std::remove(journalTarget.c_str());
        journalTarget.clear();
    }
}

void ReplaySession::DiscardInterrupted() {
    interrupted = InputRecord();
    // An open journal may be the file at this very path, so it is left alone.
    if (!settings.journalPath.empty() && !journalOut.IsOpen())
        std::remove(settings.journalPath.c_str());
}

// Plays the interrupted battle forward in slices. A negative budget runs to the end in one call;
// otherwise the time is checked after each frame, so even a budget of 0 plays one. With 10 ms and
// frames of 4 ms, three are played.
void ReplaySession::CatchUp(double budgetSeconds) {
    using clock = std::chrono::steady_clock;
    const auto start = clock::now();
    if (resumeAsked) {
        resumeAsked = false;
        catchingUp = true;
        if (Window* w = Window::Current()) w->SuspendDrawing(true);
        // Remembered so that HandBack or Finish can make it current again; the frames played to
        // catch up use the silent backend.
        realAudio = &AudioBackend::Current();
        if (!silence) silence = std::make_unique<NullAudioBackend>(false);
        AudioBackend::SetCurrent(silence.get());
        playing = &interrupted;
        nextFrame = 0;
        nextRepeat = 0;
        Log::Info("Resuming the battle of level ", interrupted.level, ": playing ",
                  interrupted.FrameCount(), " recorded frames again");
        if (!Restore(interrupted)) {
            playing = nullptr;
            HandBack();
            return;
        }
    }
    if (!catchingUp) return;
    int64_t ticks = 0;
    // FeedFrame comes first because the focus and hand-back events it queues are moved into this
    // frame's record by BeforeFrame.
    while (FeedFrame(ticks)) {
        BeforeFrame();
        engine->Frame(ticks);
        FrameDone(ticks);
        engine->store().Flush();
        if (budgetSeconds >= 0 &&
            std::chrono::duration<double>(clock::now() - start).count() >= budgetSeconds)
            return;
    }
    HandBack();
}

void ReplaySession::HandBack() {
    catchingUp = false;
    playing = nullptr;
    if (realAudio) AudioBackend::SetCurrent(realAudio);
    realAudio = nullptr;
    if (Window* w = Window::Current()) w->SuspendDrawing(false);
    // The new journal has caught up with the old one: it takes its place.
    if (journalOut.IsOpen() && !journalTarget.empty()) {
        // Adds the waiting run of frames, which MoveTo does not know about, before the new journal
        // replaces the old.
        Flush();
        journalOut.MoveTo(journalTarget);
    }
    journalTarget.clear();
    // Copied for the log line, as the record is emptied next.
    const int level = interrupted.level;
    const uint64_t frames = interrupted.FrameCount();
    interrupted = InputRecord();
    Log::Info("The battle of level ", level, " is back where it was cut off (", frames, " frames)");
    if (hooks.handedBack) hooks.handedBack();
    // What the hand-back did is part of the battle: its record says where it happened.
    InputRecord::Event e;
    e.isHandBack = true;
    // It goes into the first frame after the hand-back, so a later resume calls the hook at the
    // same point.
    focusBeforeFrame.push_back(e);
}

void ReplaySession::Finish() {
    // Must run before catchingUp is cleared: during a catch-up it removes the unfinished new
    // journal and leaves the old one for the next start.
    if (inBattle) EndRecording(false);
    if (catchingUp && realAudio) AudioBackend::SetCurrent(realAudio);
    realAudio = nullptr;
    catchingUp = false;
    playing = nullptr;
    if (watchedStore) {
        // PlayerPrefs returns to the real store before the watcher it points at is destroyed.
        PlayerPrefs::SetStore(realStore);
        watchedStore.reset();
    }
    wantsRecord = false;
    switched = false;
    // Scene unloads while the engine closes are no battle switches.
    closed = true;
}

}  // namespace parapet
