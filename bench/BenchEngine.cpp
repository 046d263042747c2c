/*
 * Builds the engine the benchmarks run on and hands its ownership to the caller.
 */
#include "bench/BenchEngine.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "game/GameComponents.h"

namespace parapet {

std::unique_ptr<Engine> StartShippedEngine(bool withGameComponents) {
    // Silenced before the engine is made, so its start is quiet too; callers turn the output on
    // again.
    Log::SetStderrEnabled(false);
    EngineConfig config;
    config.contentRoot = std::string(PARAPET_SOURCE_DIR) + "/content";
    auto engine = std::make_unique<Engine>(std::move(config));
    if (withGameComponents) RegisterGameComponents(engine->components());
    return engine;
}

}  // namespace parapet
