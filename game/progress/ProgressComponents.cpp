// The component types of this folder, by the names scene data uses.
#include "engine/data/ComponentRegistry.h"
#include "game/GameComponents.h"
#include "game/progress/AddAndUpgradePlayer.h"
#include "game/progress/BuyCharacterBtn.h"
#include "game/progress/Character.h"
#include "game/progress/CharacterManager.h"
#include "game/progress/CharacterSpawnPoint.h"
#include "game/progress/FPSDisplay.h"
#include "game/progress/GameMode.h"
#include "game/progress/GetTouchListener.h"
#include "game/progress/UpgradedCharacterParameter.h"

namespace parapet {

void RegisterProgressComponents(ComponentRegistry& registry) {
    registry.Register<GameMode>("GameMode");
    registry.Register<FPSDisplay>("FPSDisplay");
    registry.Register<UpgradedCharacterParameter>("UpgradedCharacterParameter");
    registry.Register<GetTouchListener>("GetTouchListener");
    registry.Register<AddAndUpgradePlayer>("AddAndUpgradePlayer");
    registry.Register<BuyCharacterBtn>("BuyCharacterBtn");
    registry.Register<CharacterManager>("CharacterManager");
    registry.Register<CharacterSpawnPoint>("CharacterSpawnPoint");
    registry.Register<Character>("Character");
}

}  // namespace parapet
