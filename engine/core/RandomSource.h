#pragma once
#include <cstdint>

namespace engine {

// The world's one source of game randomness (a goal's new place, a shuffle). The same seed gives
// the same numbers on every machine: the generator and the mapping to ranges are our own, not
// the standard library's implementation-defined distributions.
class RandomSource {
public:
    explicit RandomSource(uint64_t seed = 1) { Seed(seed); }

    // Starts the sequence of this seed afresh.
    void Seed(uint64_t seed);
    uint64_t GetSeed() const { return _seed; }

    // The next 32 random bits.
    uint32_t NextBits();
    // A float in [0, 1], both ends included.
    float Value();
    // A float in [min, max], both ends included; min when max < min.
    float Range(float min, float max);
    // An int in [min, maxExclusive); min when the range is empty.
    int Range(int min, int maxExclusive);

    // A seed from the clock, for runs that should differ each time (a window).
    static uint64_t ClockSeed();

private:
    uint64_t _seed = 1;
    uint64_t _state = 0;
};

}  // namespace engine
