#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/InputRecord.h"
#include "engine/runtime/ReplayFile.h"

namespace parapet {

class AudioBackend;
class Engine;
class KeyValueStore;
class ReplayStore;

// Records battles as they are played and plays records back, for the app loop.
//
// Recording: when the battle scene loads, the clock, the random source and (through a
// ReplayStore) the saved entries the battle reads are taken as they were just before it was
// built; then each frame's real length and new input events and focus changes are appended to
// the --record file and to the journal next to the save. The journal is what lets a battle cut
// off by a kill, a crash or a power loss resume at the next start; a battle won, lost or left
// deletes it.
//
// Playing back (--replay, or resuming the journal): the saved entries, the clock and the random
// source are put back, the battle scene is loaded, and the recorded frames are fed through the
// same input queue and focus calls the window uses. A resume plays them at full speed, drawing
// nothing and silent, then hands the battle back to the player.
class ReplaySession {
public:
    struct Settings {
        std::string recordPath;   // --record: the latest battle of the run
        std::string replayPath;   // --replay
        std::string journalPath;  // the interrupted-battle journal; empty for none
        std::string battleScene = "Playing";
        std::string build;
        uint32_t seed = 1;
        int width = 1280, height = 720;
    };
    // What only the game knows, set by its wiring.
    struct Hooks {
        std::function<int()> level;            // the level being played
        std::function<void(int)> setLevel;     // before a record's battle loads
        std::function<bool()> battleFinished;  // won or lost
        std::function<void()> handedBack;      // a resumed battle has caught up
    };

    explicit ReplaySession(Settings settings);
    ~ReplaySession();
    ReplaySession(const ReplaySession&) = delete;
    ReplaySession& operator=(const ReplaySession&) = delete;

    // The running app's session; nullptr without one.
    static ReplaySession* Current() { return current; }

    Hooks hooks;

    // Wires the session into the engine (scene switches, input) and reads the journal a battle
    // cut off left behind.
    void Attach(Engine& engine);
    // --replay: reads the record. False with `error` (file, line, field) when it is unusable.
    bool LoadReplay(std::string& error);
    const InputRecord& replayRecord() const { return replay; }
    // Puts back where the record started and loads its battle; false when the scene is missing.
    bool StartReplay();

    // The app loop, around each frame: the window's focus changed (before the frame); the
    // record gives this frame's length and events (false once it is played out); the frame ran.
    void FocusChanged(bool focused);
    bool Replaying() const { return playing != nullptr; }
    bool FeedFrame(int64_t& ticks);
    void BeforeFrame();
    void FrameDone(int64_t ticks);
    // The run ends: the record is closed; an unfinished battle's journal stays for the next start.
    void Finish();

    // A battle cut off before this start, and what the home menu does with it.
    bool HasInterrupted() const { return interrupted.started && !interrupted.frames.empty(); }
    const InputRecord& Interrupted() const { return interrupted; }
    void ResumeInterrupted() { resumeAsked = HasInterrupted(); }
    void DiscardInterrupted();
    // A resume asked for and not yet handed back.
    bool CatchingUp() const { return resumeAsked || catchingUp; }
    // Outside a frame: starts an asked-for resume, then plays recorded frames until the record is
    // played out or `budgetSeconds` of real time have passed (< 0: no limit).
    void CatchUp(double budgetSeconds);

    // The scene switch's hook (the capture module calls it).
    void SceneSwitching();

private:
    class CaptureModule;
    struct Capture {
        Clock clock;
        std::array<uint32_t, 4> rng{};
        bool taken = false;
    };
    void BeginRecording();
    void EndRecording(bool battleLeft);
    void AppendFrame(int64_t ticks);
    void AppendSaved(const InputRecord::SavedEntry& entry);
    void AppendLine(const std::string& line, bool flushNow);
    void FlushPendingRun();
    void Flush();
    void RemoveJournal();
    bool Restore(const InputRecord& record);
    void HandBack();
    bool Recording() const { return recordOut.IsOpen() || journalOut.IsOpen(); }

    static inline ReplaySession* current = nullptr;
    Settings settings;
    std::shared_ptr<ReplaySession*> link;  // emptied when the session goes
    Engine* engine = nullptr;

    // Recording.
    bool wantsRecord = false;
    bool switched = false;
    Capture capture;
    std::unique_ptr<ReplayStore> watchedStore;
    KeyValueStore* realStore = nullptr;
    ReplayFile recordOut;
    ReplayFile journalOut;
    std::string journalTarget;  // where the journal being written goes once it is whole
    InputRecord::Frame frame;   // the frame being recorded
    std::vector<InputRecord::Event> focusBeforeFrame;
    InputRecord::Frame run;  // empty frames not yet written
    int64_t lastFlushTicks = 0;
    bool inBattle = false;
    bool battleFinished = false;
    bool closed = false;

    // Playing back.
    InputRecord replay;
    InputRecord interrupted;
    const InputRecord* playing = nullptr;
    size_t nextFrame = 0;
    uint32_t nextRepeat = 0;
    bool resumeAsked = false;
    bool catchingUp = false;
    std::unique_ptr<AudioBackend> silence;
    AudioBackend* realAudio = nullptr;
};

}  // namespace parapet
