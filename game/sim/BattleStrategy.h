#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"

namespace parapet {

class AddAndUpgradePlayer;
class GameObject;
class Helper_Swipe;
class TheFortrest;

// A scripted player for the balance simulator. Before each frame it looks at the battle as a
// player sees it (icons, buttons, enemies on the road) and taps at most once, through the same
// input a finger gives; taps come no faster than a quick player's (one every 0.1 s).
class BattleStrategy {
public:
    virtual ~BattleStrategy() = default;

    // "idle", "greedy" or "full"; nullptr for any other name.
    static std::unique_ptr<BattleStrategy> Make(std::string_view name);
    static constexpr std::string_view kNames[] = {"idle", "greedy", "full"};

    virtual std::string_view Name() const = 0;
    // Called before every frame of the battle.
    void BeforeFrame();

protected:
    static constexpr int kFramesBetweenTaps = 6;

    // Decides and taps when a tap may be made and the battle is being played.
    virtual void Decide() = 0;

    // `what` names the tap in the log.
    void TapWorld(Vector2 worldPoint, const char* what);
    void TapElement(const GameObject& element, const char* what);
    bool Tapped() const { return framesUntilTap > 0; }

    // The battle's parts, found once.
    AddAndUpgradePlayer* Slot();
    TheFortrest* Wall();
    // The x of the wall's front, where enemies stop to attack it.
    float WallFrontX();
    // The x positions of the living enemies on the field, refreshed each decision.
    const std::vector<float>& EnemiesX();

    // The swipe hint in the way: its "got it" button is tapped, as a player would.
    bool DismissHint();
    // Buys the slot's next archer whenever its add or upgrade icon shows.
    bool BuySlot();

private:
    int framesUntilTap = 0;
    Ref<AddAndUpgradePlayer> slot;
    Ref<TheFortrest> wall;
    Ref<Helper_Swipe> hint;
    bool searched = false;
    std::vector<float> enemiesX;
    int enemiesFrame = -1;
    void FindParts();
};

}  // namespace parapet
