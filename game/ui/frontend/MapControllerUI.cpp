#include "game/ui/frontend/MapControllerUI.h"

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/data/Fields.h"
#include "engine/routine/Routine.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/progress/GlobalValue.h"
#include "game/ui/battle/ShowObject.h"
#include "game/ui/frontend/BlackScreenUI.h"
#include "game/ui/frontend/MainMenuHomeScene.h"

namespace parapet {

void MapControllerUI::Awake() {
    ShowObject(unlockAllButton, Engine::Current().developer());
}

void MapControllerUI::Start() {
    SetWorldNumber();
}

void MapControllerUI::OnEnable() {
    SoundManager::PlayMusic(music);
    Log::Warning("ON ENALBE");
}

void MapControllerUI::OnDisable() {
    // Leaving the home screen (for a battle): the next scene starts its own music.
    if (gameObject().DestroyQueued()) return;
    if (SoundManager::Instance) SoundManager::PlayMusic(SoundManager::Instance->musicsGame);
}

int MapControllerUI::LastPage() const {
    return howManyBlocks > 1 ? howManyBlocks - 1 : 0;
}

float MapControllerUI::LeftmostX() const {
    return -step * static_cast<float>(LastPage());
}

void MapControllerUI::SetWorldNumber() {
    if (Text* t = worldTxt.Get())
        t->text = std::to_string(currentPos + 1) + "/" + std::to_string(howManyBlocks);
}

void MapControllerUI::SetMapPosition() {
    if (RectTransform* strip = BlockLevel.Get()) {
        Vector2 p = strip->anchoredPosition();
        p.x = newPosX;
        strip->SetAnchoredPosition(p);
    }
}

void MapControllerUI::SetCurrentWorld(int world) {
    // The page index is held to the pages that exist, like the strip: a world past the last
    // page shows the last page and reads "3/3", not "5/3".
    currentPos = Mathf::Clamp(currentPos + world - 1, 0, LastPage());
    newPosX = Mathf::Clamp(newPosX - step * static_cast<float>(world - 1), LeftmostX(), 0.0f);
    SetMapPosition();
    SetWorldNumber();
}

void MapControllerUI::Next() {
    if (!allowPressButton) return;
    // 1. Taken before the routine runs, so a second press in the same frame is ignored too.
    allowPressButton = false;
    StartCoroutine(TurnPage(+1));
}

void MapControllerUI::Pre() {
    if (!allowPressButton) return;
    allowPressButton = false;
    StartCoroutine(TurnPage(-1));
}

Routine MapControllerUI::TurnPage(int direction) {
    // 1.
    SoundManager::Click();
    // 2. Already on the last page (Next) or the first (Pre).
    if (newPosX == (direction > 0 ? LeftmostX() : 0.0f)) {
        allowPressButton = true;
        co_return;
    }
    // 3.
    currentPos += direction;
    newPosX = Mathf::Clamp(newPosX - step * static_cast<float>(direction), LeftmostX(), 0.0f);
    // 4.
    if (BlackScreenUI::instance) BlackScreenUI::instance->Show(0.15f);
    co_await WaitForSeconds(0.15f);
    // 5.
    SetMapPosition();
    if (BlackScreenUI::instance) BlackScreenUI::instance->Hide(0.15f);
    SetWorldNumber();
    allowPressButton = true;
}

void MapControllerUI::UnlockAllLevels() {
    // It changes the saved game at one touch, so only a developer has it.
    if (!Engine::Current().developer()) {
        Log::Warning("MapControllerUI: unlocking every level needs the developer option (--dev)");
        return;
    }
    GlobalValue::LevelPass(GlobalValue::LevelPass() + 1000);
    SceneManager::LoadScene(SceneManager::GetActiveScene().buildIndex());
    SoundManager::Click();
}

void MapControllerUI::Close() {
    // The map is a panel of the home screen, which opens and closes it.
    if (MainMenuHomeScene::Instance) MainMenuHomeScene::Instance->OpenMap(false);
}

void MapControllerUI::Reflect(Fields& f) {
    f("BlockLevel", BlockLevel);
    f("howManyBlocks", howManyBlocks);
    f("step", step);
    f("newPosX", newPosX);
    f("worldTxt", worldTxt);
    f("currentPos", currentPos);
    f("music", music);
    f("allowPressButton", allowPressButton);
    f("unlockAllButton", unlockAllButton);
}

void MapControllerUI::Operations(OperationTable& ops) {
    ops.Add("Next", [this] { Next(); });
    ops.Add("Pre", [this] { Pre(); });
    ops.AddWithArg("SetCurrentWorld",
                   [this](const OpArg& arg) { SetCurrentWorld(static_cast<int>(arg.number)); });
    ops.Add("UnlockAllLevels", [this] { UnlockAllLevels(); });
    ops.Add("Close", [this] { Close(); });
}

}  // namespace parapet
