/*
 * Implements seeding and the integer range draw of the random source, and forwards the static
 * calls to the generator owned by the current engine.
 */
#include "engine/core/Random.h"

#include "engine/core/CoreServices.h"

namespace parapet {

namespace {
uint32_t SplitMix(uint64_t& state) {
    uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
}
}  // namespace

void Random::Seed(uint32_t seed) {
    uint64_t state = seed;
    for (uint32_t& word : s) word = SplitMix(state);
}

int Random::NextRange(int min, int max) {
    if (max <= min) return min;
    // Widened to 64 bits because the distance can exceed an int: from -2147483648 to 2147483647 it
    // is 4294967295. For min -2 and max 3 the span is 5, so a draw of 7 gives -2 + 2 = 0.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(min + static_cast<int64_t>(NextUInt() % span));
}

float Random::Range(float min, float max) {
    return CoreServices::Current().random().NextRange(min, max);
}
int Random::Range(int min, int max) {
    return CoreServices::Current().random().NextRange(min, max);
}
float Random::value() {
    return CoreServices::Current().random().NextRange(0.0f, 1.0f);
}
void Random::InitState(uint32_t seed) {
    CoreServices::Current().random().Seed(seed);
}

}  // namespace parapet
