#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace parapet {

class GameObject;
class Transform;

// Drops a random item where an enemy is hit or dies (the enemy reads the two flags and calls
// Spawn). `chanceSpawn` is the probability of a drop on each call, 0 to 1.
class SpawnItemHelper final : public Component {
public:
    bool spawnWhenHit = false;
    bool spawnWhenDie = true;
    float chanceSpawn = 0.5f;
    std::vector<Ref<GameObject>> Items;
    Ref<Transform> spawnPoint;  // this object's transform when empty

    void Spawn();

    void Awake() override;
    void Start() override;
    void Reflect(Fields& f) override;
    void Operations(OperationTable& table) override;
};

}  // namespace parapet
