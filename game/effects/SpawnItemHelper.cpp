/*
 * Makes a copy of a randomly picked template, with a set probability per call. Awake forces that
 * probability into range and Start fills in a missing spawn point, ahead of Spawn, which is also
 * offered as a named operation.
 */
#include "game/effects/SpawnItemHelper.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/data/Fields.h"
#include "engine/data/ObjectCloner.h"

namespace parapet {

void SpawnItemHelper::Awake() {
    // Negated so that NaN, which fails every comparison, enters too: NaN becomes 0, while 1.7
    // becomes 1.
    if (!(chanceSpawn >= 0.0f && chanceSpawn <= 1.0f)) {
        const float fixed = std::isnan(chanceSpawn) ? 0.0f : std::clamp(chanceSpawn, 0.0f, 1.0f);
        Log::Error("SpawnItemHelper on '", gameObject().name(),
                   "': field 'chanceSpawn' must be 0 to 1 (was ", chanceSpawn, "); using ", fixed);
        chanceSpawn = fixed;
    }
}

void SpawnItemHelper::Start() {
    if (!spawnPoint) spawnPoint = &transform();
}

void SpawnItemHelper::Spawn() {
    if (Items.empty()) return;
    // A drop with probability chanceSpawn: 1 always drops, 0 never does.
    if (!(chanceSpawn >= 1.0f || Random::value() < chanceSpawn)) return;
    // Relies on Range leaving out its upper bound: three items must give 0 to 2.
    const Ref<GameObject>& item =
        Items[static_cast<size_t>(Random::Range(0, static_cast<int>(Items.size())))];
    if (!item) {
        Log::Error("SpawnItemHelper on '", gameObject().name(),
                   "': an entry of 'Items' has no template");
        return;
    }
    // Spawn may be called before Start has set spawnPoint.
    const Transform& at = spawnPoint ? *spawnPoint : transform();
    Instantiate(*item, at.position(), Vector3(0.0f, 0.0f, 0.0f));
}

void SpawnItemHelper::Reflect(Fields& f) {
    f("spawnWhenHit", spawnWhenHit);
    f("spawnWhenDie", spawnWhenDie);
    f("chanceSpawn", chanceSpawn);
    f("Items", Items);
    f("spawnPoint", spawnPoint);
}

void SpawnItemHelper::Operations(OperationTable& table) {
    table.Add("Spawn", [this] { Spawn(); });
}

}  // namespace parapet
