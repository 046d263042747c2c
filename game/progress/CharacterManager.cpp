/*
 * Carries a purchase from the clicked button to the touched spawn point. SpawnCharacter remembers
 * the button and shows the points; SpawnCharacterFromPoint takes that button back, hides the
 * points, makes the copy and reports it to the button, which does the charging. currentBtnPicked
 * is the only link between the two steps.
 */
#include "game/progress/CharacterManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Fields.h"
#include "engine/data/ObjectCloner.h"
#include "game/battle/GameManager.h"
#include "game/progress/BuyCharacterBtn.h"

namespace parapet {

void CharacterManager::Start() {
    Instance = this;
    TurnListSpawn(false);
}

void CharacterManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void CharacterManager::TurnListSpawn(bool enable) {
    for (const Ref<GameObject>& point : spawnPoints)
        if (GameObject* go = point.Get(); go && go->activeSelf() != enable) go->SetActive(enable);
}

void CharacterManager::SpawnCharacter(BuyCharacterBtn* button) {
    // A click on another button before a point is touched replaces the pick, so only the latest
    // one is placed.
    currentBtnPicked = button;
    TurnListSpawn(true);
}

void CharacterManager::SpawnCharacterFromPoint(Vector3 pos) {
    BuyCharacterBtn* button = currentBtnPicked.Get();
    // A second touch in the same frame (another listener, another point) finds nothing picked.
    if (!button) return;
    // Cleared before the tests below, so a failed placement also ends the pick and the player has
    // to click the button again.
    currentBtnPicked = nullptr;
    TurnListSpawn(false);
    // The experience may have been spent since the click: the price is tested again here.
    const GameManager* gm = GameManager::Instance;
    if (!gm || gm->currentExp < button->price) return;
    const GameObject* original = button->character.Get();
    if (!original) {
        Log::Error("CharacterManager: the button '", button->gameObject().name(),
                   "' has no character to place");
        return;
    }
    GameObject* copy = Instantiate(*original, pos, {0.0f, 0.0f, 0.0f});
    // The price is taken in AddCharacter, so a failed copy costs nothing.
    if (copy) button->AddCharacter(copy);
}

void CharacterManager::Reflect(Fields& f) {
    f("spawnPoints", spawnPoints);
    f("currentBtnPicked", currentBtnPicked);
}

}  // namespace parapet
