#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "game/battle/GameState.h"

namespace parapet {

class IListener;
class Routine;

// The battle's state, its listeners, its experience pool and the layer masks other components
// query with. Started by the battle menus, won by the wave spawner, lost by the fortress.
class GameManager final : public Component {
public:
    static inline GameManager* Instance = nullptr;

    GameState State = GameState::Menu;
    int levelStarGot = 0;
    LayerMask layerGround;
    LayerMask layerEnemy;
    LayerMask layerPlayer;
    std::vector<Ref<IListener>> listeners;
    int currentExp = 9999;
    std::vector<Ref<GameObject>> enemyAlives;

    void AddListener(IListener* listener);
    void RemoveListener(IListener* listener);
    void StartGame();
    void Gamepause();
    void UnPause();
    void Victory();
    void GameOver();
    void AddExp(int amount, Transform* instigator);
    void RigisterEnemy(GameObject* enemy);
    void RemoveEnemy(GameObject* enemy);
    int EnemyAlive() const { return static_cast<int>(enemyAlives.size()); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Reflect(Fields& f) override;
    void Operations(OperationTable& ops) override;

private:
    Routine TakeLevelExpAtEndOfFirstFrame();
    template <class F>
    void Broadcast(F event);
    void CheckDeveloperShortcuts();

    int broadcasting = 0;
    bool emptiedDuringBroadcast = false;
    static void ShowInterstitialIfAny();
};

}  // namespace parapet
