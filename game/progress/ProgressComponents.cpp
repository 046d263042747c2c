// The component types of this folder, by the names scene data uses.
#include "engine/data/ComponentRegistry.h"
#include "game/GameComponents.h"
#include "game/progress/AddAndUpgradePlayer.h"
#include "game/progress/ArcherInformation.h"
#include "game/progress/BuyCharacterBtn.h"
#include "game/progress/Character.h"
#include "game/progress/CharacterManager.h"
#include "game/progress/CharacterSpawnPoint.h"
#include "game/progress/FPSDisplay.h"
#include "game/progress/GameMode.h"
#include "game/progress/GetTouchListener.h"
#include "game/progress/NotEnoughCoins.h"
#include "game/progress/ShopCharacterUpgrade.h"
#include "game/progress/ShopCoins.h"
#include "game/progress/ShopItemReward.h"
#include "game/progress/ShopItemUpgrade.h"
#include "game/progress/ShopManager.h"
#include "game/progress/ShopMenuPopupUI.h"
#include "game/progress/UpgradedCharacterParameter.h"

namespace parapet {

// Ties each type to the string that stands for it in scene data. The string is separate from the
// C++ name: a class can be renamed freely, but a changed string no longer matches scenes that use
// the old one. A new component needs its header above and a line here, since the template needs
// the complete type. GlobalValue and IGetTouchEvent have no line because they are not components.
void RegisterProgressComponents(ComponentRegistry& registry) {
    registry.Register<GameMode>("GameMode");
    registry.Register<FPSDisplay>("FPSDisplay");
    registry.Register<UpgradedCharacterParameter>("UpgradedCharacterParameter");
    registry.Register<GetTouchListener>("GetTouchListener");
    registry.Register<AddAndUpgradePlayer>("AddAndUpgradePlayer");
    registry.Register<BuyCharacterBtn>("BuyCharacterBtn");
    registry.Register<CharacterManager>("CharacterManager");
    registry.Register<CharacterSpawnPoint>("CharacterSpawnPoint");
    // The base can be registered by itself because it gives its operations empty bodies; such an
    // object simply ignores hits and battle events.
    registry.Register<Character>("Character");
    registry.Register<ShopCharacterUpgrade>("ShopCharacterUpgrade");
    registry.Register<ShopItemUpgrade>("ShopItemUpgrade");
    registry.Register<ShopItemReward>("ShopItemReward");
    registry.Register<ShopManager>("ShopManager");
    registry.Register<ShopMenuPopupUI>("ShopMenuPopupUI");
    registry.Register<ShopCoins>("ShopCoins");
    registry.Register<NotEnoughCoins>("NotEnoughCoins");
    registry.Register<ArcherInformation>("ArcherInformation");
}

}  // namespace parapet
