#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"

namespace parapet {

class SmartEnemyGrounded;

// Plays battles back to back without a player, from a persistent object that outlives each
// scene. A stand-in marksman shoots every enemy that comes within range of the wall through the
// damage contract (as the archers would), so a battle it fights is won and every kill pays its
// coins; a battle it sits out is lost. What comes after each battle follows a fixed round:
// won, then the next level; lost, then the same level again; won, then home (the game has no
// home scene yet, so the same level again).
//
// After every committed coin write it logs "Coins saved: N": the acknowledgement the kill trials
// hold the save to. Once a minute of real time, and when a battle starts, it prints the memory
// in use (RSS) and the counts of objects and routines.
class BattleDrill final : public Component {
public:
    bool alwaysWin = false;  // the kill trials: only won battles, which pay
    int lastLevel = 10;      // levels wrap after this one
    int battles = -1;        // stop after this many battles end (-1: never)
    double minutes = -1.0;   // stop after this much real time (-1: never)

    // What the soak prints at each battle's start (for the test to read back).
    struct Sample {
        int battle;
        int level;
        long rssKb;
        size_t objects;
        size_t routines;
    };
    const std::vector<Sample>& samples() const { return taken; }

    void Start() override;
    void Update() override;

    // Resident memory of this process in kilobytes (0 where /proc cannot tell).
    static long ResidentKb();

private:
    enum class Outcome { Win, Lose };
    Outcome Planned() const;
    void Volley();
    void BattleEnded(bool won);
    void AcknowledgeCoins();
    void Report(const char* when);

    std::chrono::steady_clock::time_point started, lastReport;
    int battle = 0;  // battles started
    int ended = 0;   // battles ended
    bool inBattle = false;
    double nextVolley = 0.0;
    double leaveAt = -1.0;  // game time to leave the ended battle
    int acknowledged = -1;
    uint64_t seenVersion = 0;
    std::vector<SmartEnemyGrounded*> enemies;
    std::vector<Sample> taken;
};

}  // namespace parapet
