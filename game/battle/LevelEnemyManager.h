#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/battle/EnemyWave.h"
#include "game/battle/IListener.h"

namespace parapet {

class Enemy;
class Routine;
class Transform;

// Turns the level's waves into enemies. When the battle starts one routine walks the waves and
// their groups, creates each enemy at a random spawn point with the group's overrides, reports
// the progress to the HUD and, once everything is spawned and no spawned enemy is active any
// more, declares the victory. Waves are timed: a wave begins when the previous one has finished
// spawning, not when its enemies are dead.
class LevelEnemyManager final : public Component, public IListener {
public:
    static inline LevelEnemyManager* Instance = nullptr;

    std::vector<Ref<Transform>> spawnPositions;
    // The scene's own waves; replaced by the level's from the catalogue when there is one.
    std::vector<EnemyWave> EnemyWaves;

    // True while some spawned enemy still exists and is active.
    bool isEnemyAlive() const;

    // The spawner's figures, for the HUD and run reports.
    int spawnedCount() const { return currentSpawn; }
    int totalCount() const { return totalEnemy; }
    int aliveCount() const;
    // Enemies of the level still to come or still standing: what the player has yet to beat. A
    // dying enemy is beaten at once, though it stays active while it falls.
    int enemiesLeft() const;
    // The wave whose pause is running or which is spawning (from 0; -1 before the battle
    // starts), and the game time (Time::time) its pause ends, for the next-wave preview.
    int currentWave() const { return waveIndex; }
    float currentWaveStartTime() const { return waveStartTime; }
    const std::vector<Ref<GameObject>>& spawnedEnemies() const { return listEnemySpawned; }

    void IPlay() override;
    void ISuccess() override;
    void IPause() override {}
    void IUnPause() override {}
    void IGameOver() override {}  // spawning goes on after a loss
    void IOnRespawn() override {}
    void IOnStopMovingOn() override {}
    void IOnStopMovingOff() override {}

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Reflect(Fields& f) override;

private:
    Routine SpawnEnemyCo();
    // Steps 1 to 3 of a spawn: the copy at a random point with the group's overrides, switched
    // off and made a child of the spawner. Nullptr when the group cannot be spawned.
    GameObject* CreateEnemy(const EnemySpawn& group);
    static void ApplyOverrides(GameObject& copy, const EnemySpawn& group);
    // Step 5: switched on, listed and counted.
    void ActivateAndCount(GameObject* copy);

    std::vector<Ref<GameObject>> listEnemySpawned;
    std::vector<Ref<Enemy>> spawnedBodies;  // their Enemy components, where they have one
    int totalEnemy = 0;
    int currentSpawn = 0;
    int waveIndex = -1;
    float waveStartTime = 0.0f;
};

}  // namespace parapet
