#pragma once

#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <type_traits>

inline constexpr float Pi = 3.14159265358979323846f;
inline constexpr float DegToRad = Pi / 180;
inline constexpr float RadToDeg = 180 / Pi;
inline constexpr float Infinity = std::numeric_limits<float>::infinity();

// Integer arithmetic that wraps round on overflow.

template <std::integral T>
constexpr T WrappingAdd(T a, std::type_identity_t<T> b) {
    return T(uint64_t(a) + uint64_t(b));
}

template <std::integral T>
constexpr T WrappingSub(T a, std::type_identity_t<T> b) {
    return T(uint64_t(a) - uint64_t(b));
}

template <std::integral T>
constexpr T WrappingMul(T a, std::type_identity_t<T> b) {
    return T(uint64_t(a) * uint64_t(b));
}

// Float to integer. NaN gives 0, and a value out of range gives the nearest limit.

int TruncateToInt(double value);
int64_t TruncateToInt64(double value);
int FloorToInt(double value);
int CeilToInt(double value);
/// Halves go to the even neighbour.
int RoundToInt(double value);
int64_t RoundToInt64(double value);

double RoundHalfEven(double value, int decimals = 0);
double RoundHalfAway(double value, int decimals = 0);

/// Unlike `std::clamp`, defined when the limits are crossed: the lower one is tried first.
template <class T>
constexpr T Clamp(T value, std::type_identity_t<T> min, std::type_identity_t<T> max) {
    return value < min ? min : value > max ? max : value;
}

constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }
constexpr float LerpUnclamped(float from, float to, float t) { return from + (to - from) * t; }
constexpr float Lerp(float from, float to, float t) { return LerpUnclamped(from, to, Clamp01(t)); }

/// Where `value` lies between the two, from 0 to 1; 0 when they are equal.
float InverseLerp(float from, float to, float value);
float SmoothStep(float from, float to, float t);
float MoveTowards(float current, float target, float maxDelta);
/// A critically damped spring that never overshoots. Keep `velocity` between calls.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = Infinity);
/// `value` looped into [0, length].
float Repeat(float value, float length);
float PingPong(float value, float length);
/// The shortest turn between two angles in degrees, in (-180, 180].
float DeltaAngle(float from, float to);
float LerpAngle(float from, float to, float t);
/// Equal but for rounding error: closer than a millionth of the larger, or than eight of the smallest floats.
bool Approximately(float a, float b);

// Parsing never depends on the locale. Blanks around the number and a sign are allowed; anything else left over, or
// a value that does not fit, gives nothing.

std::optional<int> ParseInt(std::string_view text);
std::optional<int64_t> ParseInt64(std::string_view text);
std::optional<uint64_t> ParseUInt64(std::string_view text);
/// Hexadecimal digits only, without a prefix.
std::optional<uint64_t> ParseHex(std::string_view text);
/// Finite decimal numbers, with an optional exponent.
std::optional<float> ParseFloat(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);
/// "true" or "false" in any case.
std::optional<bool> ParseBool(std::string_view text);
