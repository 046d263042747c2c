/*
 * Builds an engine with a fixed seed and a silent audio backend for each test, and takes it down
 * before the log returns to stderr.
 */
#include "tests/support/EngineFixture.h"

#include <cmath>

#include "game/GameComponents.h"

namespace parapet::test {

std::string EngineFixture::ContentRoot() {
    return std::string(PARAPET_SOURCE_DIR) + "/content";
}

EngineFixture::EngineFixture(Options options) {
    Log::SetStderrEnabled(false);
    EngineConfig config;
    config.contentRoot = options.contentRoot.empty() ? ContentRoot() : options.contentRoot;
    config.seed = 12345;
    config.developer = options.developer;
    auto audioBackend = std::make_unique<NullAudioBackend>();
    // Taken before the move: the engine's config gets ownership, while this plain pointer lets
    // tests count sounds.
    nullAudio = audioBackend.get();
    config.audio = std::move(audioBackend);
    eng = std::make_unique<Engine>(std::move(config));
    RegisterGameComponents(eng->components());
}

EngineFixture::~EngineFixture() {
    eng.reset();
    Log::SetStderrEnabled(true);
}

bool EngineFixture::LoadScene(std::string_view json, std::string_view name) {
    return eng->scenes().LoadFromText(name, json);
}

void EngineFixture::StepSeconds(double seconds) {
    // Rounds to the nearest whole frame: 4.5 s is 270 frames, and 0.01 s (0.6 of a frame) is 1.
    Step(static_cast<int>(std::lround(seconds * 60.0)));
}

}  // namespace parapet::test
