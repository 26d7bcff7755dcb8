#include "engine/core/RandomSource.h"

#include <chrono>

namespace engine {

void RandomSource::Seed(uint64_t seed) {
    _seed = seed;
    _state = seed;
}

// SplitMix64: a tiny generator with good statistics, fine for gameplay (never for keys).
uint32_t RandomSource::NextBits() {
    uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<uint32_t>(z >> 32);
}

float RandomSource::Value() {
    // 24 bits fill a float's mantissa exactly, so both 0 and 1 can come out.
    return static_cast<float>(NextBits() >> 8) / static_cast<float>((1u << 24) - 1);
}

float RandomSource::Range(float min, float max) {
    if (!(max > min)) return min;
    float v = min + (max - min) * Value();
    return v > max ? max : v;
}

int RandomSource::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    return static_cast<int>(min + static_cast<int64_t>((static_cast<uint64_t>(NextBits()) * span) >> 32));
}

uint64_t RandomSource::ClockSeed() {
    return static_cast<uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
}

}  // namespace engine
