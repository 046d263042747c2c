// The component types of this folder, by the names scene data uses.
#include "engine/data/ComponentRegistry.h"
#include "game/GameComponents.h"
#include "game/ui/frontend/BlackScreenUI.h"
#include "game/ui/frontend/FlashScene.h"
#include "game/ui/frontend/Level.h"
#include "game/ui/frontend/MainMenuHomeScene.h"
#include "game/ui/frontend/MapControllerUI.h"
#include "game/ui/frontend/MenuConfirmDialog.h"
#include "game/ui/frontend/MenuKeptObjects.h"
#include "game/ui/frontend/ResetData.h"
#include "game/ui/frontend/ResumeBattle.h"
#include "game/ui/frontend/SettingsEffectIcon.h"
#include "game/ui/frontend/SettingsKeeper.h"
#include "game/ui/frontend/SettingsPanel.h"

namespace parapet {

// Each string is what ties scene data to a class. It matches the class name here, but the two are
// separate: a class can be renamed in C++ if its string stays, while a changed string no longer
// answers to scenes that use the old one. A new component of this folder needs its include above
// and a line here.
void RegisterFrontendComponents(ComponentRegistry& registry) {
    registry.Register<MainMenuHomeScene>("MainMenuHomeScene");
    registry.Register<FlashScene>("FlashScene");
    registry.Register<BlackScreenUI>("BlackScreenUI");
    // This is the component type, not the operation of the same name that MainMenuHomeScene adds.
    registry.Register<ResetData>("ResetData");
    registry.Register<MenuConfirmDialog>("MenuConfirmDialog");
    registry.Register<ResumeBattle>("ResumeBattle");
    registry.Register<MenuKeptObjects>("MenuKeptObjects");
    registry.Register<SettingsPanel>("SettingsPanel");
    registry.Register<SettingsKeeper>("SettingsKeeper");
    registry.Register<SettingsEffectIcon>("SettingsEffectIcon");
    registry.Register<MapControllerUI>("MapControllerUI");
    registry.Register<Level>("Level");
}

}  // namespace parapet
