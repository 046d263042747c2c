/*
 * Both resets click, then hand the confirmation dialog a question and a callback, and the saved
 * game changes only inside that callback. The level reset writes two progress values, while the
 * full reset deletes every stored preference and reloads the active scene.
 */
#include "game/ui/frontend/ResetData.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/data/Fields.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/audio/SoundManager.h"
#include "game/progress/GlobalValue.h"
#include "game/ui/frontend/MenuConfirmDialog.h"

namespace parapet {

void ResetData::Start() {
    soundManager = SceneManager::GetActiveScene().FindObjectOfType<SoundManager>();
}

void ResetData::PlayClick() {
    if (SoundManager* sm = soundManager.Get()) SoundManager::PlaySfx(sm->soundClick);
}

// Logs an error and returns null when no dialog is set; both callers then stop after the click.
MenuConfirmDialog* ResetData::Dialog() {
    MenuConfirmDialog* dialog = confirmDialog.Get();
    if (!dialog) Log::Error("ResetData: no confirmation dialog is set, so nothing is reset");
    return dialog;
}

void ResetData::Reset() {
    PlayClick();
    if (MenuConfirmDialog* dialog = Dialog())
        dialog->Ask("ConfirmResetLevels", [] {
            // Coins, stars, items and upgrades stay as they were.
            GlobalValue::isNewGame(false);
            GlobalValue::LevelPass(0);
        });
}

void ResetData::ResetGame() {
    PlayClick();
    if (MenuConfirmDialog* dialog = Dialog())
        dialog->Ask("ConfirmResetGame", [] {
            // Deleted before the load is requested, so the reloaded scene starts from the erased
            // values.
            PlayerPrefs::DeleteAll();
            SceneManager::LoadSceneAsync(SceneManager::GetActiveScene().name());
        });
}

void ResetData::Reflect(Fields& f) {
    f("confirmDialog", confirmDialog);
}

void ResetData::Operations(OperationTable& ops) {
    ops.Add("Reset", [this] { Reset(); });
    ops.Add("ResetGame", [this] { ResetGame(); });
}

}  // namespace parapet
