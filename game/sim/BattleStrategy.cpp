/*
 * Holds what the scripted players share: choosing one by name, pacing the taps, and finding the
 * wall, the archer slot, the swipe hint and the enemies. BeforeFrame waits out the pause after a
 * tap and then calls the strategy's Decide, which acts through TapWorld and TapElement. A tap that
 * lands starts the pause, and Tapped reads that same counter, so within one decision it tells
 * whether a tap has just been made. The scene must be loaded before the first lookup, because the
 * search runs once.
 */
#include "game/sim/BattleStrategy.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/Button.h"
#include "game/battle/GameManager.h"
#include "game/battle/LevelEnemyManager.h"
#include "game/battle/TheFortrest.h"
#include "game/enemies/Enemy.h"
#include "game/progress/AddAndUpgradePlayer.h"
#include "game/sim/FullStrategy.h"
#include "game/sim/GreedyStrategy.h"
#include "game/sim/IdleStrategy.h"
#include "game/sim/TouchInput.h"
#include "game/ui/battle/Helper_Swipe.h"

namespace parapet {

std::unique_ptr<BattleStrategy> BattleStrategy::Make(std::string_view name) {
    if (name == "idle") return std::make_unique<IdleStrategy>();
    if (name == "greedy") return std::make_unique<GreedyStrategy>();
    if (name == "full") return std::make_unique<FullStrategy>();
    return nullptr;
}

// A tap sets the counter to 6 and each later call uses one up: after a tap before frame 10, frames
// 11 to 16 are waited out and the next decision comes before frame 17. The count also runs down
// while the game is paused.
void BattleStrategy::BeforeFrame() {
    if (framesUntilTap > 0) {
        --framesUntilTap;
        return;
    }
    const GameManager* gm = GameManager::Instance;
    if (!gm || gm->State != GameState::Playing || Time::timeScale() == 0.0f) return;
    Decide();
}

void BattleStrategy::TapWorld(Vector2 worldPoint, const char* what) {
    // A tap that is not taken leaves the counter at 0, so Tapped stays false and the strategy can
    // try something else in the same decision.
    if (!TouchInput::TapWorld(worldPoint)) return;
    framesUntilTap = kFramesBetweenTaps;
    Log::Info("Simulated tap at ", Time::time(), " s: ", what, " (world ", worldPoint.x, ", ",
              worldPoint.y, ")");
}

void BattleStrategy::TapElement(const GameObject& element, const char* what) {
    if (!TouchInput::TapElement(element)) return;
    framesUntilTap = kFramesBetweenTaps;
    Log::Info("Simulated tap at ", Time::time(), " s: ", what, " (", element.name(), ")");
}

void BattleStrategy::FindParts() {
    if (searched) return;
    // Set before the search, so a part that is missing is not looked for again on every decision.
    searched = true;
    const Scene& scene = SceneManager::GetActiveScene();
    slot = scene.FindObjectOfType<AddAndUpgradePlayer>();
    wall = scene.FindObjectOfType<TheFortrest>();
    hint = scene.FindObjectOfType<Helper_Swipe>();
}

AddAndUpgradePlayer* BattleStrategy::Slot() {
    FindParts();
    return slot.Get();
}

TheFortrest* BattleStrategy::Wall() {
    FindParts();
    return wall.Get();
}

float BattleStrategy::WallFrontX() {
    const TheFortrest* fortress = Wall();
    if (!fortress) return 0.0f;
    // The right edge of the wall's box is its front, as enemies come from larger x. Without a
    // collider the wall's own position stands in.
    if (const Collider2D* box = fortress->GetComponent<Collider2D>()) return box->bounds().max().x;
    return fortress->transform().position().x;
}

const std::vector<float>& BattleStrategy::EnemiesX() {
    // The list is built at most once per frame, however many callers ask. The reference points at
    // the member itself, so its contents change when a later frame refreshes it.
    if (enemiesFrame == Time::frameCount()) return enemiesX;
    enemiesFrame = Time::frameCount();
    enemiesX.clear();
    const LevelEnemyManager* spawner = LevelEnemyManager::Instance;
    if (!spawner) return enemiesX;
    for (const Ref<GameObject>& entry : spawner->spawnedEnemies()) {
        const GameObject* go = entry.Get();
        if (!go || !go->activeInHierarchy()) continue;
        const Enemy* enemy = go->GetComponent<Enemy>();
        // Dead enemies can still be active in the scene, so state and health are both checked. An
        // object without an Enemy component is counted.
        if (enemy && (enemy->enemyState == ENEMYSTATE::DEATH || enemy->currentHealth <= 0))
            continue;
        enemiesX.push_back(go->transform().position().x);
    }
    return enemiesX;
}

bool BattleStrategy::DismissHint() {
    FindParts();
    const Helper_Swipe* swipe = hint.Get();
    const GameObject* shown = swipe ? swipe->helperObj.Get() : nullptr;
    // False means that nothing was tapped, which lets the caller move on to its next choice.
    if (!shown || !shown->activeInHierarchy()) return false;
    std::vector<Button*> buttons;
    shown->GetComponentsInChildren(buttons);
    for (const Button* button : buttons) {
        if (!button->interactable) continue;
        TapElement(button->gameObject(), "the hint's button");
        return Tapped();
    }
    return false;
}

bool BattleStrategy::BuySlot() {
    const AddAndUpgradePlayer* archers = Slot();
    if (!archers) return false;
    const GameObject* add = archers->addIcon.Get();
    const GameObject* upgrade = archers->upgradeIcon.Get();
    const bool offered =
        (add && add->activeInHierarchy()) || (upgrade && upgrade->activeInHierarchy());
    if (!offered) return false;
    Vector3 at = archers->transform().position();
    // Aims at the middle of the collider, since the object's own position may lie outside the area
    // that takes the tap.
    if (const Collider2D* box = archers->GetComponent<Collider2D>()) at = box->bounds().center;
    TapWorld({at.x, at.y}, "the archer slot");
    return Tapped();
}

}  // namespace parapet
