#pragma once

#include <cstdint>

namespace parapet {

// The game clock. Time is kept as whole ticks (3 000 000 per second, so 1/60 s, 1/30 s, 1/240 s
// and the 0.02 s fixed step are exact) and read as float seconds, so waits never drift.
class Time {
public:
    static constexpr int64_t kTicksPerSecond = 3'000'000;
    static constexpr int64_t kFixedStepTicks = kTicksPerSecond / 50;  // 0.02 s of game time

    static int64_t ToTicks(double seconds);
    static float ToSeconds(int64_t ticks) { return static_cast<float>(ticks) / kTicksPerSecond; }

    // Reads for game code (the current engine's clock).
    static float time();
    static float unscaledTime();
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static float fixedTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    static int frameCount();
    static bool inFixedTimeStep();
};

// The clock's state, owned by the engine.
struct Clock {
    int64_t timeTicks = 0;      // scaled game time
    int64_t unscaledTicks = 0;  // real (or fixed headless) time since start
    int64_t deltaTicks = 0;     // scaled length of this frame
    int64_t unscaledDeltaTicks = 0;
    int64_t fixedTimeTicks = 0;  // game time of the last fixed step
    int64_t fixedAccumulator = 0;
    int64_t maxDeltaTicks = Time::kTicksPerSecond / 3;  // a stall never runs more than this
    float timeScale = 1.0f;
    int frameCount = 0;
    uint64_t fixedSteps = 0;  // fixed steps run so far
    bool inFixedStep = false;

    // Starts a frame of the given real length; returns the number of fixed steps it owes.
    int BeginFrame(int64_t unscaledFrameTicks);
};

}  // namespace parapet
