/*
 * Converts, rounds, interpolates and parses numbers, with a defined result for awkward input such
 * as NaN, empty ranges or stray characters. Conversions to integers share one saturating cast, and
 * the parsers share one strict reader that accepts a text whole or not at all. No state is kept;
 * SmoothDamp carries its velocity in the caller's variable.
 */
#include "base/numeric.h"

#include "base/strings.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// A plain cast of NaN or an out-of-range double is undefined, so NaN gives 0 and the rest stops at
// the limits: 3e9 becomes 2147483647 as an int.
template <class T>
T SaturatingCast(double value) {
    if (std::isnan(value)) return 0;
    // The largest int64_t rounds up to 2^63 as a double, so the test has to be >= to keep 2^63
    // itself from the cast.
    if (value >= double(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
    if (value <= double(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
    return T(value);
}

template <class T, class... Options>
std::optional<T> ParseWholeText(std::string_view text, Options... options) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, options...);
    // Requires the number to reach the end of the text, so "12x" and empty text give nothing.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

template <class T>
std::optional<T> ParseDecimal(std::string_view text) {
    text = Trim(text);
    // from_chars takes no leading plus, so one is removed. "+-5" keeps its plus and fails, instead
    // of being read as -5.
    if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
    const auto value = ParseWholeText<T>(text);
    // from_chars also reads "inf" and "nan", which are turned away here.
    return value && std::isfinite(double(*value)) ? value : std::nullopt;
}

}  // namespace

int TruncateToInt(double value) { return SaturatingCast<int>(value); }

int64_t TruncateToInt64(double value) { return SaturatingCast<int64_t>(value); }

// Rounds before truncating, so -1.5 gives -2 where TruncateToInt gives -1.
int FloorToInt(double value) { return TruncateToInt(std::floor(value)); }

int CeilToInt(double value) { return TruncateToInt(std::ceil(value)); }

// In the default rounding mode ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int RoundToInt(double value) { return TruncateToInt(std::nearbyint(value)); }

int64_t RoundToInt64(double value) { return TruncateToInt64(std::nearbyint(value)); }

double RoundHalfEven(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    // Doubles from 1e16 up have no fraction left, and scaling could only harm them. With two
    // decimals 0.125 becomes 12.5, then 12, then 0.12.
    return std::abs(value) < 1e16 ? std::nearbyint(value * scale) / scale : value;
}

// Differs from RoundHalfEven in ties: 0.125 with two decimals gives 0.13.
double RoundHalfAway(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    return std::abs(value) < 1e16 ? std::round(value * scale) / scale : value;
}

// An empty range gives 0 rather than a division by zero. A reversed range works too: 2.5 between
// 10 and 0 gives 0.75.
float InverseLerp(float from, float to, float value) { return from == to ? 0 : Clamp01((value - from) / (to - from)); }

float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    return LerpUnclamped(from, to, t * t * (3 - 2 * t));
}

float MoveTowards(float current, float target, float maxDelta) {
    // Lands exactly on the target once it is within reach, so steps do not swing around it.
    if (std::abs(target - current) <= maxDelta) return target;
    return target >= current ? current + maxDelta : current - maxDelta;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime, float maxSpeed) {
    if (deltaTime <= 0) return current;
    // Keeps the division below away from zero.
    smoothTime = std::max(smoothTime, 0.0001f);
    const float stiffness = 2 / smoothTime;
    const float decay = std::exp(-stiffness * deltaTime);
    // Limiting the distance limits the speed; current - offset then acts as a nearer target.
    const float offset = Clamp(current - target, -maxSpeed * smoothTime, maxSpeed * smoothTime);
    const float drift = (velocity + stiffness * offset) * deltaTime;
    const float next = current - offset + (offset + drift) * decay;
    velocity = (velocity - stiffness * drift) * decay;
    // The product is positive only when the step went past the target: from 0 towards 10, reaching
    // 10.5 gives 10 * 0.5. The value then stops on the target with no velocity.
    if ((target - current) * (next - target) <= 0) return next;

    velocity = 0;
    return target;
}

float Repeat(float value, float length) {
    // Floor makes negative values wrap upwards: -30 with a length of 360 gives 330. The clamp
    // catches rounding errors at the ends.
    return length > 0 ? Clamp(value - std::floor(value / length) * length, 0, length) : 0;
}

// Folds a double-length cycle: with a length of 3, the value 4 gives 3 - |4 - 3| = 2.
float PingPong(float value, float length) { return length - std::abs(Repeat(value, length * 2) - length); }

// Gives the shorter way round, above -180 and up to 180: from 350 to 10 is 20, and back is -20.
float DeltaAngle(float from, float to) {
    const float delta = Repeat(to - from, 360);
    return delta > 180 ? delta - 360 : delta;
}

// The result is not wrapped: halfway from 350 to 10 is 360.
float LerpAngle(float from, float to, float t) { return from + DeltaAngle(from, to) * Clamp01(t); }

bool Approximately(float a, float b) {
    // The floor is a few steps above zero, so that two zeros (or two denormals) still compare equal.
    return std::abs(b - a) <
           std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 8 * std::numeric_limits<float>::denorm_min());
}

std::optional<int> ParseInt(std::string_view text) { return ParseDecimal<int>(text); }

std::optional<int64_t> ParseInt64(std::string_view text) { return ParseDecimal<int64_t>(text); }

std::optional<uint64_t> ParseUInt64(std::string_view text) { return ParseDecimal<uint64_t>(text); }

// Takes bare digits, so "ff" gives 255 but "0x1F" stops at the x and gives nothing.
std::optional<uint64_t> ParseHex(std::string_view text) { return ParseWholeText<uint64_t>(Trim(text), 16); }

std::optional<float> ParseFloat(std::string_view text) { return ParseDecimal<float>(text); }

std::optional<double> ParseDouble(std::string_view text) { return ParseDecimal<double>(text); }

std::optional<bool> ParseBool(std::string_view text) {
    if (EqualsIgnoreCase(Trim(text), "true")) return true;
    if (EqualsIgnoreCase(Trim(text), "false")) return false;
    return std::nullopt;
}
