/*
 * Works out once, in Start, how a level button looks and whether it can be pressed, from the
 * catalogue's size, the highest level passed and the stars saved. The button of the next level to
 * play also turns the map to its world. A press records the level in GlobalValue and leaves the
 * loading to MainMenuHomeScene.
 */
#include "game/ui/frontend/Level.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/data/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/battle/GameLevelSetup.h"
#include "game/progress/GlobalValue.h"
#include "game/ui/battle/ShowObject.h"
#include "game/ui/frontend/MainMenuHomeScene.h"
#include "game/ui/frontend/MapControllerUI.h"

namespace parapet {

void Level::Start() {
    // 1. A level the catalogue does not hold yet stays locked and says so, rather than leaving
    // a hole in its world's page.
    ShowObject(imgSoon, false);
    // In a catalogue of 10 levels, level 10 goes on and level 11 stops here. With no catalogue at
    // all the test is skipped and progress alone decides.
    if (GameLevelSetup::Instance && GameLevelSetup::Instance->getTotalLevels() < level) {
        if (Text* t = numberTxt.Get()) t->text = std::to_string(level);
        for (const Ref<GameObject>* o : {&star1, &star2, &star3, &imgOpen, &imgPass, &starGroup})
            ShowObject(*o, false);
        ShowObject(imgLock, true);
        ShowObject(imgSoon, true);
        SetInteractable(false);
        return;
    }
    // 2.
    if (Text* t = numberTxt.Get()) t->text = std::to_string(level);
    // 3.
    const int levelPass = GlobalValue::LevelPass();
    // With 4 levels passed, 1 to 5 are open and 6 is locked unless isUnlock is set.
    const bool open = isUnlock || levelPass + 1 >= level;
    // 4.
    const int s = GlobalValue::LevelStar(level);
    // A saved count of 2 lights star1 and star2; a locked level shows none, whatever is saved.
    ShowObject(star1, s > 0 && open);
    ShowObject(star2, s > 1 && open);
    ShowObject(star3, s > 2 && open);
    // 5.
    ShowObject(imgLock, false);
    // All the state images are put away first, so the branches below need only show their own.
    ShowObject(imgOpen, false);
    ShowObject(imgPass, false);
    ShowObject(starGroup, false);
    // 6.
    if (open) {
        // Just one level number can match, so buttons of other levels do not compete to turn the
        // map.
        if (levelPass + 1 == level) {
            ShowObject(imgOpen, true);
            MapControllerUI* map = gameObject().scene()
                                       ? gameObject().scene()->FindObjectOfType<MapControllerUI>()
                                       : nullptr;
            if (map)
                map->SetCurrentWorld(world);
            else
                Log::Warning("Level ", level,
                             ": no MapControllerUI in the scene to turn to its world");
        } else {
            ShowObject(imgPass, true);
            ShowObject(starGroup, true);
        }
    } else {
        ShowObject(imgLock, true);
    }
    // 7.
    SetInteractable(open);
}

void Level::SetInteractable(bool value) {
    if (Button* b = GetComponent<Button>()) b->interactable = value;
}

void Level::Play() {
    // Set before the load begins, as the battle reads its level number from here. Without a home
    // scene the number is still stored, but nothing is loaded.
    GlobalValue::levelPlaying = level;
    SoundManager::Click();
    if (MainMenuHomeScene::Instance) MainMenuHomeScene::Instance->LoadScene();
}

void Level::Play(std::string _levelSceneName) {
    SoundManager::Click();
    GlobalValue::levelPlaying = level;
    if (MainMenuHomeScene::Instance)
        MainMenuHomeScene::Instance->LoadScene(std::move(_levelSceneName));
}

void Level::Reflect(Fields& f) {
    f("world", world);
    f("level", level);
    f("isUnlock", isUnlock);
    f("numberTxt", numberTxt);
    f("imgLock", imgLock);
    f("imgOpen", imgOpen);
    f("imgPass", imgPass);
    f("starGroup", starGroup);
    f("star1", star1);
    f("star2", star2);
    f("star3", star3);
    f("imgSoon", imgSoon);
}

void Level::Operations(OperationTable& ops) {
    // One name serves both overloads: a text argument is taken as the scene to load, and without
    // one the home scene's default is used.
    ops.AddWithArg("Play", [this](const OpArg& arg) {
        if (arg.present && !arg.text.empty())
            Play(arg.text);
        else
            Play();
    });
}

}  // namespace parapet
