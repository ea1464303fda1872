/*
 * Turns one 64-bit step of the generator into each number drawn, and holds three streams with
 * fixed starting seeds that SeedAll replaces together.
 */
#include "engine/scene/random.h"

// SplitMix64. The distributions of the standard library differ from one implementation to the next.
uint64_t RandomStream::NextBits() {
    uint64_t bits = m_State += 0x9E3779B97F4A7C15;
    bits = (bits ^ bits >> 30) * 0xBF58476D1CE4E5B9;
    bits = (bits ^ bits >> 27) * 0x94D049BB133111EB;
    return bits ^ bits >> 31;
}

// The high half of the 128-bit product is less than `bound`; a bound of 0 gives 0.
uint64_t RandomStream::Below(uint64_t bound) { return uint64_t(__uint128_t{NextBits()} * bound >> 64); }

float RandomStream::Value() { return float(NextBits() >> 40) * 0x1p-24f; }

double RandomStream::DoubleValue() { return double(NextBits() >> 11) * 0x1p-53; }

int RandomStream::Range(int min, int max) {
    // Taken in 64 bits because the span between two ints can overflow an int. Range(5, 2) has a
    // span of -3 and an offset from 0 to 2, so it gives 5, 4 or 3.
    const int64_t span = int64_t{max} - min;
    const auto offset = int64_t(Below(uint64_t(span < 0 ? -span : span)));
    return int(span < 0 ? min - offset : min + offset);
}

float RandomStream::Range(float min, float max) { return float(min + (double{max} - min) * DoubleValue()); }

RandomStream& Random::Rules() {
    static RandomStream stream(1);
    return stream;
}

RandomStream& Random::Ai() {
    static RandomStream stream(2);
    return stream;
}

RandomStream& Random::Presentation() {
    static RandomStream stream(3);
    return stream;
}

void Random::SeedAll(uint64_t seed) {
    RandomStream seeds(seed);
    for (RandomStream* stream : {&Rules(), &Ai(), &Presentation()}) stream->Seed(seeds.NextBits());
}
