/*
 * Connects the replay session to the game through callbacks and answers the menu's questions about
 * an interrupted battle. Install hands over the hooks, which read the game's globals at the time
 * they are called, so they hold no pointer to a scene's objects. The other calls look up the
 * current session each time and fall back to false, 0 or doing nothing when there is none.
 */
#include "game/battle/BattleJournal.h"

#include "engine/core/Time.h"
#include "engine/runtime/ReplaySession.h"
#include "game/audio/SoundManager.h"
#include "game/battle/GameManager.h"
#include "game/progress/GlobalValue.h"
#include "game/ui/battle/MenuManager.h"

namespace parapet {

void BattleJournal::Install(ReplaySession& session) {
    session.hooks.level = [] { return GlobalValue::levelPlaying; };
    session.hooks.setLevel = [](int level) { GlobalValue::levelPlaying = level; };
    // With no GameManager in place the battle counts as unfinished, and so does a paused one.
    session.hooks.battleFinished = [] {
        const GameManager* gm = GameManager::Instance;
        return gm && (gm->State == GameState::Success || gm->State == GameState::GameOver);
    };
    session.hooks.handedBack = [] {
        // The catch-up was silent: the battle's music starts again, muted by the pause.
        if (SoundManager::Instance && SoundManager::Instance->musicsGame)
            SoundManager::PlayMusic(SoundManager::Instance->musicsGame);
        // Already paused when it was cut off, it stays so (Pause toggles).
        if (MenuManager::Instance && Time::timeScale() != 0.0f) MenuManager::Instance->Pause();
    };
}

bool BattleJournal::CanResume() {
    const ReplaySession* session = ReplaySession::Current();
    return session && session->HasInterrupted() && !session->CatchingUp();
}

// Gives 0 when nothing was interrupted. Unlike CanResume it does not look at CatchingUp, so a
// level here does not by itself mean that Resume may be offered.
int BattleJournal::InterruptedLevel() {
    const ReplaySession* session = ReplaySession::Current();
    return session && session->HasInterrupted() ? session->Interrupted().level : 0;
}

void BattleJournal::Resume() {
    if (ReplaySession* session = ReplaySession::Current()) session->ResumeInterrupted();
}

void BattleJournal::Discard() {
    if (ReplaySession* session = ReplaySession::Current()) session->DiscardInterrupted();
}

}  // namespace parapet
