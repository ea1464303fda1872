#pragma once

#include "base/reflect.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Tangents are in value per unit of time. An infinite one holds the earlier value until the next key.
struct CurveKey {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;

    bool operator==(const CurveKey&) const = default;
};

/// A function of time that passes through its keys in cubic segments, and is flat before the first and after the last.
class Curve {
public:
    Curve() = default;
    Curve(std::initializer_list<CurveKey> keys);

    static Curve Linear(float startTime, float startValue, float endTime, float endValue);
    static Curve EaseInOut(float startTime, float startValue, float endTime, float endValue);

    /// Reads keys separated by ';', each "time value" or "time value in out". This is a curve's form in templates.
    static std::optional<Curve> Parse(std::string_view text);
    std::string ToString() const;

    /// Keeps the keys in order of time, replacing one at the same time.
    void AddKey(CurveKey key);
    const std::vector<CurveKey>& Keys() const { return m_Keys; }

    /// The time of the last key.
    float Duration() const { return m_Keys.empty() ? 0 : m_Keys.back().time; }

    /// 0 when there are no keys.
    float Evaluate(float time) const;

    bool operator==(const Curve&) const = default;

private:
    std::vector<CurveKey> m_Keys;
};

void DescribeType(TypeInfo& type, TypeTag<Curve>);
