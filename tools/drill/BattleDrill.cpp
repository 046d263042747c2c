/*
 * Runs as a state machine stepped once a frame: wait for a battle to play, shoot or sit it out,
 * linger on the result, then load the scene again or ask the engine to quit. Battle timers count
 * game time, while the reports and the limit in minutes use the steady clock, so changing the game
 * speed affects only the former. Coin writes are watched every frame, in a battle or not.
 */
#include "tools/drill/BattleDrill.h"

#include <unistd.h>

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/runtime/Engine.h"
#include "game/battle/GameManager.h"
#include "game/battle/TheFortrest.h"
#include "game/enemies/SmartEnemyGrounded.h"
#include "game/progress/GlobalValue.h"

namespace parapet {

namespace {

constexpr float kRange = 8.0f;    // from the wall, as far as the archers on it reach
constexpr float kDamage = 60.0f;  // a shot
constexpr double kVolleyEvery = 0.5;
constexpr double kLinger = 2.0;  // seconds on the won or lost battle before leaving it

// Objects in the battle's scene, children included.
size_t CountObjects(Scene& scene) {
    std::vector<GameObject*> walk;
    scene.GetRootGameObjects(walk);
    // The list grows while it is walked, so children added here get their own turn and the whole
    // tree is counted. An index is used because push_back may move the elements.
    for (size_t i = 0; i < walk.size(); ++i)
        for (int c = 0; c < walk[i]->transform().childCount(); ++c)
            walk.push_back(&walk[i]->transform().GetChild(c)->gameObject());
    return walk.size();
}

}  // namespace

long BattleDrill::ResidentKb() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        // The second field is the resident size in pages. With 4096-byte pages each one is 4 kB,
        // so 500 pages give 2000.
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

void BattleDrill::Start() {
    started = lastReport = std::chrono::steady_clock::now();
    seenVersion = PlayerPrefs::Version();
    // Coins already in the save are the starting point, so they are not logged as a new write.
    acknowledged = GlobalValue::SavedCoins();
}

BattleDrill::Outcome BattleDrill::Planned() const {
    if (alwaysWin) return Outcome::Win;
    // Rounds of three: battles 1 and 3 are fought, battle 2 is sat out, and battle 4 starts the
    // round again.
    return (battle - 1) % 3 == 1 ? Outcome::Lose : Outcome::Win;
}

void BattleDrill::Update() {
    // Comes before the early returns below, so a write still waiting when a battle ends is
    // acknowledged during the linger or between scenes.
    AcknowledgeCoins();
    const auto now = std::chrono::steady_clock::now();
    if (now - lastReport >= std::chrono::minutes(1)) {
        lastReport = now;
        Report("minute");
    }
    if (minutes >= 0.0 && now - started >= std::chrono::duration<double, std::ratio<60>>(minutes))
        Engine::Current().quitRequested = true;

    GameManager* gm = GameManager::Instance;
    if (!gm) return;
    // inBattle makes this happen once per battle. The zero timer then lets the first volley go in
    // this same frame.
    if (!inBattle && gm->State == GameState::Playing) {  // a battle begins
        inBattle = true;
        ++battle;
        nextVolley = 0.0;
        leaveAt = -1.0;
        Report("battle");
    }
    if (!inBattle) return;
    // Zero or more means an ended battle is being shown; negative means none is. The countdown
    // starts on the frame after the end was seen.
    if (leaveAt >= 0.0) {
        leaveAt -= Time::deltaTime();
        if (leaveAt < 0.0) {
            inBattle = false;
            // Checked only after the linger, so the last battle also gets its time on screen.
            if (battles >= 0 && ended >= battles) {
                Engine::Current().quitRequested = true;
                return;
            }
            SceneManager::LoadScene("Playing");
        }
        return;
    }
    if (gm->State == GameState::Success || gm->State == GameState::GameOver) {
        BattleEnded(gm->State == GameState::Success);
        return;
    }
    if (gm->State != GameState::Playing) return;
    nextVolley -= Time::deltaTime();
    if (nextVolley <= 0.0) {
        // Starts a full interval again instead of carrying over the overshoot, so a long frame
        // gives one volley, not several.
        nextVolley = kVolleyEvery;
        if (Planned() == Outcome::Win) Volley();
    }
}

void BattleDrill::Volley() {
    const TheFortrest* wall = SceneManager::GetActiveScene().FindObjectOfType<TheFortrest>();
    if (!wall) return;
    const float wallX = wall->transform().position().x;
    enemies.clear();
    SceneManager::GetActiveScene().FindObjectsOfType(enemies);
    for (SmartEnemyGrounded* enemy : enemies) {
        const Vector3 at = enemy->transform().position();
        // The distance is signed: an enemy 3 units beyond the wall on its left gives -3 and is
        // still shot, while one 9 to its right is not.
        if (enemy->isDead || at.x - wallX > kRange) continue;
        enemy->TakeDamage(kDamage, {}, {at.x, at.y + 0.4f}, nullptr, BODYPART::NONE, nullptr,
                          WEAPON_EFFECT::NONE);
    }
}

void BattleDrill::BattleEnded(bool won) {
    ++ended;
    leaveAt = kLinger;
    // Kept before levelPlaying changes, so the line printed below names the level just fought.
    const int level = GlobalValue::levelPlaying;
    // Won: the next level (the round's third battle goes home, which is a restart for now).
    const bool nextLevel = won && (alwaysWin || (battle - 1) % 3 == 0);
    // With lastLevel at 10, level 9 leads to 10 and level 10 back to 1.
    if (nextLevel) GlobalValue::levelPlaying = level >= lastLevel ? 1 : level + 1;
    std::printf("drill: battle %d on level %d %s at frame %d; next: %s\n", battle, level,
                won ? "won" : "lost", Time::frameCount(),
                nextLevel ? "next level" : (won ? "home (a restart)" : "restart"));
    std::fflush(stdout);
}

// The store writes each change at once unless another program holds the file: once nothing
// waits (Flush is true), the coins read back are on disk.
void BattleDrill::AcknowledgeCoins() {
    const uint64_t version = PlayerPrefs::Version();
    if (version == seenVersion) return;
    // seenVersion is left as it was, so the next frame tries again.
    if (!PlayerPrefs::Store().Flush()) return;  // still waiting: not acknowledged yet
    seenVersion = version;
    const int coins = GlobalValue::SavedCoins();
    // The version also moves when other values change; only a different coin count is logged.
    if (coins == acknowledged) return;
    acknowledged = coins;
    Log::Info("Coins saved: ", coins);
}

void BattleDrill::Report(const char* when) {
    Scene& scene = SceneManager::GetActiveScene();
    const Sample s{battle, GlobalValue::levelPlaying, ResidentKb(), CountObjects(scene),
                   RoutineScheduler::Current().Count()};
    // Minute reports are printed but not kept, so samples() holds one entry per battle, all taken
    // at the same point. The text is compared, not the pointer.
    if (std::string_view(when) == "battle") taken.push_back(s);
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("drill: %s %.0f s: battle %d level %d rss %ld kB objects %zu routines %zu\n", when,
                elapsed, s.battle, s.level, s.rssKb, s.objects, s.routines);
    std::fflush(stdout);
}

}  // namespace parapet
