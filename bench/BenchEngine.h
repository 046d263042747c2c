#pragma once

#include <memory>

namespace parapet {

class Engine;

// A quiet headless engine over the shipped content, as the benchmarks build their worlds on;
// with the game's components registered when the world is made of the game's prefabs.
std::unique_ptr<Engine> StartShippedEngine(bool withGameComponents);

}  // namespace parapet
