// The particle part's component types.
#include "engine/data/ComponentRegistry.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/EngineParts.h"

namespace parapet {

void InstallParticles(Engine& engine) {
    engine.components().Register<ParticleSystem>("ParticleSystem");
}

}  // namespace parapet
