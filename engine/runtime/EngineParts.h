#pragma once

namespace parapet {

class Engine;

// Each part of the engine makes its component types, asset loaders and frame modules known to a
// new engine. Called once by the Engine constructor, in this order.
void InstallAudio(Engine& engine);
void InstallPhysics(Engine& engine);
void InstallRendering(Engine& engine);
void InstallParticles(Engine& engine);
void InstallAnimation(Engine& engine);
void InstallUi(Engine& engine);

inline void InstallEngineParts(Engine& engine) {
    InstallAudio(engine);
    InstallPhysics(engine);
    InstallRendering(engine);
    InstallParticles(engine);
    InstallAnimation(engine);
    InstallUi(engine);
}

}  // namespace parapet
