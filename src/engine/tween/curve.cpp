/*
 * Evaluates curves given by keys and converts them to and from text. Every way of building a curve
 * here goes through AddKey, which keeps the times strictly increasing, and Evaluate relies on that
 * for its binary search and for dividing by the time between two keys.
 */
#include "engine/tween/curve.h"

#include "base/numeric.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <sstream>

Curve::Curve(std::initializer_list<CurveKey> keys) {
    for (const CurveKey& key : keys) AddKey(key);
}

Curve Curve::Linear(float startTime, float startValue, float endTime, float endValue) {
    // With equal times the second key replaces the first, which leaves a constant curve of
    // endValue.
    const float slope = startTime == endTime ? 0 : (endValue - startValue) / (endTime - startTime);
    return {{startTime, startValue, slope, slope}, {endTime, endValue, slope, slope}};
}

Curve Curve::EaseInOut(float startTime, float startValue, float endTime, float endValue) {
    // The tangents default to zero, so a quarter of the way in time covers 0.15625 of the change
    // in value.
    return {{startTime, startValue}, {endTime, endValue}};
}

std::optional<Curve> Curve::Parse(std::string_view text) {
    Curve curve;
    std::istringstream keys{std::string(text)};
    for (std::string key; std::getline(keys, key, ';');) {
        std::vector<float> numbers;
        std::istringstream words(key);
        for (std::string word; words >> word;) {
            // Infinity is accepted here only as a tangent. Either sign is stored as positive,
            // which is enough because Evaluate asks only whether a tangent is infinite.
            const bool isStep = numbers.size() >= 2 && (word == "inf" || word == "-inf");
            const std::optional<float> number = isStep ? Infinity : ParseFloat(word);
            if (!number) return std::nullopt;
            numbers.push_back(*number);
        }
        // Blank pieces are skipped, so a trailing semicolon is accepted and an empty text gives a
        // curve without keys.
        if (numbers.empty()) continue;
        if (numbers.size() != 2 && numbers.size() != 4) return std::nullopt;
        // Tangents that were left out become 0.
        numbers.resize(4);
        curve.AddKey({numbers[0], numbers[1], numbers[2], numbers[3]});
    }
    return curve;
}

std::string Curve::ToString() const {
    std::string text;
    for (const CurveKey& key : m_Keys)
        text +=
            fmt::format("{}{} {} {} {}", text.empty() ? "" : "; ", key.time, key.value, key.inTangent, key.outTangent);
    return text;
}

void Curve::AddKey(CurveKey key) {
    const auto place = std::ranges::lower_bound(m_Keys, key.time, {}, &CurveKey::time);
    if (place != m_Keys.end() && place->time == key.time)
        *place = key;
    else
        m_Keys.insert(place, key);
}

float Curve::Evaluate(float time) const {
    if (m_Keys.empty()) return 0;
    // The search finds the first key after the time, so at a key's own time that key is already
    // the earlier one, and a held value changes exactly there.
    const auto next = std::ranges::upper_bound(m_Keys, time, {}, &CurveKey::time);
    if (next == m_Keys.begin()) return next->value;
    const CurveKey& from = *(next - 1);
    if (next == m_Keys.end() || std::isinf(from.outTangent) || std::isinf(next->inTangent)) return from.value;

    const float span = next->time - from.time;
    const float t = (time - from.time) / span;
    const float rest = 1 - t;
    // Cubic Hermite form: a smoothstep between the values plus the pull of both tangents. From (0,
    // 0) to (2, 4) with slopes of 2, time 0.5 gives 0.625 + 0.375 = 1, which lies on the straight
    // line.
    return LerpUnclamped(from.value, next->value, t * t * (3 - 2 * t)) +
           span * t * rest * (from.outTangent * rest - next->inTangent * t);
}

void DescribeType(TypeInfo& type, TypeTag<Curve>) {
    type.Kind = TypeKind::Value;
    type.Print = [](const void* value) { return static_cast<const Curve*>(value)->ToString(); };
    type.Parse = [](void* value, std::string_view text) {
        std::optional<Curve> curve = Curve::Parse(text);
        // Text that cannot be read leaves the old value untouched.
        if (curve) *static_cast<Curve*>(value) = std::move(*curve);
        return curve.has_value();
    };
}
