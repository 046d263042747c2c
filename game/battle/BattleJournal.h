#pragma once

namespace parapet {

class ReplaySession;

// The game's side of the battle journal: tells the run's recorder which level is played, when a
// battle is won or lost (its journal goes) and what to do once a resumed battle has caught up
// (hand it back paused); and gives the home menu what it offers after a battle was cut off.
class BattleJournal {
public:
    BattleJournal() = delete;

    static void Install(ReplaySession& session);

    // A battle cut off before this start that can be resumed.
    static bool CanResume();
    static int InterruptedLevel();
    // Loads that battle, plays its record again at full speed and hands it back, paused.
    static void Resume();
    // Forgets it (its journal is deleted).
    static void Discard();
};

}  // namespace parapet
