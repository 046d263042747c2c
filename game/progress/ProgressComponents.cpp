// The component types of this folder, by the names scene data uses.
#include "engine/data/ComponentRegistry.h"
#include "game/GameComponents.h"
#include "game/progress/FPSDisplay.h"
#include "game/progress/GameMode.h"
#include "game/progress/UpgradedCharacterParameter.h"

namespace parapet {

void RegisterProgressComponents(ComponentRegistry& registry) {
    registry.Register<GameMode>("GameMode");
    registry.Register<FPSDisplay>("FPSDisplay");
    registry.Register<UpgradedCharacterParameter>("UpgradedCharacterParameter");
}

}  // namespace parapet
