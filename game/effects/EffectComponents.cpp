// The component types of this folder, by the names scene data uses.
#include "engine/data/ComponentRegistry.h"
#include "game/GameComponents.h"
#include "game/effects/AnimDisableAuto.h"
#include "game/effects/AutoDestroy.h"
#include "game/effects/AutoDisableParticleSystemHelper.h"
#include "game/effects/EffectSound.h"
#include "game/effects/SpawnItemHelper.h"
#include "game/effects/SpawnSystemHelper.h"

namespace parapet {

void RegisterEffectComponents(ComponentRegistry& registry) {
    registry.Register<SpawnSystemHelper>("SpawnSystemHelper");
    registry.Register<AutoDestroy>("AutoDestroy");
    registry.Register<AutoDisableParticleSystemHelper>("AutoDisableParticleSystemHelper");
    registry.Register<AnimDisableAuto>("AnimDisableAuto");
    registry.Register<SpawnItemHelper>("SpawnItemHelper");
    registry.Register<EffectSound>("EffectSound");
}

}  // namespace parapet
