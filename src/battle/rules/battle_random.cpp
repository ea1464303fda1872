#include "battle/rules/battle_random.h"

#include "base/numeric.h"

#include <cstdlib>

namespace {

constexpr int GeneratorModulus = std::numeric_limits<int>::max();

int SubtractInModulus(int a, int b) {
    const int difference = WrappingSub(a, b);
    return difference < 0 ? difference + GeneratorModulus : difference;
}

}  // namespace

BattleRandom::BattleRandom(int seed) {
    int previous = 161803398 - (seed == std::numeric_limits<int>::min() ? GeneratorModulus : std::abs(seed));
    m_Table[55] = previous;

    int current = 1;
    for (int i = 1; i < 55; ++i) {
        const int index = 21 * i % 55;
        m_Table[index] = current;
        current = SubtractInModulus(previous, current);
        previous = m_Table[index];
    }

    for (int round = 0; round < 4; ++round) {
        for (int i = 1; i <= 55; ++i) m_Table[i] = SubtractInModulus(m_Table[i], m_Table[1 + (i + 30) % 55]);
    }
}

int BattleRandom::Sample() {
    m_Next = m_Next % 55 + 1;
    m_Lagged = m_Lagged % 55 + 1;

    int raw = SubtractInModulus(m_Table[m_Next], m_Table[m_Lagged]);
    if (raw == GeneratorModulus) --raw;
    m_Table[m_Next] = raw;
    return raw;
}

double BattleRandom::NextDouble() { return Sample() * (1.0 / GeneratorModulus); }

// The width is taken in 64 bits: in 32 a range wider than the largest int turns negative and the draw falls outside
// it. Every draw still takes exactly one raw value, as the draw counter that replays the other side's draws assumes.
int BattleRandom::Range(int min, int max) {
    const int64_t range = int64_t(max) - min;
    return int(int64_t(NextDouble() * double(range)) + min);
}

float BattleRandom::Range(float min, float max) { return float(NextDouble() * double(max - min) + double(min)); }
