#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"

namespace parapet {

// Summons minions onto the ground ahead of the summoner, on a random cool-down and up to a cap
// of live minions. The summoning animation calls CallMinion at its action frame.
class EnemyCallMinion final : public Component {
public:
    Ref<GameObject> minion;
    LayerMask layerAsGround;
    float delayCallMin = 3.0f;
    float delayCallMax = 6.0f;
    float distanceMin = 1.0f;
    float distanceMax = 3.0f;
    int numberMinionMax = 3;

    int numberEnemyLive() const;
    bool CanCallMinion() const;
    void CallMinion(bool isFacingRight);

    void Start() override;
    void Reflect(Fields& f) override;
    void Operations(OperationTable& ops) override;

    // The minions summoned so far (they stay listed after they die).
    const std::vector<Ref<GameObject>>& minions() const { return listEnemy; }
    bool spawning() const { return isSpawning; }

private:
    // Which way the summoner faces now: a retry looks again rather than remembering.
    bool SummonerFacingRight() const;

    float lastCallTime = 0.0f;
    bool isSpawning = false;
    float delaySpawn = 0.0f;
    std::vector<Ref<GameObject>> listEnemy;
};

}  // namespace parapet
