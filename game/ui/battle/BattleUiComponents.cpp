// The component types of this folder, by the names scene data uses.
#include "engine/data/ComponentRegistry.h"
#include "game/GameComponents.h"
#include "game/ui/battle/BattleLayout.h"
#include "game/ui/battle/EnemiesLeftCounter.h"
#include "game/ui/battle/FloatingText.h"
#include "game/ui/battle/FloatingTextManager.h"
#include "game/ui/battle/FloatingTextMotion.h"
#include "game/ui/battle/Helper_Swipe.h"
#include "game/ui/battle/IncreaseGameSpeed.h"
#include "game/ui/battle/LevelNumberLabel.h"
#include "game/ui/battle/MenuManager.h"
#include "game/ui/battle/Menu_Victory.h"
#include "game/ui/battle/NextWavePreview.h"
#include "game/ui/battle/PopIn.h"
#include "game/ui/battle/QualityButton.h"
#include "game/ui/battle/Tutorial.h"
#include "game/ui/battle/UI_UI.h"

namespace parapet {

// The string, not the C++ class name, is the key that scene data refers to: a class may be renamed
// while its string stays, but a changed string no longer matches the scenes that use the old one.
// Register is instantiated with each class itself, so a new component of this folder needs its
// header included above as well as a line here. The strings have to differ from one another, since
// each one stands for a single type.
void RegisterBattleUiComponents(ComponentRegistry& registry) {
    registry.Register<UI_UI>("UI_UI");
    registry.Register<IncreaseGameSpeed>("IncreaseGameSpeed");
    registry.Register<MenuManager>("MenuManager");
    registry.Register<Menu_Victory>("Menu_Victory");
    registry.Register<FloatingTextManager>("FloatingTextManager");
    registry.Register<FloatingText>("FloatingText");
    registry.Register<FloatingTextMotion>("FloatingTextMotion");
    registry.Register<PopIn>("PopIn");
    registry.Register<LevelNumberLabel>("LevelNumberLabel");
    registry.Register<BattleLayout>("BattleLayout");
    registry.Register<Tutorial>("Tutorial");
    registry.Register<Helper_Swipe>("Helper_Swipe");
    registry.Register<QualityButton>("QualityButton");
    registry.Register<NextWavePreview>("NextWavePreview");
    registry.Register<EnemiesLeftCounter>("EnemiesLeftCounter");
}

}  // namespace parapet
