// The particle part's component types.
#include "engine/data/ComponentRegistry.h"
#include "engine/data/EngineParts.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/runtime/Engine.h"

namespace parapet {

void InstallParticles(Engine& engine) {
    engine.components().Register<ParticleSystem>("ParticleSystem");
}

}  // namespace parapet
