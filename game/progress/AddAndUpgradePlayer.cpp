/*
 * Runs a one-way purchase chain in which currentPlayer is the index of the unit shown and -1 means
 * none bought, so the next purchase is currentPlayer + 1. Start may set a beginning unit, then
 * polls CheckStatus to show or hide the icons. TouchEvent buys only while an icon is visible,
 * takes the price from the game manager's currentExp and calls SetPlayer to swap the archers.
 * Callers check the index before PriceOf is reached, since PriceOf does not.
 */
#include "game/progress/AddAndUpgradePlayer.h"

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Fields.h"
#include "game/archer/Player_Archer.h"
#include "game/audio/SoundManager.h"
#include "game/battle/GameManager.h"
#include "game/effects/SpawnSystemHelper.h"
#include "game/progress/UpgradedCharacterParameter.h"

namespace parapet {

namespace {
bool IsShown(const Ref<GameObject>& icon) {
    const GameObject* go = icon.Get();
    return go && go->activeInHierarchy();
}
void Show(const Ref<GameObject>& icon, bool visible) {
    if (GameObject* go = icon.Get(); go && go->activeSelf() != visible) go->SetActive(visible);
}
}  // namespace

void AddAndUpgradePlayer::Start() {
    if (Players.empty()) {
        Log::Error("No player in ", gameObject().name());
        SetEnabled(false);
        return;
    }
    for (size_t i = 0; i < Players.size(); ++i) {
        const Player_Archer* unit = Players[i].Get();
        if (!unit || !unit->upgradedCharacterID)
            Log::Error("AddAndUpgradePlayer on '", gameObject().name(), "': Players[", i,
                       "] has no upgradedCharacterID; it cannot be bought");
    }
    // beginPlayer is an index into Players, so 1 starts with the second unit, free of charge; 0
    // leaves currentPlayer as it was.
    if (beginPlayer >= 1) {
        currentPlayer = beginPlayer;
        SetPlayer();
    }
    InvokeRepeating("CheckStatus", 0.0f, 0.2f);
}

int AddAndUpgradePlayer::PriceOf(int i) const {
    const Player_Archer* unit = Players[static_cast<size_t>(i)].Get();
    const UpgradedCharacterParameter* record = unit ? unit->upgradedCharacterID.Get() : nullptr;
    // The highest int as price makes CanAfford fail for any lower balance.
    return record ? record->price : std::numeric_limits<int>::max();
}

bool AddAndUpgradePlayer::CanAfford(int i) const {
    const GameManager* gm = GameManager::Instance;
    return gm && gm->currentExp >= PriceOf(i);
}

void AddAndUpgradePlayer::CheckStatus() {
    const int count = static_cast<int>(Players.size());
    Show(addIcon, currentPlayer == -1 && count > 0 && CanAfford(0));
    // With three units and currentPlayer 2, 3 < 3 fails and the icon stays hidden at the end of
    // the chain.
    Show(upgradeIcon,
         currentPlayer >= 0 && currentPlayer + 1 < count && CanAfford(currentPlayer + 1));
}

void AddAndUpgradePlayer::TouchEvent() {
    // 1. The icons reflect the last poll; the price is tested again here, so an icon left
    // over from a richer moment never buys on credit.
    GameManager* gm = GameManager::Instance;
    if (!gm || gm->State != GameState::Playing) return;
    if (currentPlayer + 1 >= static_cast<int>(Players.size())) return;
    if (!IsShown(addIcon) && !IsShown(upgradeIcon)) return;
    // A second call in the frame of a purchase is dropped; a refused touch does not set the frame.
    if (lastTouchFrame == Time::frameCount()) return;
    if (!CanAfford(currentPlayer + 1)) {
        CheckStatus();
        return;
    }
    lastTouchFrame = Time::frameCount();
    // 2.
    currentPlayer += 1;
    // The index has already moved, so this charges for the new unit: going from -1 to 0 costs the
    // price of Players[0].
    gm->currentExp -= PriceOf(currentPlayer);
    // 3.
    SetPlayer();
    // 4.
    if (SoundManager* sound = SoundManager::Instance)
        SoundManager::PlaySfx(currentPlayer == 0 ? sound->soundAddArcher
                                                 : sound->soundUpgradeArcher);
    // The icons follow the purchase at once rather than at the next poll.
    CheckStatus();
}

void AddAndUpgradePlayer::SetPlayer() {
    if (currentPlayer < 0 || currentPlayer >= static_cast<int>(Players.size())) return;
    // Hiding the whole chain first keeps at most one unit shown, whichever was shown before.
    for (const Ref<Player_Archer>& unit : Players)
        if (Player_Archer* p = unit.Get()) p->gameObject().SetActive(false);
    if (Player_Archer* shown = Players[static_cast<size_t>(currentPlayer)].Get())
        shown->gameObject().SetActive(true);
    if (upgradeFX) {
        if (GameObject* fx = SpawnSystemHelper::GetNextObject(upgradeFX.Get(), true))
            fx->transform().SetPosition(transform().position());
    }
}

void AddAndUpgradePlayer::Reflect(Fields& f) {
    f("beginPlayer", beginPlayer);
    f("addIcon", addIcon);
    f("upgradeIcon", upgradeIcon);
    f("upgradeFX", upgradeFX);
    f("Players", Players);
    f("currentPlayer", currentPlayer);
}

void AddAndUpgradePlayer::Operations(OperationTable& ops) {
    // Start passes this same name to InvokeRepeating; the two strings must stay equal.
    ops.Add("CheckStatus", [this] { CheckStatus(); });
    ops.Add("SetPlayer", [this] { SetPlayer(); });
    ops.Add("TouchEvent", [this] { TouchEvent(); });
}

}  // namespace parapet
