/*
 * Reveals the victory panel step by step: up to three stars according to the fortress's remaining
 * health, then the buttons. Awake hides everything, and Start launches RevealStars, which keeps
 * GameManager's levelStarGot level with the stars shown and hands the result to GlobalValue before
 * any button appears.
 */
#include "game/ui/battle/Menu_Victory.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/data/Fields.h"
#include "engine/routine/Routine.h"
#include "game/audio/SoundManager.h"
#include "game/battle/GameLevelSetup.h"
#include "game/battle/GameManager.h"
#include "game/battle/TheFortrest.h"
#include "game/progress/GlobalValue.h"
#include "game/ui/battle/ShowObject.h"

namespace parapet {

namespace {
// Takes a pointer to a SoundManager member, so callers can name a clip without checking for an
// instance themselves.
void Play(Clip SoundManager::*clip) {
    if (SoundManager::Instance) SoundManager::PlaySfx(SoundManager::Instance->*clip);
}
}  // namespace

void Menu_Victory::Awake() {
    for (Ref<GameObject>* g : {&Menu, &Restart, &Next, &Star1, &Star2, &Star3})
        ShowObject(*g, false);
}

void Menu_Victory::Start() {
    StartCoroutine(RevealStars());
}

Routine Menu_Victory::RevealStars() {
    Play(&SoundManager::soundVictoryPanel);
    for (Ref<GameObject>* g : {&Star1, &Star2, &Star3}) ShowObject(*g, false);
    std::vector<TheFortrest*> fortresses;
    SceneManager::GetActiveScene().FindObjectsOfType(fortresses);
    for (TheFortrest* fortress : fortresses) {
        // The thresholds build on one another and are strict: a ratio of 0.6 passes the first two
        // and gives two stars after 1.2 s, while exactly 0.5 gives one.
        const float ratio = fortress->currentHealth / fortress->maxHealth;
        if (ratio > 0.0f) {
            co_await WaitForSeconds(0.6f);
            ShowObject(Star1, true);
            Play(&SoundManager::soundStar1);
            if (GameManager::Instance) GameManager::Instance->levelStarGot = 1;
        }
        if (ratio > 0.5f) {
            co_await WaitForSeconds(0.6f);
            ShowObject(Star2, true);
            Play(&SoundManager::soundStar2);
            if (GameManager::Instance) GameManager::Instance->levelStarGot = 2;
        }
        if (ratio > 0.8f) {
            co_await WaitForSeconds(0.6f);
            ShowObject(Star3, true);
            Play(&SoundManager::soundStar3);
            if (GameManager::Instance) GameManager::Instance->levelStarGot = 3;
        }
    }
    // Recorded before the buttons are shown, so the player cannot use them to leave before the
    // stars are passed on.
    if (GameManager::Instance)
        GlobalValue::LevelStar(GlobalValue::levelPlaying, GameManager::Instance->levelStarGot);
    co_await WaitForSeconds(0.5f);
    ShowObject(Menu, true);
    ShowObject(Restart, true);
    // Next stays hidden on the final level, and also when no GameLevelSetup exists to tell.
    ShowObject(Next, GameLevelSetup::Instance && !GameLevelSetup::Instance->isFinalLevel());
}

void Menu_Victory::Reflect(Fields& f) {
    f("Menu", Menu);
    f("Restart", Restart);
    f("Next", Next);
    f("Star1", Star1);
    f("Star2", Star2);
    f("Star3", Star3);
}

}  // namespace parapet
