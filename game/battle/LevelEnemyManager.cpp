/*
 * Spawns the battle's enemies from timed waves and declares the victory once they are gone. Start
 * settles which waves are used and counts their enemies, so it must run before IPlay begins the
 * spawning routine. That routine creates an inactive copy, waits briefly, then activates and
 * counts it. The two lists of spawned objects and enemy components grow together and share an
 * index, which the count of remaining enemies depends on.
 */
#include "game/battle/LevelEnemyManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Fields.h"
#include "engine/data/ObjectCloner.h"
#include "engine/routine/Routine.h"
#include "game/battle/GameLevelSetup.h"
#include "game/battle/GameManager.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyMeleeAttack.h"
#include "game/enemies/EnemyRangeAttack.h"
#include "game/enemies/EnemyThrowAttack.h"
#include "game/progress/GlobalValue.h"
#include "game/ui/battle/MenuManager.h"

namespace parapet {

void LevelEnemyManager::Awake() {
    Instance = this;
}

void LevelEnemyManager::OnDestroy() {
    // Clears the shared pointer only while it still names this spawner, so a newer one that has
    // taken it over stays reachable.
    if (Instance == this) Instance = nullptr;
}

void LevelEnemyManager::Reflect(Fields& f) {
    f("spawnPositions", spawnPositions);
    f("EnemyWaves", EnemyWaves);
}

void LevelEnemyManager::Start() {
    // 1. The level's waves when a catalogue is kept; a level it does not know keeps the scene's.
    if (GameLevelSetup* catalogue = GameLevelSetup::Instance) {
        // The waves are copied, so later changes to this list do not reach the catalogue's own
        // data.
        if (const std::vector<EnemyWave>* waves = catalogue->GetLevelWave())
            EnemyWaves = *waves;
        else
            Log::Error("LevelEnemyManager: level ", GlobalValue::levelPlaying,
                       " is not in the level catalogue; the scene's own waves are used");
    }
    // 2. The number of enemies the level will spawn. A group without a template cannot spawn.
    totalEnemy = 0;
    // Counts just the groups SpawnEnemyCo can spawn, since this is the total the progress is
    // measured against: groups of 5, 0 and 3 with templates give 8.
    for (size_t w = 0; w < EnemyWaves.size(); ++w) {
        for (size_t g = 0; g < EnemyWaves[w].enemySpawns.size(); ++g) {
            const EnemySpawn& group = EnemyWaves[w].enemySpawns[g];
            if (group.numberEnemy <= 0) continue;
            if (!group.enemy) {
                Log::Error("LevelEnemyManager: EnemyWaves[", w, "].enemySpawns[", g,
                           "] has no enemy template; group skipped");
                continue;
            }
            totalEnemy += group.numberEnemy;
        }
    }
    // 3.
    currentSpawn = 0;
    if (spawnPositions.empty())
        Log::Error("LevelEnemyManager: no spawnPositions; enemies appear at the spawner");
}

void LevelEnemyManager::IPlay() {
    StartCoroutine(SpawnEnemyCo());
}

void LevelEnemyManager::ISuccess() {
    StopAllCoroutines();
}

Routine LevelEnemyManager::SpawnEnemyCo() {
    // The references wave and group point into EnemyWaves across the waits, so that vector must
    // not be changed or resized while the routine runs.
    for (size_t w = 0; w < EnemyWaves.size(); ++w) {
        const EnemyWave& wave = EnemyWaves[w];
        waveIndex = static_cast<int>(w);
        // Set before the wait so a preview can count down to it: a wait of 5 that begins at game
        // time 12 gives 17.
        waveStartTime = Time::time() + wave.wait;
        co_await WaitForSeconds(wave.wait);
        for (const EnemySpawn& group : wave.enemySpawns) {
            co_await WaitForSeconds(group.wait);
            if (!group.enemy) continue;  // reported at start
            for (int i = 0; i < group.numberEnemy; ++i) {
                // Held as a Ref because the copy may be destroyed during the wait;
                // ActivateAndCount then gets null and counts nothing.
                const Ref<GameObject> copy(CreateEnemy(group));  // steps 1-3
                co_await WaitForSeconds(0.1f);
                ActivateAndCount(copy.Get());  // step 5
                co_await WaitForSeconds(group.rate);
            }
        }
    }
    while (isEnemyAlive()) co_await WaitForSeconds(0.1f);
    co_await WaitForSeconds(0.5f);
    if (GameManager::Instance) GameManager::Instance->Victory();
}

GameObject* LevelEnemyManager::CreateEnemy(const EnemySpawn& group) {
    const GameObject* enemyTemplate = group.enemy.Get();
    if (!enemyTemplate) return nullptr;
    // 1. A copy at a spawn point picked at random, unrotated.
    Vector3 where = transform().position();
    // An empty list or an empty entry leaves the spawner's own position in place.
    if (!spawnPositions.empty()) {
        const int pick = Random::Range(0, static_cast<int>(spawnPositions.size()));
        if (const Transform* point = spawnPositions[static_cast<size_t>(pick)].Get())
            where = point->position();
    }
    GameObject* copy = Instantiate(*enemyTemplate, where, Vector3{0.0f, 0.0f, 0.0f});
    if (!copy) return nullptr;
    // 2. Before the enemy's own set-up runs, so that it sees the level's values.
    ApplyOverrides(*copy, group);
    // 3.
    copy->SetActive(false);
    copy->transform().SetParent(&transform(), true);
    return copy;
}

void LevelEnemyManager::ApplyOverrides(GameObject& copy, const EnemySpawn& group) {
    Enemy* enemy = copy.GetComponent<Enemy>();
    if (!enemy) return;
    // Zero or less means no override, so the template's own value stands. A group with
    // customHealth 50 and customSpeed 0 changes the health and keeps the speed.
    if (group.customHealth > 0) enemy->health = group.customHealth;
    if (group.customSpeed > 0.0f) enemy->walkSpeed = group.customSpeed;
    if (group.customAttackDmg > 0.0f) {
        if (auto* range = copy.GetComponent<EnemyRangeAttack>())
            range->SetLevelDamage(group.customAttackDmg);
        if (auto* melee = copy.GetComponent<EnemyMeleeAttack>())
            melee->dealDamage = group.customAttackDmg;
        if (auto* thrower = copy.GetComponent<EnemyThrowAttack>())
            thrower->damage = group.customAttackDmg;
    }
}

void LevelEnemyManager::ActivateAndCount(GameObject* copy) {
    if (!copy) return;
    copy->SetActive(true);
    listEnemySpawned.emplace_back(copy);
    // Added even when the object has no Enemy, as an empty entry, so both lists keep the same
    // indexes.
    spawnedBodies.emplace_back(copy->GetComponent<Enemy>());
    currentSpawn += 1;
    if (MenuManager::Instance)
        MenuManager::Instance->UpdateEnemyWavePercent(static_cast<float>(currentSpawn),
                                                      static_cast<float>(totalEnemy));
}

bool LevelEnemyManager::isEnemyAlive() const {
    for (const Ref<GameObject>& entry : listEnemySpawned)
        if (const GameObject* enemy = entry.Get(); enemy && enemy->activeInHierarchy()) return true;
    return false;
}

int LevelEnemyManager::enemiesLeft() const {
    int standing = 0;
    for (size_t i = 0; i < listEnemySpawned.size(); ++i) {
        const GameObject* spawned = listEnemySpawned[i].Get();
        if (!spawned || !spawned->activeInHierarchy()) continue;
        const Enemy* body = spawnedBodies[i].Get();
        // An object without an Enemy has no death state, so it counts as standing for as long as
        // it is active.
        if (!body || body->enemyState != ENEMYSTATE::DEATH) ++standing;
    }
    // Enemies not yet spawned plus those still standing: 10 in total with 6 spawned and 2 of these
    // standing gives 10 - 6 + 2 = 6.
    return totalEnemy - currentSpawn + standing;
}

int LevelEnemyManager::aliveCount() const {
    int alive = 0;
    for (const Ref<GameObject>& entry : listEnemySpawned)
        if (const GameObject* enemy = entry.Get(); enemy && enemy->activeInHierarchy()) ++alive;
    return alive;
}

}  // namespace parapet
