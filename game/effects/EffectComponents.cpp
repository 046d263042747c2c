// The component types of this folder, by the names scene data uses.
#include "engine/data/ComponentRegistry.h"
#include "game/GameComponents.h"
#include "game/effects/AffectZone.h"
#include "game/effects/AffectZoneButton.h"
#include "game/effects/AffectZoneManager.h"
#include "game/effects/AnimDisableAuto.h"
#include "game/effects/AutoDestroy.h"
#include "game/effects/AutoDisableParticleSystemHelper.h"
#include "game/effects/BoostItemUI.h"
#include "game/effects/EffectSound.h"
#include "game/effects/SpawnItemHelper.h"
#include "game/effects/SpawnSystemHelper.h"

namespace parapet {

// Ties each C++ type to the string that scene data stores for it. The string is independent of the
// type name, so renaming a class must leave its string as it is, or saved scenes that use the old
// name no longer match. A new component type in this folder needs its include above and its own
// line here before scene data can name it.
void RegisterEffectComponents(ComponentRegistry& registry) {
    registry.Register<SpawnSystemHelper>("SpawnSystemHelper");
    registry.Register<AutoDestroy>("AutoDestroy");
    registry.Register<AutoDisableParticleSystemHelper>("AutoDisableParticleSystemHelper");
    registry.Register<AnimDisableAuto>("AnimDisableAuto");
    registry.Register<SpawnItemHelper>("SpawnItemHelper");
    registry.Register<EffectSound>("EffectSound");
    registry.Register<AffectZone>("AffectZone");
    registry.Register<AffectZoneManager>("AffectZoneManager");
    registry.Register<AffectZoneButton>("AffectZoneButton");
    registry.Register<BoostItemUI>("BoostItemUI");
}

}  // namespace parapet
