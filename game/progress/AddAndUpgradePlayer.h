#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/progress/IGetTouchEvent.h"

namespace parapet {

class Player_Archer;

// The archer slot on the wall: a chain of archers of rising strength, all placed at the slot,
// at most one shown. The first purchase shows the first of the chain, each later one replaces
// the shown archer with the next. The player buys by touching the slot; the add and upgrade
// icons show, on a 0.2 s poll, when the next purchase is affordable.
class AddAndUpgradePlayer final : public Component, public IGetTouchEvent {
public:
    int beginPlayer = 0;
    Ref<GameObject> addIcon;
    Ref<GameObject> upgradeIcon;
    Ref<GameObject> upgradeFX;  // pooled template, optional
    std::vector<Ref<Player_Archer>> Players;
    int currentPlayer = -1;

    void CheckStatus();
    void SetPlayer();
    void TouchEvent() override;

    void Start() override;
    void Reflect(Fields& f) override;
    void Operations(OperationTable& ops) override;

private:
    // The experience price of the chain's unit i; a unit without an upgrade record cannot be
    // bought.
    int PriceOf(int i) const;
    bool CanAfford(int i) const;

    int lastTouchFrame = -1;  // one purchase per touch, however many routes bring it
};

}  // namespace parapet
