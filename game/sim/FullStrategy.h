#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "game/sim/GreedyStrategy.h"

namespace parapet {

class AffectZone;
class AffectZoneButton;
class BoostItemUI;
class Button;
class BuyCharacterBtn;

// Everything a busy player does: the greedy slot purchases first; then poison and frost archers
// placed from their buttons on the wall's spawn points whenever the experience allows; each area
// power, in turn, fired at the zone holding most enemies once a group nears the wall; and the arrow
// boosts started from their panel when a wave is near the wall.
class FullStrategy final : public GreedyStrategy {
public:
    std::string_view Name() const override { return "full"; }

    // Enemies on the road inside this distance of the wall's front count as near it.
    static constexpr float kNearWall = 8.0f;
    // A power is fired at a zone with at least this many enemies in it (one, in the zone at the
    // wall).
    static constexpr int kPowerCrowd = 2;
    // A boost starts once this many enemies are near the wall.
    static constexpr int kBoostCrowd = 3;

protected:
    void Decide() override;

private:
    bool PlaceOnSpawnPoint();
    bool PickZone();
    bool StartBoost();
    bool FirePower();
    bool BuyCharacter();

    // The zone holding most enemies, and how many; the zone nearest the wall wins ties.
    AffectZone* DensestZone(int& count, bool& atWall);
    void FindParts();

    bool searched = false;
    std::vector<Ref<BuyCharacterBtn>> characterButtons;
    std::vector<Ref<AffectZoneButton>> powerButtons;
    Ref<Button> boostToggle;
    int nextSpawnPoint = 0;
    size_t nextPower = 0;
    int panelOpenedFrame = -1;
    bool poisonNext = true;  // the poison and frost arrows take turns
};

}  // namespace parapet
