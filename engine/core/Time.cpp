/*
 * Turns each frame's real length into scaled game time and a count of fixed steps, all in whole
 * ticks, and serves the current engine's clock to game code as float seconds.
 */
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

#include "engine/core/CoreServices.h"

namespace parapet {

int64_t Time::ToTicks(double seconds) {
    return std::llround(seconds * kTicksPerSecond);
}

static Clock& C() {
    return CoreServices::Current().clock();
}

float Time::time() {
    return ToSeconds(C().timeTicks);
}
float Time::unscaledTime() {
    return ToSeconds(C().unscaledTicks);
}
float Time::deltaTime() {
    // Inside a fixed step this reads 0.02 whatever the frame length, so the same movement code
    // works in both phases.
    const Clock& c = C();
    return c.inFixedStep ? ToSeconds(kFixedStepTicks) : ToSeconds(c.deltaTicks);
}
float Time::unscaledDeltaTime() {
    return ToSeconds(C().unscaledDeltaTicks);
}
float Time::fixedDeltaTime() {
    return ToSeconds(kFixedStepTicks);
}
float Time::fixedTime() {
    return ToSeconds(C().fixedTimeTicks);
}
float Time::timeScale() {
    return C().timeScale;
}
void Time::SetTimeScale(float scale) {
    // A negative scale becomes 0, which stops game time; it cannot run backwards.
    C().timeScale = std::max(0.0f, scale);
}
int Time::frameCount() {
    return C().frameCount;
}
bool Time::inFixedTimeStep() {
    return C().inFixedStep;
}

int Clock::BeginFrame(int64_t unscaledFrameTicks) {
    unscaledFrameTicks = std::clamp<int64_t>(unscaledFrameTicks, 0, maxDeltaTicks);
    ++frameCount;
    unscaledDeltaTicks = unscaledFrameTicks;
    unscaledTicks += unscaledFrameTicks;
    deltaTicks = std::llround(static_cast<double>(unscaledFrameTicks) * timeScale);
    timeTicks += deltaTicks;
    fixedAccumulator += deltaTicks;
    // Whole steps are paid out and the rest carries over: 150000 ticks owe 2 steps of 60000 and
    // leave 30000 for the next frame.
    int steps = static_cast<int>(fixedAccumulator / Time::kFixedStepTicks);
    fixedAccumulator -= static_cast<int64_t>(steps) * Time::kFixedStepTicks;
    return steps;
}

}  // namespace parapet
