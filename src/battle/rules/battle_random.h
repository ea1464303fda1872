#pragma once

#include <array>
#include <cstdint>

/// The generator from which both sides of a real-time battle draw: Knuth's subtractive one. Its sequence is part of
/// the protocol, so nothing here may change.
class BattleRandom {
public:
    explicit BattleRandom(int seed);

    /// From `min` up to but not including `max`; `min` when they are equal.
    int Range(int min, int max);

    float Range(float min, float max);

    /// One raw value of the sequence, from 0 up to but not including the modulus.
    int Sample();

private:
    double NextDouble();

    std::array<int, 56> m_Table{};
    int m_Next = 0;
    int m_Lagged = 21;
};
