#pragma once

#include <string>

namespace parapet {

// Kill trials: starts the game headless (this program in its battle mode) in battles that earn
// coins, kills it with SIGKILL at a random moment, and checks the save: SQLite's integrity check
// passes, and the coins on disk are at least the last ones the game acknowledged ("Coins saved:
// N" in its log, written after the write was committed). The next trial plays on from that save.
class KillTrials {
public:
    // Each trial kills the game between 0 and `maxKillMs` milliseconds after its start.
    KillTrials(std::string program, std::string folder, unsigned seed, int maxKillMs);

    // Runs `count` trials; 0 when every one held, 1 otherwise (each fault printed).
    int Run(int count);

private:
    // One trial; false (with the fault printed) when the save did not hold.
    bool Trial(int index, int killAfterMs);
    // The last acknowledged coins in the log, or -1.
    int LastAcknowledged() const;
    // The save's integrity check and stored coins (-1 when none); false when it cannot be read.
    bool CheckSave(std::string& integrity, int& coins) const;

    std::string program, folder, savePath, logPath;
    unsigned seed;
    int maxKillMs;
    int highestAcknowledged = -1;
    int acknowledgedTrials = 0;  // trials with at least one acknowledged write before the kill
};

}  // namespace parapet
