// The component types of this folder, by the names scene data uses.
#include "engine/data/ComponentRegistry.h"
#include "game/GameComponents.h"
#include "game/localization/LocalizationManager.h"
#include "game/localization/LocalizedText.h"
#include "game/localization/OsselLocalizedText.h"

namespace parapet {

void RegisterLocalizationComponents(ComponentRegistry& registry) {
    registry.Register<LocalizationManager>("LocalizationManager");
    registry.Register<OsselLocalizedText>("OsselLocalizedText");
    registry.Register<LocalizedText>("LocalizedText");
}

}  // namespace parapet
