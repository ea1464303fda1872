#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

/// A repeatable stream of random numbers, the same on every machine. Not for secrets.
class RandomStream {
public:
    explicit RandomStream(uint64_t seed = 0) : m_State(seed) {}

    void Seed(uint64_t seed) { m_State = seed; }
    uint64_t NextBits();

    /// From 0 up to but not including 1.
    float Value();
    double DoubleValue();

    /// From `min` up to but not including `max`; `min` when they are equal. Reversed ends also leave out `max`.
    int Range(int min, int max);

    /// From `min` to `max`.
    float Range(float min, float max);

    template <class List>
    void Shuffle(List& list) {
        for (size_t left = list.size(); left > 1; --left) std::swap(list[left - 1], list[Below(left)]);
    }

private:
    uint64_t Below(uint64_t bound);

    uint64_t m_State;
};

/// The streams are separate so that what is drawn for show never changes the outcome of a battle.
namespace Random {
RandomStream& Rules();
RandomStream& Ai();
RandomStream& Presentation();

/// Gives each stream a seed of its own made from this one.
void SeedAll(uint64_t seed);
}  // namespace Random
