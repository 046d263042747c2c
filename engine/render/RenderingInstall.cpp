// The render part's component types, asset loaders and frame modules.
#include "engine/core/Engine.h"
#include "engine/data/EngineParts.h"

namespace parapet {

void InstallRendering(Engine& engine) {
    (void)engine;
}

}  // namespace parapet
